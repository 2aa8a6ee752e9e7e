#include "RtfDocument.h"

#include "CheckedWriter.h"
#include "Cp1250.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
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

bool richTextWithinLimits(const QTextDocument *document, QString *error, const RtfLimits &limits)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The file holds a paragraph for every block, and an empty one for every place that a cell
    // spanning rows covers below its first row; a table's rows times columns count besides.
    qint64 paragraphs = document->blockCount();
    qint64 tableCells = 0;
    // Tables go out as tables unless they stand in another one (the frames around them do not
    // count).
    QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    while (!frames.isEmpty()) {
        const QTextFrame *frame = frames.takeLast();
        const auto *table = qobject_cast<const QTextTable *>(frame);
        if (!table) {
            frames += frame->childFrames();
            continue;
        }
        tableCells += qint64(table->rows()) * table->columns();
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                paragraphs += cell.row() < r && cell.column() == c ? 1 : 0;
            }
    }
    if (paragraphs > limits.paragraphs)
        return refuse(QStringLiteral("too many paragraphs"));
    if (tableCells > limits.tableCells)
        return refuse(QStringLiteral("too many table cells"));
    // Every picture counts as a character here, which the reader does not count: so the
    // check is a little stricter than the reader.
    if (document->characterCount() - document->blockCount() > limits.characters)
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
            if (pixels > limits.picturePixels)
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

QString withoutTransparentBackgrounds(const QString &html)
{
    // A declaration of a background that paints nothing, up to its ';' or the end of its block.
    static const QRegularExpression declaration(
        QStringLiteral(
            R"re((?<![-\w])background(?:-color)?\s*:\s*(?:transparent|rgba\(\s*[\d.]+%?)re"
            R"re(\s*,\s*[\d.]+%?\s*,\s*[\d.]+%?\s*,\s*(?:0+(?:\.0*)?|\.0+)\s*\))\s*)re"
            R"re((?:!\s*important\s*)?(?:;|(?=\}|$)))re"),
        QRegularExpression::CaseInsensitiveOption);
    // Where declarations stand: style elements, and the style attributes of tags; and the
    // attribute that gives a transparent background colour, which goes whole. Text is left alone.
    // A tag ends at the next '<' as well, so that a page of unclosed tags is read in one pass.
    static const QRegularExpression tagStart(QStringLiteral(R"re(<[a-z][^<>]*>)re"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression styleStart(QStringLiteral(R"re(^<style\b)re"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral(
            R"re((\bstyle\s*=\s*)(?:"([^"]*)"|'([^']*)'))re"
            R"re(|\bbgcolor\s*=\s*(?:"\s*transparent\s*"|'\s*transparent\s*'|transparent\b))re"),
        QRegularExpression::CaseInsensitiveOption);
    const auto tag = [](const QString &text) {
        QString kept;
        qsizetype done = 0;
        for (auto it = attribute.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            kept += QStringView(text).mid(done, m.capturedStart() - done);
            if (m.capturedStart(1) >= 0) {
                const int value = m.capturedStart(2) >= 0 ? 2 : 3;
                const QChar quote = value == 2 ? u'"' : u'\'';
                kept += m.captured(1) + quote + m.captured(value).remove(declaration) + quote;
            }
            done = m.capturedEnd();
        }
        return kept += QStringView(text).mid(done);
    };
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatch m = tagStart.match(html); m.hasMatch();
         m = tagStart.match(html, done)) {
        out += QStringView(html).mid(done, m.capturedStart() - done);
        out += tag(m.captured());
        done = m.capturedEnd();
        if (styleStart.match(m.capturedView()).hasMatch()) {
            qsizetype end = html.indexOf(QLatin1String("</style"), done, Qt::CaseInsensitive);
            if (end < 0)
                end = html.size();
            out += html.mid(done, end - done).remove(declaration);
            done = end;
        }
    }
    out += QStringView(html).mid(done);
    return out;
}
