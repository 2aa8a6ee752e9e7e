/*
 * Sends text to a widget either as single key clicks that carry the characters, or through the
 * clipboard and the paste shortcut.
 */
#include "TypedText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // For "a😀" this sends "a", then both units of the pair, and i += 1 skips the low half; a
        // high surrogate at the very end goes alone.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            length = 2;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

void pasteText(QWidget *widget, const QString &text)
{
    // This replaces whatever the clipboard held before.
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(widget, QKeySequence::Paste);
}
