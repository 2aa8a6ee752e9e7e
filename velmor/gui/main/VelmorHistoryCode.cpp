/*
 * Builds the "Historia programu" information window: a change log assembled from a fixed list of
 * entries, shown in a text box beside a column of version text and logo pictures. The base
 * VelmorInfoWindow constructor runs first and creates the content layout and the bottom button
 * row, so this constructor only fills content. It adds a title line, then a row of two columns:
 * the left stacks captions and clickable logos made with the base helpers, and the right holds the
 * text box filled from ChangeLog.
 */
#include "VelmorHistoryCode.h"

#include "VelmorIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString TVelmorHistoryForm::ChangeLog()
{
    // Entries run oldest first, and the text box shows them in this order. In each entry the first
    // line is a date, the second a heading, and the rest are items starting with "- "; a
    // continuation line is indented by two spaces.
    static const char *const entries[] = {
        "14-05-2001\nZakończenie prac nad wersją 1.0\n- pierwsze wydanie programu",
        "02-10-2001\nPoprawki do wersji 1.01\n- poprawiono wydruk karty oceny części II\n"
        "- dodano wydruk listy osób zapoznanych z oceną",
        "21-01-2002\nPoprawki do wersji 1.02\n- przyspieszono otwieranie dużych projektów",
        "11-06-2002\nPoprawki do wersji 1.02, podwersja a\n- poprawiono zapis nazw stanowisk "
        "zawierających\n  polskie litery",
        "30-10-2002\nPoprawki do wersji 1.10\n- dodano autozapis otwartego projektu i ocen",
        "17-03-2003\nPoprawki do wersji 1.11\n- dodano statystykę projektu",
        "08-09-2003\nPoprawki do wersji 1.12\n- poprawiono numerację grup zagrożeń",
        "26-02-2004\nPoprawki do wersji 1.20\n- dodano plan działań korygujących i "
        "zapobiegawczych\n- dodano wydruk planu działań",
        "13-07-2004\nPoprawki do wersji 1.20, podwersja a\n- poprawiono wydruk tabeli kategorii "
        "ryzyka",
        "04-04-2005\nPoprawki do wersji 1.30\n- dodano szablony stanowisk tworzone od już "
        "istniejących",
        "19-12-2005\nPoprawki do wersji 1.31\n- dodano konfigurację wydruku",
        "22-08-2006\nPoprawki do wersji 1.40\n- dodano obrazy w arkuszu przygotowania oceny",
        "15-05-2007\nPoprawki do wersji 1.41\n- poprawiono zawijanie tekstu w tabelach kart "
        "oceny",
        "03-03-2008\nPoprawki do wersji 1.42\n- dodano kontrolę dat oceny i następnej oceny",
        "11-01-2010\nPoprawki do wersji 1.50\n- dostosowano program do nowych wymagań "
        "dokumentacji\n  oceny ryzyka zawodowego",
    };
    // QString::fromUtf8 is needed because the literals hold Polish letters as UTF-8 bytes, so the
    // source file must be saved as UTF-8.
    QStringList parts;
    for (const char *e : entries)
        parts << QString::fromUtf8(e);
    // join puts the separator only between entries: the 15 entries give 14 separator lines, and
    // there is none after the last entry.
    return parts.join(QStringLiteral("\n-----\n"));
}

// The arguments give the window caption, help context 0, a size of 467 by 234, and the hover text
// that the base class puts on its e-mail button.
TVelmorHistoryForm::TVelmorHistoryForm(QWidget *parent)
    : VelmorInfoWindow(parent, QStringLiteral("Historia programu"), 0, 467, 234,
                       QStringLiteral("Uruchamia program pocztowy wraz z rozpoczętą wiadomością do "
                                      "producenta programu"))
{
    content->addWidget(makeTitle(QStringLiteral("Ocena ryzyka zawodowego na stanowisku pracy")));
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *version = new QHBoxLayout;
    // A small square logo sits left of the version text; stretch factor 1 on the text gives it all
    // the spare width of that row.
    PellorLogo =
        makeLinkPicture(VelmorIcons::Logo(QStringLiteral("P"), QColor(0, 120, 140), QSize(28, 28)));
    version->addWidget(PellorLogo);
    version->addWidget(makeText(QStringLiteral("wersja 1.50 (001), \nstyczeń 2010")), 1);
    left->addLayout(version);
    HalvekLogo = makeLinkPicture(
        VelmorIcons::Logo(QStringLiteral("Halvek"), QColor(30, 100, 180), QSize(64, 28)));
    left->addWidget(makeText(QStringLiteral("Producent:\nHalvek")));
    left->addWidget(HalvekLogo);
    TembrikLogo = makeLinkPicture(
        VelmorIcons::Logo(QStringLiteral("Tembrik"), QColor(130, 70, 160), QSize(64, 28)));
    left->addWidget(makeText(QStringLiteral("Autor: Zespół\nprogramistów Tembrik")));
    left->addWidget(TembrikLogo);
    // The stretch keeps the captions and logos packed at the top of the left column.
    left->addStretch();
    // Stretch 1 gives the left column any width that the fixed-size text box leaves over.
    columns->addLayout(left, 1);

    // A fixed size of 305 by 149 keeps the window's layout the same however long the log grows;
    // the scroll bar is always shown, so the text width never changes when it appears.
    HistoryMemo = new QPlainTextEdit(this);
    HistoryMemo->setFixedSize(305, 149);
    HistoryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HistoryMemo->setPlainText(ChangeLog());
    // Painting the editor's Base role with the Button colour makes the log's background match the
    // dialog instead of the usual white edit field.
    QPalette pal = HistoryMemo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    HistoryMemo->setPalette(pal);
    columns->addWidget(HistoryMemo, 0, Qt::AlignTop);
    content->addLayout(columns);
}
