/*
 * Builds the about window's content in two columns: title, version and credits on the left, and a
 * picture drawn by VelmorIcons on the right. The base window gets help context 9500, the topic
 * VelmorHelp lists for this window.
 */
#include "VelmorAboutCode.h"

#include "VelmorIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TVelmorAboutForm::TVelmorAboutForm(QWidget *parent)
    : VelmorInfoWindow(
          parent, QStringLiteral("O programie"), 9500, 399, 273,
          QStringLiteral(
              "Uruchamia program pocztowy z rozpoczętą wiadomością do producenta programu"))
{
    // The left column takes all the spare width and ends in a stretch, so its rows stay at the
    // top, while the picture keeps its own size and is aligned to the top.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(makeTitle(QStringLiteral("Ocena ryzyka zawodowego \nna stanowisku pracy")));

    auto *version = new QHBoxLayout;
    ProgramIcon = makeLinkPicture(VelmorIcons::ProgramIcon().pixmap(32, 32));
    version->addWidget(ProgramIcon);
    // In each row the text takes the spare width (stretch 1), which pushes the picture to the
    // row's edge.
    version->addWidget(makeText(QStringLiteral("wersja 1.52 (001), \nluty 2014")), 1);
    left->addLayout(version);

    auto *maker = new QHBoxLayout;
    HalvekLogo = makeLinkPicture(
        VelmorIcons::Logo(QStringLiteral("Halvek"), QColor(30, 100, 180), QSize(64, 28)));
    maker->addWidget(makeText(QStringLiteral("Producent:\nHalvek")), 1);
    maker->addWidget(HalvekLogo);
    left->addLayout(maker);

    auto *author = new QHBoxLayout;
    TembrikMini = makeLinkPicture(
        VelmorIcons::Logo(QStringLiteral("T"), QColor(130, 70, 160), QSize(28, 28)));
    author->addWidget(makeText(QStringLiteral("Autor: Zespół programistów Tembrik")), 1);
    author->addWidget(TembrikMini);
    left->addLayout(author);

    left->addWidget(
        makeText(QStringLiteral("Opracowano na podstawie: \"Ocena ryzyka zawodowego - poradnik dla "
                                "pracodawców\"\nZespół autorów"),
                 true));
    left->addStretch();
    columns->addLayout(left, 1);

    auto *picture = new QLabel(this);
    picture->setPixmap(
        VelmorIcons::Logo(QStringLiteral("Ocena\nryzyka"), QColor(40, 110, 200), QSize(96, 160)));
    columns->addWidget(picture, 0, Qt::AlignTop);
    content->addLayout(columns);
    // Runs last, once every widget of the content is in place.
    spreadHelpContext();
}
