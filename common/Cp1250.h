#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250 (Central European) text, both directions, from our own table.
// Every stored text of the workbench and every line file of the client is in this code page.
namespace Cp1250
{

// The character of one byte. The five bytes the code page leaves unassigned decode to the
// C1 control of the same number, so that any byte sequence survives a round trip.
QChar toUnicode(unsigned char byte);

// The byte of one character; a character outside the code page gives '?'.
unsigned char fromUnicode(QChar c);

QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);
QByteArray encode(const QString &text);

} // namespace Cp1250
