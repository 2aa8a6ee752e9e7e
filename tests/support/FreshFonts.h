#pragma once

#include <QList>
#include <QRawFont>
#include <QString>
#include <QTemporaryDir>

class QTextDocument;

// A machine with only the fonts the set-up installs: a fontconfig file made for the test that
// lists the Liberation folder alone, named by FONTCONFIG_FILE. There fontconfig answers every
// family it does not know, "sans-serif" included, with Liberation Mono. Must be made before the
// application object, as fontconfig reads its file once; it lives as long as the test.
class LiberationOnlyFonts
{
public:
    LiberationOnlyFonts();
    LiberationOnlyFonts(const LiberationOnlyFonts &) = delete;
    LiberationOnlyFonts &operator=(const LiberationOnlyFonts &) = delete;

    // Empty when the file is in place; otherwise why not.
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

// The fonts a document's text is drawn in, laid out at its page width (or 600 pixels).
QList<QRawFont> DrawnFonts(QTextDocument &document);

// Whether every character of the font has one width.
bool IsFixedPitch(const QRawFont &font);

// QTEST_MAIN for a test that sees the Liberation faces alone.
#define LIBERATION_ONLY_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        LiberationOnlyFonts fonts;                                                                 \
        if (!fonts.error().isEmpty()) {                                                            \
            qWarning("%s", qPrintable(fonts.error()));                                             \
            return 1;                                                                              \
        }                                                                                          \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
