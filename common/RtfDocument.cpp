#include "RtfDocument.h"

#include "Cp1250.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QVariant>

QVariant RtfTextDocument::loadResource(int, const QUrl &)
{
    return QVariant();
}

bool readRichText(const QByteArray &data, QTextDocument *document, QString *error)
{
    if (RtfReader::isRtf(data))
        return RtfReader::read(data, document, error);
    QString text =
        data.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(data.mid(3)) : Cp1250::decode(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document->setPlainText(text);
    document->setModified(false);
    if (error)
        error->clear();
    return true;
}

bool loadRichTextFile(const QString &path, QTextDocument *document, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > MaxRichTextFileSize) {
        if (error)
            *error = QStringLiteral("the file is too large");
        return false;
    }
    const QByteArray data = file.read(MaxRichTextFileSize);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return readRichText(data, document, error);
}

bool saveRichTextFile(const QString &path, const QTextDocument *document, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(RtfWriter::write(document));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
