#include "RtfDocument.h"

#include "CheckedWriter.h"
#include "Cp1250.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFile>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QVariant>

QVariant RtfTextDocument::loadResource(int, const QUrl &)
{
    return QVariant();
}

bool readRichText(const QByteArray &data, QTextDocument *document, QString *error,
                  const RtfLimits &limits)
{
    if (RtfReader::isRtf(data))
        return RtfReader::read(data, document, error, limits);
    const QString text =
        data.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(data.mid(3)) : Cp1250::decode(data);
    return RtfReader::readPlainText(text, document, error, limits);
}

bool loadRichTextFile(const QString &path, QTextDocument *document, QString *error,
                      const RtfLimits &limits)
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
    return readRichText(data, document, error, limits);
}

bool richTextWithinLimits(const QTextDocument *document, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (document->blockCount() > RtfReader::MaxParagraphs)
        return refuse(QStringLiteral("too many paragraphs"));
    // Every picture counts as a character here, which the reader does not count: so the
    // check is a little stricter than the reader.
    if (document->characterCount() - document->blockCount() > RtfReader::MaxCharacters)
        return refuse(QStringLiteral("too much text"));
    qint64 pixels = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QImage image =
                RtfPicture::image(document, fragment.charFormat().toImageFormat().name());
            if (image.isNull())
                continue; // not written
            const qint64 each = qint64(image.width()) * image.height();
            if (image.width() > RtfPicture::MaxSide || image.height() > RtfPicture::MaxSide ||
                each > RtfPicture::MaxPixels)
                return refuse(QStringLiteral("a picture is too large"));
            pixels += each * fragment.length();
            if (pixels > RtfReader::MaxPicturePixels)
                return refuse(QStringLiteral("too many picture pixels"));
        }
    }
    return true;
}

bool saveRichTextFile(const QString &path, const QTextDocument *document, QString *error)
{
    // What we write we must be able to read again: a sheet beyond the reader's limits is not
    // written, and the file keeps what it held.
    if (!richTextWithinLimits(document, error))
        return false;
    const QByteArray data = RtfWriter::write(document);
    if (data.size() > MaxRichTextFileSize) {
        if (error)
            *error = QStringLiteral("the sheet is too large to be saved");
        return false;
    }
    // Through the checked writer: the old file keeps every byte unless the new one is whole.
    if (!WriteFileChecked(path, data)) {
        if (error)
            *error = QStringLiteral("the file could not be written");
        return false;
    }
    return true;
}
