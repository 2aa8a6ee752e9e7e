#!/usr/bin/env python3
# Writes the help pages (one per help context) with the contents and index pages.
# Edit the texts here, then run: python3 make_pages.py . (in this folder) and python3 ../make_qrc.py
import html, os, sys

OUT = sys.argv[1]
pages = {}   # context -> (title, body, see-also contexts, index words)

def page(ctx, title, body, see=(), words=()):
    pages[ctx] = (title, body, list(see), list(words))

def q(t):  # a text of the program, as it appears on the screen
    return '<b>' + html.escape(t) + '</b>'

BUTTONS3 = ('<p>Przyciski: ' + q('Ok') + ' zatwierdza, ' + q('Anuluj') +
            ' (lub klawisz Esc) rezygnuje, ' + q('Pomoc') + ' otwiera tę stronę.</p>')

# ---- main window -------------------------------------------------------------------------
page(2000, 'Okno główne programu', '''
<p>Okno „Ocena ryzyka zawodowego na stanowisku pracy” jest miejscem pracy z programem. Program
prowadzi projekty (zwykle jeden projekt to jeden pracodawca) z drzewem działów, stanowisk pracy
i ocen ryzyka zawodowego, listę pracowników projektu oraz szablony stanowisk pracy, na podstawie
których powstają oceny.</p>
<h2>Części okna</h2>
<ul>
<li>Menu główne: <b>Program</b>, <b>Projekt</b>, <b>Dział</b>, <b>Stanowisko</b>, <b>Pracownik</b>,
<b>Szablon</b>, <b>Ocena</b>, <b>Pomoc</b>.</li>
<li>Dwa paski narzędzi: w pierwszym polecenia projektu, działów, stanowisk, pracowników, szablonów
i ocen; w drugim wyjście, konfiguracja programu i drukarki oraz pomoc. Podpowiedź przycisku pojawia
się po zatrzymaniu nad nim myszy, a dłuższy opis na pasku stanu u dołu okna.</li>
<li>Po lewej: lista <b>Szablony stanowisk</b>, lista <b>Pracownicy</b>, nazwa otwartego projektu
i drzewo projektu.</li>
<li>Po prawej: okienko oceny; po otwarciu szablonu lub oceny pokazuje kolejne strony edytora.</li>
</ul>
<p>Prawy przycisk myszy na drzewie, na liście pracowników lub na liście szablonów otwiera menu
podręczne z poleceniami tego miejsca. Klawisz F1 otwiera pomoc do miejsca, w którym jest kursor.</p>
<p>Okna nie można zmniejszyć poniżej 800 × 600 punktów. Dopóki otwarta jest strona edytora, okna
nie można zamknąć, a działają tylko polecenia pracowników.</p>
''', [2210, 2220, 2230, 2240, 2250, 2260, 2270, 2280, 2400, 2500, 2600, 2650],
     ['okno główne', 'pasek narzędzi', 'menu podręczne', 'pasek stanu'])

page(2400, 'Szablony stanowisk', '''
<p>Lista <b>Szablony stanowisk</b> zawiera wszystkie szablony stanowisk pracy zapisane w programie,
w porządku alfabetycznym. Szablon opisuje typowe stanowisko: przygotowanie do oceny, wymagania
ogólne (karta części I) i zagrożenia (karta części II). Nowe stanowisko w projekcie zawsze wskazuje
swój szablon, a nowa ocena stanowiska zaczyna się od danych tego szablonu.</p>
<p>Wybrany szablon można obejrzeć, skorygować, usunąć, wydrukować lub utworzyć na jego podstawie
nowy szablon: poleceniami menu <b>Szablon</b>, przyciskami paska narzędzi albo z menu podręcznego
listy (prawy przycisk myszy).</p>
''', [2260, 2262, 2263, 2264, 2265, 2266, 2267], ['szablon', 'lista szablonów'])

page(2500, 'Pracownicy', '''
<p>Lista <b>Pracownicy</b> zawiera pracowników otwartego projektu (nazwisko i imię), w porządku
alfabetycznym. Z tej listy strona „Zapoznanie pracowników z oceną ryzyka.” bierze osoby
zapoznane z oceną.</p>
<p>Lista jest dostępna, gdy projekt jest otwarty. Polecenia menu <b>Pracownik</b> oraz menu
podręcznego listy: <b>Nowy pracownik</b>, <b>Korekta pracownika</b>, <b>Usuń pracownika</b>.
Działają one także wtedy, gdy otwarta jest strona edytora, aby można było dopisać brakującą osobę
w trakcie oceny.</p>
''', [2250, 2251, 2252, 2253, 8370], ['pracownik', 'lista pracowników'])

page(2600, 'Projekt i jego drzewo', '''
<p>Nad drzewem widać nazwę otwartego projektu. Drzewo pokazuje jego działy (także działy
podległe), w działach stanowiska pracy, a przy stanowiskach wykonane oceny ryzyka zawodowego
(„Ocena ryzyka z dnia ...”).</p>
<p>Zaznaczony węzeł decyduje o dostępnych poleceniach: dział - polecenia działu i nowe stanowisko;
stanowisko - korekta i usunięcie stanowiska oraz nowa ocena; ocena - podgląd, korekta, usunięcie
i wydruk oceny. Menu podręczne drzewa (prawy przycisk myszy) zawiera te same polecenia.</p>
<p>Drzewo jest dostępne, gdy projekt jest otwarty. Zmiany drzewa zapisuje polecenie
<b>Zapisz</b> menu <b>Projekt</b> oraz autozapis.</p>
''', [2220, 2230, 2240, 2270], ['drzewo projektu', 'dział', 'stanowisko', 'ocena'])

page(2650, 'Okienko oceny', '''
<p>Prawa część okna głównego. Gdy żaden szablon ani ocena nie są otwarte, pokazuje napis
„Ocena ryzyka zawodowego na stanowisku pracy”. Polecenia <b>Nowy</b>, <b>Podgląd</b>
i <b>Korekta</b> szablonu lub oceny otwierają w nim kolejne strony edytora.</p>
<p>Szerokość okienka zmienia się, przeciągając myszą pionowy pasek oddzielający je od drzewa
projektu.</p>
''', [8310, 8320, 8330, 8340, 8350, 8360, 8370], ['edytor', 'okienko oceny'])

# ---- menus and commands ------------------------------------------------------------------
MENUS = [
 (2210, 'Program', 'Konfiguracja programu, konfiguracja drukarki, zakończenie pracy programu', 'zawsze',
  [(2211, 'Konfiguracja programu', 'program-config', 'Umożliwia zmianę konfiguracji programu',
    'Otwiera okienko „Konfiguracja programu”: zapamiętywanie stanu programu, autozapis i ustawienia wydruku. Po jego zamknięciu autozapis działa według nowych ustawień.', 'zawsze', [8100]),
   (2212, 'Konfiguracja drukarki', 'printer-config', 'Umożliwia zmianę konfiguracji drukarki',
    'Otwiera systemowe okienko ustawień drukarki. Wybrana drukarka drukuje wszystkie następne wydruki.', 'zawsze', [9400]),
   (2213, 'Wyjście', 'program-exit', 'Kończy działanie programu',
    'Zamyka okno programu. Gdy otwarty projekt został zmieniony, program pyta, czy zapisać zmiany. Dopóki otwarta jest strona edytora, programu nie można zamknąć.', 'zawsze', [8150])]),
 (2220, 'Projekt', 'Operacje na projektach', 'zawsze',
  [(2221, 'Nowy', 'project-new', 'Tworzy nowy projekt',
    'Otwiera okienko „Nowy projekt”. Po zatwierdzeniu nazwy program zamyka otwarty projekt (pytając o zapis zmian) i otwiera nowy, pusty projekt.', 'zawsze', [8120, 8150]),
   (2222, 'Otwórz', 'project-open', 'Otwiera już istniejący projekt',
    'Otwiera okienko „Otwórz projekt” z listą zapisanych projektów.', 'zawsze', [8130, 8150]),
   (2223, 'Korekta', 'project-correct', 'Koryguje nazwę aktualnie otwartego projektu',
    'Otwiera okienko „Korekta projektu”, w którym można zmienić nazwę otwartego projektu.', 'gdy projekt jest otwarty', [8140]),
   (2224, 'Zapisz', 'project-save', 'Zapisuje aktualnie otwarty projekt',
    'Zapisuje drzewo otwartego projektu na dysku.', 'gdy otwarty projekt został zmieniony', []),
   (2225, 'Zamknij', 'project-close', 'Zamyka aktualnie otwarty projekt',
    'Zamyka otwarty projekt; gdy został zmieniony, program pyta, czy zapisać zmiany. Przy następnym uruchomieniu program nie otworzy już tego projektu.', 'gdy projekt jest otwarty', [8150])]),
 (2230, 'Dział', 'Operacje na działach', 'gdy projekt jest otwarty',
  [(2231, 'Nowy', 'section-new', 'Tworzy nowy dział',
    'Otwiera okienko „Nowy dział”. Nowy dział powstaje w zaznaczonym dziale, a gdy nic nie jest zaznaczone - na najwyższym poziomie drzewa. Menu podręczne drzewa: „Nowy dział”.', 'gdy projekt jest otwarty i nie jest zaznaczone stanowisko ani ocena', [8160]),
   (2232, 'Korekta', 'section-correct', 'Koryguje nazwę działu',
    'Otwiera okienko „Korekta działu” z nazwą zaznaczonego działu. Menu podręczne: „Korekta działu”.', 'gdy zaznaczony jest dział', [8170]),
   (2233, 'Rozwiń', 'section-expand', 'Rozwija dział wraz z podległymi poddziałami, stanowiskami i ocenami',
    'Rozwija w drzewie zaznaczony dział (lub dział zaznaczonego stanowiska) ze wszystkim, co zawiera. Menu podręczne: „Rozwiń dział”.', 'gdy zaznaczony jest dział lub stanowisko', []),
   (2234, 'Zwiń', 'section-collapse', 'Zwija dział wraz z podległymi poddziałami, stanowiskami i ocenami',
    'Zwija w drzewie zaznaczony dział (lub dział zaznaczonego stanowiska). Menu podręczne: „Zwiń dział”.', 'gdy zaznaczony jest dział lub stanowisko', []),
   (2235, 'Usuń', 'section-delete', 'Usuwa dział',
    'Po potwierdzeniu usuwa zaznaczony dział wraz z jego poddziałami, stanowiskami i wszystkimi ocenami. Tej operacji nie można cofnąć. Menu podręczne: „Usuń dział”.', 'gdy zaznaczony jest dział', [8180])]),
 (2240, 'Stanowisko', 'Operacje na stanowiskach', 'gdy projekt jest otwarty i zaznaczony jest dział lub stanowisko',
  [(2241, 'Nowe', 'position-new', 'Tworzy nowe stanowisko',
    'Otwiera okienko „Nowe stanowisko”: nazwa stanowiska i jego szablon. Stanowisko powstaje w zaznaczonym dziale. Menu podręczne: „Nowe stanowisko”.', 'gdy zaznaczony jest dział', [8190]),
   (2242, 'Korekta', 'position-correct', 'Koryguje nazwę stanowiska',
    'Otwiera okienko „Korekta stanowiska” z nazwą i szablonem zaznaczonego stanowiska. Menu podręczne: „Korekta stanowiska”.', 'gdy zaznaczone jest stanowisko', [8200]),
   (2243, 'Usuń', 'position-delete', 'Usuwa stanowisko',
    'Usuwa zaznaczone stanowisko po potwierdzeniu. Stanowiska z ocenami nie można usunąć: najpierw trzeba usunąć jego oceny. Menu podręczne: „Usuń stanowisko”.', 'gdy zaznaczone jest stanowisko', [8210])]),
 (2250, 'Pracownik', 'Operacje na pracownikach', 'gdy projekt jest otwarty',
  [(2251, 'Nowy', 'person-new', 'Tworzy nowego pracownika',
    'Otwiera okienko „Nowy pracownik” i dopisuje osobę do listy pracowników otwartego projektu. Menu podręczne listy: „Nowy pracownik”.', 'gdy projekt jest otwarty', [8220, 2500]),
   (2252, 'Korekta', 'person-correct', 'Koryguje imię i nazwisko pracownika',
    'Otwiera okienko „Korekta pracownika” z danymi osoby wybranej na liście pracowników. Menu podręczne: „Korekta pracownika”.', 'gdy lista pracowników nie jest pusta', [8230, 2500]),
   (2253, 'Usuń', 'person-delete', 'Usuwa pracownika',
    'Po potwierdzeniu usuwa z listy pracownika wybranego na liście. Menu podręczne: „Usuń pracownika”.', 'gdy lista pracowników nie jest pusta', [8240, 2500])]),
 (2260, 'Szablon', 'Operacje na szablonach', 'zawsze',
  [(2262, 'Nowy', 'standard-new', 'Tworzy nowy szablon',
    'Otwiera edytor z pustym szablonem stanowiska. Szablon powstaje po zatwierdzeniu przyciskiem „Ok” na stronie edytora. Menu podręczne listy szablonów: „Nowy szablon”.', 'zawsze', [8310, 2400]),
   (2263, 'Nowy od ...', 'standard-new-from', 'Tworzy nowy szablon na podstawie już istniejącego',
    'Otwiera edytor z kopią szablonu wybranego na liście „Szablony stanowisk”; po zatwierdzeniu powstaje nowy szablon, a wybrany pozostaje bez zmian. Menu podręczne: „Nowy szablon od ...”.', 'gdy wybrany jest szablon', [8310, 2400]),
   (2264, 'Podgląd', 'standard-view', 'Wyświetla dane szablonu',
    'Otwiera wybrany szablon w edytorze tylko do odczytu. Menu podręczne: „Podgląd szablonu”.', 'gdy wybrany jest szablon', [8310, 2400]),
   (2265, 'Korekta', 'standard-correct', 'Koryguje dane szablonu',
    'Otwiera wybrany szablon w edytorze do poprawienia. Menu podręczne: „Korekta szablonu”.', 'gdy wybrany jest szablon', [8310, 2400]),
   (2266, 'Usuń', 'standard-delete', 'Usuwa szablon',
    'Po potwierdzeniu usuwa wybrany szablon. Szablonu, z którym skojarzono stanowiska pracy, nie można usunąć. Menu podręczne: „Usuń szablon”.', 'gdy wybrany jest szablon', [8300, 2400]),
   (2267, 'Wydruk', 'standard-print', 'Drukuje szablon',
    'Otwiera okienko „Wydruk szablonu”, w którym wybiera się drukowane części szablonu. Menu podręczne: „Drukuj szablon”.', 'gdy wybrany jest szablon', [9400, 2400])]),
 (2270, 'Ocena', 'Operacje na ocenach', 'gdy zaznaczone jest stanowisko lub ocena',
  [(2271, 'Nowa', 'estimate-new', 'Tworzy nową ocenę ryzyka zawodowego na stanowisku pracy',
    'Otwiera edytor nowej oceny zaznaczonego stanowiska, wypełniony danymi jego szablonu. Ocena zostaje dopisana do drzewa po zatwierdzeniu przyciskiem „Ok”. Menu podręczne: „Nowa ocena”.', 'gdy zaznaczone jest stanowisko', [8310]),
   (2272, 'Podgląd', 'estimate-view', 'Wyświetla dane oceny ryzyka zawodowego na stanowisku pracy',
    'Otwiera zaznaczoną ocenę w edytorze tylko do odczytu. Menu podręczne: „Podgląd oceny”.', 'gdy zaznaczona jest ocena', [8310]),
   (2273, 'Korekta', 'estimate-correct', 'Koryguje dane oceny ryzyka zawodowego na stanowisku pracy',
    'Otwiera zaznaczoną ocenę w edytorze do poprawienia. Menu podręczne: „Korekta oceny”.', 'gdy zaznaczona jest ocena', [8310]),
   (2274, 'Usuń', 'estimate-delete', 'Usuwa ocenę ryzyka zawodowego na stanowisku pracy',
    'Po potwierdzeniu usuwa zaznaczoną ocenę wraz z jej danymi. Tej operacji nie można cofnąć. Menu podręczne: „Usuń ocenę”.', 'gdy zaznaczona jest ocena', [8400]),
   (2275, 'Wydruk', 'estimate-print', 'Drukuje dokumentację oceny ryzyka zawodowego na stanowisku pracy',
    'Otwiera okienko „Wydruk oceny ryzyka zawodowego na stanowisku pracy”, w którym wybiera się drukowane części dokumentacji. Menu podręczne: „Drukuj ocenę”. W tym menu jest też polecenie „Statystyka” (okienko „Statystyka projektu”).', 'gdy zaznaczona jest ocena', [9400, 9450])]),
 (2280, 'Pomoc', 'System pomocy, kontakt z producentem, informacje o programie', 'zawsze',
  [(2281, 'Spis treści', 'help-contents', 'Uruchamia system pomocy programu i przechodzi do spisu treści',
    'Otwiera okno pomocy na stronie spisu treści.', 'zawsze', [0]),
   (2282, 'Indeks', 'help-index', 'Uruchamia system pomocy programu i przechodzi do strony indeksu',
    'Otwiera okno pomocy na stronie indeksu haseł.', 'zawsze', []),
   (2283, 'Internet', 'internet', 'Uruchamia przeglądarkę internetową i przechodzi na stronę producenta programu',
    'Otwiera stronę producenta programu w domyślnej przeglądarce internetowej.', 'zawsze', []),
   (2284, 'Poczta', 'email', 'Uruchamia program pocztowy wraz z rozpoczętą wiadomością do producenta programu',
    'Otwiera domyślny program pocztowy z nową wiadomością do producenta programu.', 'zawsze', []),
   (2285, 'O programie', 'about', 'Wyświetla okienko z informacjami o programie, autorze, producencie, prawach autorskich ...',
    'Otwiera okienko „O programie”.', 'zawsze', [9500]),
   (2286, 'Historia', 'history', 'Wyświetla okienko informacyjne z historią zmian w programie',
    'Otwiera okienko „Historia programu” ze spisem zmian w kolejnych wersjach.', 'zawsze', [])]),
]

for mctx, mcap, mhint, menabled, items in MENUS:
    body = '<p>' + html.escape(mhint) + '.</p>\n<p>Menu jest dostępne ' + html.escape(menabled) + '.</p>\n<ul style="list-style-type: none;">\n'
    for ctx, cap, pic, hint, text, en, see in items:
        body += '<li><img src="pictures/%s.png" alt=""> <a href="%d.html">%s</a> - %s</li>\n' % (pic, ctx, html.escape(cap), html.escape(hint))
    body += '</ul>\n'
    page(mctx, 'Menu ' + mcap, body, [2000], ['menu ' + mcap])
    for ctx, cap, pic, hint, text, en, see in items:
        b = ('<p><img src="pictures/%s.png" alt=""> Menu %s, polecenie %s.</p>\n' % (pic, q(mcap), q(cap)) +
             '<p>' + html.escape(text) + '</p>\n' +
             '<p>Dostępne: ' + html.escape(en) + '.</p>\n')
        page(ctx, pages.get(ctx, (None,))[0] or cap, b, see + [mctx], [])

# titles of commands as on their tool buttons (the short hint)
TITLES = {2211: 'Konfiguracja programu', 2212: 'Konfiguracja drukarki', 2213: 'Wyjście',
          2221: 'Nowy projekt', 2222: 'Otwórz projekt', 2223: 'Korekta projektu',
          2224: 'Zapisz projekt', 2225: 'Zamknij projekt', 2231: 'Nowy dział',
          2232: 'Korekta działu', 2233: 'Rozwiń dział', 2234: 'Zwiń dział', 2235: 'Usuń dział',
          2241: 'Nowe stanowisko', 2242: 'Korekta stanowiska', 2243: 'Usuń stanowisko',
          2251: 'Nowy pracownik', 2252: 'Korekta pracownika', 2253: 'Usuń pracownika',
          2262: 'Nowy szablon', 2263: 'Nowy szablon od ...', 2264: 'Podgląd szablonu',
          2265: 'Korekta szablonu', 2266: 'Usuń szablon', 2267: 'Wydruk szablonu',
          2271: 'Nowa ocena', 2272: 'Podgląd oceny', 2273: 'Korekta oceny', 2274: 'Usuń ocenę',
          2275: 'Wydruk oceny', 2281: 'Spis treści pomocy', 2282: 'Indeks pomocy',
          2283: 'Internet', 2284: 'Poczta elektroniczna', 2285: 'O programie',
          2286: 'Historia programu'}
for ctx, t in TITLES.items():
    title, body, see, words = pages[ctx]
    pages[ctx] = (t, body, see, [])

# ---- dialogs -----------------------------------------------------------------------------
page(8100, 'Okienko „Konfiguracja programu”', '''
<p>Ustawienia programu. Zmiany zatwierdzone przyciskiem ''' + q('Ok') + ''' program zapisuje przy
zakończeniu pracy.</p>
<ul>
<li>''' + q(' Program ') + ''': ''' + q('Czy pamiętać stan programu ?') + ''' - przy następnym
uruchomieniu program przywraca wielkość okna, autozapis oraz ostatnio otwarty projekt.</li>
<li>''' + q(' Autozapis ') + ''': ''' + q('Czy stosować autozapis ?') + ''' oraz
''' + q('Częstotliwość (w sekundach)') + ''' (od 15 do 900, co 15, zmieniana strzałkami) - co
tyle sekund program zapisuje otwarty projekt oraz strony otwartego szablonu lub oceny.</li>
<li>''' + q(' Wydruk ') + ''': ''' + q('Czy pamiętać ustawienia wydruku ?') + ''' - program
zapamiętuje wybór drukowanych części dokumentacji; ''' + q('Czy drukować u dołu strony reklamę firmy Halvek ?') + '''
- stopka na każdej drukowanej stronie.</li>
</ul>
<p>Przycisk ''' + q('Domyślnie') + ''' przywraca ustawienia domyślne (nic jeszcze nie zapisuje),
''' + q('Ok') + ''' zatwierdza, ''' + q('Anuluj') + ''' lub klawisz Esc rezygnuje ze zmian.</p>
''', [2211], ['konfiguracja programu', 'autozapis', 'ustawienia wydruku'])

NAME_REFUSAL = 'Nazwa nie może zawierać tabulatora ani podziału wiersza.'
PERSON_REFUSAL = 'Nazwisko nie może zawierać tabulatora ani podziału wiersza.'

# The rule every name field keeps: what a copied spreadsheet or web table cell brings at the ends
# of a name goes at Ok, the same inside a name is refused, with a line saying why.
def namerule(of, what, where, refusal):
    return ('<p>Tabulatory i podziały wiersza na początku i na końcu ' + of + ' (przychodzą z tekstem '
            'skopiowanym z komórki arkusza kalkulacyjnego lub z tabeli na stronie internetowej) program '
            'pomija: po naciśnięciu ' + q('Ok') + ' zapisuje ' + what + ' bez nich. Wewnątrz ' + of +
            ' nie może być tabulatora ani podziału wiersza: przycisk ' + q('Ok') + ' pozostaje wtedy '
            'niedostępny, a ' + where + ' pojawia się napis z przyczyną, np. „' + html.escape(refusal) +
            '”.</p>\n')

def namedialog(ctx, caption, purpose, fields, see, words, person=False):
    page(ctx, 'Okienko „%s”' % caption,
         '<p>' + purpose + '</p>\n<ul>\n' + ''.join('<li>%s - %s</li>\n' % (q(f), d) for f, d in fields) +
         '</ul>\n<p>Przycisk ' + q('Ok') + ' jest dostępny dopiero wtedy, gdy pole nie jest puste '
         '(spacje, tabulatory i podziały wiersza na początku i na końcu się nie liczą).</p>\n' +
         (namerule('imienia i nazwiska', 'imię i nazwisko', 'nad przyciskami', PERSON_REFUSAL) if person else
          namerule('nazwy', 'nazwę', 'nad przyciskami', NAME_REFUSAL)) + BUTTONS3, see, words)

namedialog(8120, 'Nowy projekt', 'Zakłada nowy projekt. Otwarty projekt zostaje zamknięty (program pyta o zapis jego zmian).',
           [('Nazwa', 'nazwa projektu, najwyżej 64 znaki, np. nazwa pracodawcy.')], [2221, 8150], ['projekt nowy'])
page(8130, 'Okienko „Otwórz projekt”', '''
<p>Otwiera zapisany projekt. Lista ''' + q('Projekty') + ''' zawiera nazwy wszystkich projektów;
po wybraniu projektu przycisk ''' + q('Ok') + ''' otwiera go. Otwarty dotąd projekt zostaje
zamknięty (program pyta o zapis jego zmian).</p>
<p>Gdy listy nie można odczytać, program pokazuje „Nastąpił błąd dostępu do dysku.”.</p>
''' + BUTTONS3, [2222, 8150], ['otwieranie projektu'])
namedialog(8140, 'Korekta projektu', 'Zmienia nazwę otwartego projektu.',
           [('Nazwa', 'nowa nazwa projektu, najwyżej 64 znaki.')], [2223], ['nazwa projektu'])
namedialog(8160, 'Nowy dział', 'Dodaje dział do drzewa projektu: do zaznaczonego działu jako dział podległy, a gdy nic nie jest zaznaczone - na najwyższym poziomie.',
           [('Nazwa', 'nazwa działu, najwyżej 64 znaki.')], [2231, 2600], ['dział nowy'])
namedialog(8170, 'Korekta działu', 'Zmienia nazwę zaznaczonego działu.',
           [('Nazwa', 'nowa nazwa działu, najwyżej 64 znaki.')], [2232], ['nazwa działu'])
namedialog(8190, 'Nowe stanowisko', 'Dodaje stanowisko pracy do zaznaczonego działu.',
           [('Nazwa', 'nazwa stanowiska, najwyżej 64 znaki.'),
            ('Szablon', 'szablon stanowiska, z którego będą korzystać oceny tego stanowiska; trzeba go wybrać z listy.')],
           [2241, 2400], ['stanowisko nowe'])
namedialog(8200, 'Korekta stanowiska', 'Zmienia nazwę i szablon zaznaczonego stanowiska.',
           [('Nazwa', 'nowa nazwa stanowiska, najwyżej 64 znaki.'),
            ('Szablon', 'szablon stanowiska wybrany z listy.')], [2242, 2400], ['nazwa stanowiska'])
namedialog(8220, 'Nowy pracownik', 'Dopisuje pracownika do listy pracowników otwartego projektu.',
           [('Imię', 'imię pracownika, najwyżej 32 znaki.'), ('Nazwisko', 'nazwisko pracownika, najwyżej 32 znaki.')],
           [2251, 2500], ['pracownik nowy'], True)
namedialog(8230, 'Korekta pracownika', 'Zmienia imię i nazwisko pracownika wybranego na liście pracowników.',
           [('Imię', 'imię pracownika, najwyżej 32 znaki.'), ('Nazwisko', 'nazwisko pracownika, najwyżej 32 znaki.')],
           [2252, 2500], ['dane pracownika'], True)

def decision(ctx, title, question, effect, see, words):
    page(ctx, title, '<p>Okienko „Decyzja ?” z pytaniem:</p>\n<blockquote>' + html.escape(question) +
         '</blockquote>\n<p>' + effect + '</p>\n<p>Przycisk ' + q('Tak') + ' (domyślny) zatwierdza decyzję, ' +
         q('Nie') + ' lub klawisz Esc nie zatwierdza, ' + q('Pomoc') + ' otwiera tę stronę.</p>\n', see, words)

decision(8150, 'Zapis zmian projektu', 'Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?',
         'Pytanie pojawia się, gdy zmieniony projekt jest zamykany: przy nowym, otwieraniu i zamykaniu projektu oraz przy zakończeniu pracy programu. „Tak” zapisuje projekt, „Nie” porzuca zmiany; polecenie jest wykonywane w obu przypadkach.',
         [2221, 2222, 2225, 2213], ['zapis projektu'])
decision(8180, 'Usuwanie działu', 'Czy jesteś pewien że chcesz usunąć ten dział? Funkcja jest nieodwracalna i spowoduje usunięcie wszystkich dotychczasowych ocen ryzyka zawodowego w dziale!',
         '„Tak” usuwa dział z jego poddziałami, stanowiskami i ocenami.', [2235], ['usuwanie działu'])
decision(8210, 'Usuwanie stanowiska', 'Czy jesteś pewien że chcesz usunąć to stanowisko ?',
         'Pytanie pojawia się tylko dla stanowiska bez ocen; stanowisko z ocenami program odmawia usunąć („Stanowisko nie może byc usunięte. Wpierw usuń sporządzone oceny ryzyka zawodowego.”).',
         [2243], ['usuwanie stanowiska'])
decision(8240, 'Usuwanie pracownika', 'Czy jesteś pewien że chcesz usunąć pracownika - (imię i nazwisko) ?',
         '„Tak” usuwa pracownika z listy pracowników projektu.', [2253], ['usuwanie pracownika'])
decision(8300, 'Usuwanie szablonu', 'Czy jesteś pewien że chcesz usunąć ten szablon stanowiska? Funkcja jest nieodwracalna!',
         'Szablonu, z którym skojarzono stanowiska pracy, nie można usunąć („Szablon stanowiska nie może byc usunięte, ponieważ zostały utworzone stanowiska pracy z nim skojarzone.”).',
         [2266], ['usuwanie szablonu'])
decision(8400, 'Usuwanie oceny', 'Czy jesteś pewien że chcesz usunąć tą ocenę ryzyka zawodowego na stanowisku pracy ? Funkcja jest nieodwracalna!',
         '„Tak” usuwa ocenę z drzewa projektu wraz z jej danymi.', [2274], ['usuwanie oceny'])

# ---- editor pages ------------------------------------------------------------------------
EDITOR_COMMON = ('<p>U góry strony: rodzaj pracy (np. „Nowy szablon oceny ryzyka zawodowego na stanowisku.”, '
                 '„Korekta oceny ryzyka zawodowego na stanowisku.”), tytuł strony oraz pole ' + q('Nazwa stanowiska') +
                 ' (najwyżej 128 znaków, wspólne dla wszystkich stron). U dołu: ' + q('Pomoc') + ', ' + q('Ok') +
                 ' (zapisuje szablon lub ocenę i zamyka edytor; dostępny, gdy arkusz przygotowania, pierwsze wymaganie '
                 'i pierwsze zagrożenie są wypełnione, a w ocenie także lista zapoznanych pracowników i poprawne daty, '
                 'i gdy nazwa stanowiska nie ma w środku tabulatora ani podziału wiersza), ' +
                 q('Anuluj') + ' (zamyka edytor bez zapisu) oraz ' + q('Wstecz') + ' i ' + q('Dalej') +
                 ' do przechodzenia między stronami. W podglądzie pola są tylko do odczytu.</p>\n' +
                 namerule('nazwy stanowiska', 'nazwę stanowiska', 'pod nazwą',
                          'Nazwa stanowiska nie może zawierać tabulatora ani podziału wiersza.'))
ROWS = ('<p>Przyciski wierszy: ' + q('Wyczyść') + ', ' + q('Nowe') + ', ' + q('Wstaw') + ', ' +
        q('Korekta') + ', ' + q('Usuń') + ' - czyszczą pola edycji, dopisują nowy wiersz na końcu, wstawiają '
        'wiersz przed zaznaczonym, przepisują pola do zaznaczonego wiersza, usuwają zaznaczony wiersz.</p>\n')

# How the rows of the two cards are answered, assessed and edited; the contents page repeats the
# first two, since the warnings of the cards open it.
ANSWER = ('<p>W nowej ocenie i w korekcie oceny każde wymaganie dostaje odpowiedź w kolumnie ' + q('Spełnione') +
          '. Wymaganie bez odpowiedzi ma w niej znak „?”. <b>Dwukrotne kliknięcie wiersza</b> zmienia '
          'odpowiedź kolejno na „Tak”, „Nie” i z powrotem na „?”: „Tak”, gdy wymaganie jest spełnione, '
          '„Nie”, gdy nie jest.</p>\n')
ASSESS = ('<p>W nowej ocenie i w korekcie oceny każde zagrożenie trzeba ocenić. Zagrożenie bez oceny ma '
          'w kolumnie ' + q('Ocena') + ' znak „?”. <b>Dwukrotne kliknięcie wiersza</b> tego wariantu środków '
          'ochrony, który stosuje się na stanowisku, przenosi jego kategorię do kolumny ' + q('Ocena') + '. '
          'Aby zmienić ocenę, trzeba dwukrotnie kliknąć dowolny wiersz zagrożenia (ocena wraca do „?”), '
          'a potem wybrać wariant od nowa.</p>\n')

SHEET_TOOLS = [
 ('sheet-clear', 'Wyczyść', 'usuwa całą treść arkusza'),
 ('sheet-save', 'Zapisz', 'od razu zapisuje arkusz na dysku'),
 ('edit-cut', 'Wytnij', 'wycina zaznaczony fragment do schowka'),
 ('edit-copy', 'Kopiuj', 'kopiuje zaznaczony fragment do schowka'),
 ('edit-paste', 'Wklej', 'wkleja tekst ze schowka'),
 ('edit-delete', 'Usuń', 'usuwa zaznaczony fragment'),
 ('edit-select-all', 'Zaznacz wszystko', 'zaznacza cały arkusz'),
 ('edit-undo', 'Cofnij', 'cofa ostatnią zmianę'),
 ('edit-redo', 'Ponów', 'przywraca cofniętą zmianę'),
 ('insert-image', 'Obraz', 'wstawia obraz z pliku w miejscu kursora'),
 ('format-font', 'Czcionka', 'zmienia czcionkę tekstu; w polu rozmiaru można wpisać także pół punktu, '
  'z przecinkiem lub kropką, np. 10,5 (strzałka w dół przechodzi wtedy na 10, w górę na 11)'),
 ('format-background-colour', 'Kolor tła', 'zmienia kolor tła tekstu'),
 ('format-text-colour', 'Kolor czcionki', 'zmienia kolor tekstu'),
 ('format-text-bold', 'Pogrubienie', 'pogrubia zaznaczony tekst lub słowo przy kursorze'),
 ('format-text-italic', 'Kursywa', 'pochyla tekst'),
 ('format-text-underline', 'Podkreślenie', 'podkreśla tekst'),
 ('format-justify-left', 'Do lewej', 'wyrównuje akapit do lewej'),
 ('format-justify-center', 'Do środka', 'wyśrodkowuje akapit'),
 ('format-justify-right', 'Do prawej', 'wyrównuje akapit do prawej'),
 ('format-list-bullets', 'Wypunktowanie', 'włącza lub wyłącza wypunktowanie akapitu'),
]
SHEET_LIST = ''.join('<li><img src="pictures/%s.png" alt=""> %s - %s</li>\n' % (pic, q(name), html.escape(text))
                     for pic, name, text in SHEET_TOOLS)

page(8310, 'Przygotowanie do oceny stanowiska', '''
<p>Pierwsza strona edytora szablonu i oceny, „Przygotowanie do oceny stanowiska.” Zawiera
nazwę stanowiska, w ocenie także pola ''' + q('Data oceny') + ''' i ''' + q('Data następnej oceny') + '''
(w postaci dd-mm-rrrr, rok od 2001) oraz arkusz przygotowania - sformatowany tekst z obrazami.</p>
<h2>Pasek narzędzi arkusza</h2>
<p>Narzędzia działają przy tworzeniu i korekcie szablonu; w ocenie w arkuszu można pisać, ale
narzędzia są wyłączone.</p>
<ul style="list-style-type: none;">
''' + SHEET_LIST + '''
</ul>
''' + EDITOR_COMMON, [8320, 2262, 2271], ['arkusz przygotowania', 'przygotowanie do oceny', 'data oceny', 'pasek narzędzi arkusza'])

page(8320, 'Karta pomiaru ryzyka, część I - opis stanowiska', '''
<p>Strona oceny „Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne.” z opisem
stanowiska: ''' + q('Opis stanowiska') + ''', miejsce usytuowania stanowiska pracy oraz liczba
pracowników obsługujących dane stanowisko.</p>
''' + EDITOR_COMMON, [8310, 8330], ['opis stanowiska'])

page(8330, 'Karta pomiaru ryzyka, część I - wymagania ogólne', '''
<p>Strona „Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne.” z tabelą wymagań ogólnych
stanowiska. Kolumny: ''' + q('Wymaganie') + ', ' + q('Dotyczy') + ', ' + q('Opis') + ''' oraz,
w ocenie, ''' + q('Spełnione') + '''. Kolejne wiersze z tym samym wymaganiem (lub tym samym
„Dotyczy”) tabela pokazuje jako jedną wspólną komórkę.</p>
<h2>Odpowiedź na wymaganie</h2>
''' + ANSWER + '''
<p>Przycisk ''' + q('Dalej') + ''' przechodzi na następną stronę dopiero wtedy, gdy żadne wymaganie nie
ma już odpowiedzi „?”. Inaczej program ostrzega „Uwaga. Jedno z wymagań pozostało bez odpowiedzi.”
i zostaje na tej stronie: trzeba odszukać w kolumnie ''' + q('Spełnione') + ''' wiersz ze znakiem „?”
i odpowiedzieć na nie. Każda odpowiedź „Nie” podwyższa sumaryczną kategorię ryzyka o jeden
(najwyżej do 5).</p>
<p>W szablonie nie ma kolumny ''' + q('Spełnione') + ''': odpowiedzi udziela się dopiero w ocenie.
W podglądzie odpowiedzi nie można zmieniać.</p>
<h2>Dodawanie, wstawianie, korekta i usuwanie wymagań</h2>
<p>Trzy pola pod tabelą odpowiadają kolumnom ''' + q('Wymaganie') + ', ' + q('Dotyczy') + ' i ' +
q('Opis') + '''. Kliknięcie wiersza zaznacza go i przepisuje jego teksty do tych pól.</p>
<ul>
<li>''' + q('Nowe') + ''' - dopisuje na końcu tabeli wymaganie z tekstami wpisanymi w pola.</li>
<li>''' + q('Wstaw') + ''' - wstawia wymaganie z pól przed zaznaczonym wierszem.</li>
<li>''' + q('Korekta') + ''' - zastępuje teksty zaznaczonego wiersza tekstami z pól; w ocenie jego
odpowiedź wraca do „?” i trzeba jej udzielić ponownie.</li>
<li>''' + q('Usuń') + ''' - usuwa zaznaczony wiersz (bez pytania).</li>
<li>''' + q('Wyczyść') + ''' - czyści pola pod tabelą; tabela się nie zmienia.</li>
</ul>
<p>Nowe, wstawione i poprawione wymaganie ma odpowiedź „?”. W podglądzie przyciski są wyłączone.</p>
''' + EDITOR_COMMON, [8320, 8340, 0], ['wymagania ogólne', 'karta części I', 'odpowiedź na wymaganie',
                        'Spełnione', 'Tak i Nie', 'Uwaga. Jedno z wymagań pozostało bez odpowiedzi.'])

page(8340, 'Karta pomiaru ryzyka, część II - zagrożenia', '''
<p>Strona „Karta pomiaru ryzyka zawodowego. Część II - zagrożenia.” z tabelą zagrożeń. Kolumny:
''' + q('Źródło zagrożenia') + ', ' + q('Zagrożenie') + ', ' + q('Środki ochrony') + ', ' + q('Kategoria') + '''
oraz, w ocenie, ''' + q('Ocena') + '''. Jedno zagrożenie zajmuje dwa lub trzy wiersze: są to warianty
środków ochrony, każdy z kategorią ryzyka (od 1 do 5) podaną w kolumnie ''' + q('Kategoria') + '''.
Źródło, zagrożenie i ocena są wspólne dla wszystkich wariantów, więc tabela pokazuje je jako jedną
komórkę.</p>
<h2>Ocena zagrożenia</h2>
''' + ASSESS + '''
<p>Wariantu z kategorią „Brak” nie można wybrać. Przycisk ''' + q('Dalej') + ''' przechodzi na następną
stronę dopiero wtedy, gdy wszystkie zagrożenia są ocenione. Inaczej program ostrzega „Uwaga. Jedno
z zagrożeń pozostało niezdefiniowane.” i zostaje na tej stronie: trzeba odszukać w kolumnie
''' + q('Ocena') + ''' zagrożenie ze znakiem „?” i ocenić je. Najwyższa ocena zagrożeń wyznacza
sumaryczną kategorię ryzyka.</p>
<p>W szablonie nie ma kolumny ''' + q('Ocena') + ''' i jest to ostatnia strona szablonu. W podglądzie
oceny nie można zmieniać.</p>
<h2>Dodawanie, wstawianie, korekta i usuwanie zagrożeń</h2>
<p>Pola pod tabelą: źródło zagrożenia, zagrożenie oraz trzy pola środków ochrony (warianty 1, 2
i 3), każde z listą kategorii obok. Kliknięcie wiersza zaznacza zagrożenie i przepisuje do pól
wszystkie jego warianty.</p>
<ul>
<li>''' + q('Nowe') + ''' - dopisuje na końcu tabeli zagrożenie z pól. Trzeba wypełnić źródło, zagrożenie
i dwa pierwsze warianty oraz wybrać dla nich kategorie od 1 do 5. Pole trzeciego wariantu działa,
gdy drugi ma kategorię; trzeci wariant zostaje dodany, gdy ma tekst i kategorię.</li>
<li>''' + q('Wstaw') + ''' - wstawia zagrożenie z pól przed zaznaczonym zagrożeniem.</li>
<li>''' + q('Korekta') + ''' - zastępuje teksty i kategorie wariantów zaznaczonego zagrożenia tekstami
z pól; liczba wariantów i ocena zagrożenia się nie zmieniają.</li>
<li>''' + q('Usuń') + ''' - usuwa zaznaczone zagrożenie ze wszystkimi jego wariantami (bez pytania).</li>
<li>''' + q('Wyczyść') + ''' - czyści pola pod tabelą; tabela się nie zmienia.</li>
</ul>
<p>Nowe i wstawione zagrożenie ma ocenę „?”. Przyciski ''' + q('Wstaw') + ', ' + q('Korekta') + ' i ' +
q('Usuń') + ''' działają, gdy pola opisują całe zagrożenie, na przykład po kliknięciu jego wiersza.
W podglądzie przyciski są wyłączone.</p>
''' + EDITOR_COMMON, [8330, 8350, 0], ['zagrożenia', 'karta części II', 'ocena zagrożenia',
                        'warianty środków ochrony', 'Uwaga. Jedno z zagrożeń pozostało niezdefiniowane.'])

page(8350, 'Sumaryczna kategoria ryzyka zawodowego', '''
<p>Strona „Sumaryczna kategoria ryzyka zawodowego.” (tylko w ocenie). Tabela zestawia
''' + q('Oszacowanie ryzyka zawodowego') + ' (od bardzo małego do bardzo dużego), ' +
q('Dopuszczalność ryzyka zawodowego') + ' i ' + q('Niezbędne działania') + '''. Program wylicza
kategorię z najwyższej oceny zagrożeń, podwyższonej o jeden, gdy któreś wymaganie ogólne nie jest
spełnione, i wyróżnia ją w tabeli; przy wejściu na stronę pokazuje jej opis.</p>
<p>Przyciski przejścia nazywają się tu ''' + q('Poprzedni') + ' i ' + q('Następny') + '''.</p>
''' + EDITOR_COMMON, [8340, 8360], ['kategoria ryzyka', 'sumaryczna kategoria'])

page(8360, 'Plan działań korygujących i/lub zapobiegawczych', '''
<p>Strona „Plan działań korygujących i/lub zapobiegwaczych.” (tylko w ocenie): tabela
z kolumnami ''' + q('Lp.') + ', ' + q('Opis') + ', ' + q('Termin') + ', ' + q('Osoba') + ', ' +
q('Kwota') + ', ' + q('Zagrożenia') + ', ' + q('Osoby') + '''. Pola pod tabelą:
''' + q('Opis przedsięwzięcia (zadania)') + ', ' + q('Termin realizacji') + ', ' +
q('Osoba odpowiedzialna') + ', ' + q('Przewidywana kwota') + ''' i pozostałe.</p>
''' + ROWS + EDITOR_COMMON, [8350, 8370], ['plan działań'])

page(8370, 'Zapoznanie pracowników z oceną ryzyka', '''
<p>Ostatnia strona oceny: „Zapoznanie pracowników z oceną ryzyka.”. Pole
''' + q('Zalecane środki profilaktyczne') + ''' oraz lista pracowników zapoznanych z oceną.
Przycisk ''' + q('Dodaj') + ''' dopisuje osobę wybraną z listy pracowników projektu,
''' + q('Usuń') + ''' usuwa zaznaczoną osobę. Ocenę można zatwierdzić, gdy lista zawiera co
najmniej jedną osobę.</p>
''' + EDITOR_COMMON, [8360, 2500, 2251], ['zapoznanie pracowników'])

# ---- other windows -----------------------------------------------------------------------
page(9400, 'Okienka wydruku', '''
<p>Przed wydrukiem program pyta, które części dokumentacji wydrukować (ramka
''' + q(' Parametry wydruku ') + ''').</p>
<h2>Wydruk oceny ryzyka zawodowego na stanowisku pracy</h2>
<ul>
<li>''' + q('Drukuj stronę tytułową') + '''</li>
<li>''' + q('Drukuj przygotowanie do oceny ') + '''</li>
<li>''' + q('Drukuj kartę pomiaru ryzyka zawodowego. Część I - Wymagania ogólne') + '''</li>
<li>''' + q('Drukuj kartę pomiaru ryzyka zawodowego. Część II - Zagrożenia') + '''</li>
<li>''' + q('Drukuj sumaryczną kategorię ryzyka zawodowego') + '''</li>
<li>''' + q('Drukuj plan działań korygujących i/lub zapobiegawczych') + '''</li>
<li>''' + q('Drukuj dokument zapoznania pracowników z oceną ryzyka') + '''</li>
</ul>
<h2>Wydruk szablonu</h2>
<p>Przygotowanie do oceny oraz karty części I i II.</p>
<p>Przycisk ''' + q('Ok') + ''' rozpoczyna wydruk na drukarce wybranej poleceniem „Konfiguracja
drukarki”; w czasie wydruku widać okienko z napisem „Trwa wydruk ...”. ''' + q('Anuluj') + '''
rezygnuje z wydruku. Gdy w konfiguracji programu włączono „Czy pamiętać ustawienia wydruku ?”,
wybór jest pamiętany do następnego uruchomienia.</p>
''', [2267, 2275, 2212, 8100], ['wydruk', 'drukowanie'])

page(9450, 'Okienko „Statystyka projektu”', '''
<p>Okienko otwiera polecenie ''' + q('Statystyka') + ''' menu ''' + q('Ocena') + ''' (i menu
podręcznego drzewa). Program przegląda otwarty projekt („Analizuje projekt ...”) i pokazuje
zestawienie jego działów, stanowisk, ocen i kategorii ryzyka.</p>
<p>Przycisk ''' + q('Zamknij') + ''' (lub klawisz Esc) zamyka okienko, ''' + q('Pomoc') + '''
otwiera tę stronę.</p>
''', [2270], ['statystyka'])

page(9500, 'Okienko „O programie”', '''
<p>Informacje o programie: tytuł, wersja, producent i autor. Kliknięcie ikony programu lub logo
otwiera stronę producenta.</p>
<p>Przyciski: ''' + q('Pomoc') + ''' otwiera tę stronę, ''' + q('Poczta') + ''' rozpoczyna
wiadomość do producenta, ''' + q('Internet') + ''' otwiera stronę producenta, ''' + q('Zamknij') + '''
(domyślny, także Esc) zamyka okienko.</p>
''', [2285, 2286], ['o programie', 'producent'])

# ---- contents and index ------------------------------------------------------------------
GROUPS = [
 ('Okno główne', [2000, 2400, 2500, 2600, 2650]),
 ('Menu i polecenia', 'menus'),
 ('Okienka projektu, działów, stanowisk i pracowników', [8120, 8130, 8140, 8160, 8170, 8190, 8200, 8220, 8230]),
 ('Pytania przed zapisem i usunięciem', [8150, 8180, 8210, 8240, 8300, 8400]),
 ('Strony edytora szablonu i oceny', [8310, 8320, 8330, 8340, 8350, 8360, 8370]),
 ('Inne okienka', [8100, 9400, 9450, 9500]),
]

STYLE = ('<style>body { font-family: "Liberation Sans", sans-serif; } h1 { font-size: 15pt; } h2 { font-size: 12pt; } '
         'blockquote { font-style: italic; } p.nav { margin-top: 16px; }</style>')

def write(name, title, body):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8') as f:
        f.write('<!DOCTYPE html>\n<html lang="pl"><head><meta charset="utf-8"><title>%s</title>%s</head>\n'
                '<body>\n<h1>%s</h1>\n%s'
                '<p class="nav"><a href="index.html">Spis treści</a> | <a href="indeks.html">Indeks</a></p>\n'
                '</body></html>\n' % (html.escape(title), STYLE, html.escape(title), body.strip() + '\n'))

for ctx, (title, body, see, words) in sorted(pages.items()):
    if see:
        body += '<p>Zobacz też: ' + ', '.join('<a href="%s">%s</a>' % ('index.html' if s == 0 else '%d.html' % s,
                                                                       html.escape(pages[s][0] if s in pages else 'Spis treści'))
                                                for s in see) + '.</p>\n'
    write('%d.html' % ctx, title, body)

listed = set()
contents = ('<p>Program „Ocena ryzyka zawodowego na stanowisku pracy” prowadzi dokumentację oceny ryzyka '
            'zawodowego: projekty z drzewem działów, stanowisk pracy i ocen, listę pracowników '
            'oraz szablony stanowisk pracy.</p>\n'
            '<h2>Jak sporządzić ocenę ryzyka</h2>\n<ol>\n'
            '<li>Zaznacz w drzewie projektu stanowisko pracy i wybierz polecenie ' + q('Nowa') + ' menu ' +
            q('Ocena') + '. Edytor otwiera się z danymi szablonu stanowiska; przyciski ' + q('Dalej') + ' i ' +
            q('Wstecz') + ' przechodzą między jego stronami.</li>\n'
            '<li>Na stronie <a href="8330.html">wymagań ogólnych</a> (karta części I) odpowiedz na każde '
            'wymaganie: dwukrotne kliknięcie wiersza zmienia odpowiedź w kolumnie ' + q('Spełnione') +
            ' kolejno na „Tak”, „Nie” i „?”.</li>\n'
            '<li>Na stronie <a href="8340.html">zagrożeń</a> (karta części II) oceń każde zagrożenie: '
            'kliknij dwukrotnie wiersz stosowanego wariantu środków ochrony, a jego kategoria pojawi się '
            'w kolumnie ' + q('Ocena') + '.</li>\n'
            '<li>Strona <a href="8350.html">sumarycznej kategorii</a> pokazuje wynik oceny; w '
            '<a href="8360.html">planie działań</a> można zapisać zadania.</li>\n'
            '<li>Na ostatniej stronie <a href="8370.html">dodaj pracowników</a> zapoznanych z oceną '
            'i zatwierdź ocenę przyciskiem ' + q('Ok') + '.</li>\n</ol>\n'
            '<p>Ostrzeżenie „Uwaga. Jedno z wymagań pozostało bez odpowiedzi.” oznacza, że w kolumnie ' +
            q('Spełnione') + ' został jeszcze znak „?”; ostrzeżenie „Uwaga. Jedno z zagrożeń pozostało '
            'niezdefiniowane.” - że w kolumnie ' + q('Ocena') + ' zostało zagrożenie ze znakiem „?”.</p>\n')
for name, ctxs in GROUPS:
    contents += '<h2>%s</h2>\n<ul>\n' % html.escape(name)
    if ctxs == 'menus':
        for mctx, mcap, mhint, menabled, items in MENUS:
            contents += '<li><a href="%d.html">%s</a>\n<ul>\n' % (mctx, html.escape(pages[mctx][0]))
            listed.add(mctx)
            for item in items:
                contents += '<li><a href="%d.html">%s</a></li>\n' % (item[0], html.escape(pages[item[0]][0]))
                listed.add(item[0])
            contents += '</ul></li>\n'
        ctxs = []
    for c in ctxs:
        contents += '<li><a href="%d.html">%s</a></li>\n' % (c, html.escape(pages[c][0]))
        listed.add(c)
    contents += '</ul>\n'
missing = set(pages) - listed
assert not missing, missing
write('index.html', 'Spis treści', contents)

entries = []
for ctx, (title, body, see, words) in pages.items():
    if title.startswith('Okienko „'):
        entry = title[len('Okienko „'):-1] + ' - okienko'
    elif title.startswith('Menu '):
        entry = 'menu ' + title[5:]
    elif 2211 <= ctx <= 2286:
        entry = title + ' - polecenie'
    else:
        entry = title
    entries.append((entry, ctx))
    for w in words:
        entries.append((w, ctx))
seen = set()
idx = '<ul>\n'
POLISH = str.maketrans({'ą': 'a~', 'ć': 'c~', 'ę': 'e~', 'ł': 'l~', 'ń': 'n~', 'ó': 'o~', 'ś': 's~',
                        'ź': 'z~', 'ż': 'z~~'})
for word, ctx in sorted(entries, key=lambda e: (e[0].lower().translate(POLISH), e[1])):
    key = (word.lower(), ctx)
    if key in seen:
        continue
    seen.add(key)
    idx += '<li><a href="%d.html">%s</a></li>\n' % (ctx, html.escape(word))
idx += '<li><a href="index.html">spis treści</a></li>\n</ul>\n'
write('indeks.html', 'Indeks', idx)
print(len(pages), 'pages')
