#pragma once

#include <QLibraryInfo>
#include <QString>

// What both programs set up in Qt itself at start, before any window: the fonts that texts
// from elsewhere ask for, and the language of Qt's own dialogs.

// The Liberation family of each kind: proportional without and with serifs, and fixed.
inline constexpr const char *LiberationSans = "Liberation Sans";
inline constexpr const char *LiberationSerif = "Liberation Serif";
inline constexpr const char *LiberationMono = "Liberation Mono";

// Help pages, sheets made on Windows and the printouts name generic families ("sans-serif")
// and Windows faces ("Tahoma", "MS Sans Serif", "ARIAL"). Where only the Liberation faces are
// installed, fontconfig answers all of them with the first face it has, Liberation Mono; so each
// is mapped to the Liberation family of its kind. A machine that has the named face keeps it.
void MapFamiliesToLiberation();

// Loads Qt's Polish translation of itself ("qtbase_pl.qm") from folder, so that the file, font,
// colour and printer dialogs speak Polish. Without the file they stay English; false then.
bool LoadQtTranslation(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
