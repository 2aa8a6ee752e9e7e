#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

class QTextCursor;

// Pictures of a rich-text sheet: decoding the formats a sheet may carry, and keeping them in a
// QTextDocument as image resources. A JPEG keeps its original bytes beside the decoded image so
// that writing the sheet again does not recompress it.
namespace RtfPicture
{

// The resource type under which a picture's original JPEG bytes are kept. A document keeps one
// resource per name whatever its type, so the bytes go under the picture's name + "/jpeg".
constexpr int JpegBytesResource = QTextDocument::UserResource + 1;

// Largest decoded picture we accept (the same limits as the JPEG decoder) and largest shown size.
constexpr int MaxSide = 10000;
constexpr qint64 MaxPixels = 100'000'000;
constexpr qreal MaxDisplaySide = 10000;

enum class Format {
    Unknown,
    Jpeg,
    Png,
    Dib,              // a device-independent bitmap: header, colour table, pixels
    WindowsMetafile,  // shown when it carries a device-independent bitmap
    EnhancedMetafile, // shown when it carries a device-independent bitmap
};

// The decoders check the picture's stated size against MaxSide and maxPixels (at most
// MaxPixels) before they decode a pixel; *tooLarge tells that the size was the reason.
QImage decode(Format format, const QByteArray &data, QString *error = nullptr,
              qint64 maxPixels = MaxPixels, bool *tooLarge = nullptr);
QImage decodeDib(const QByteArray &dib, QString *error = nullptr, qint64 maxPixels = MaxPixels,
                 bool *tooLarge = nullptr);
QImage decodeWindowsMetafile(const QByteArray &wmf, QString *error = nullptr,
                             qint64 maxPixels = MaxPixels, bool *tooLarge = nullptr);
QImage decodeEnhancedMetafile(const QByteArray &emf, QString *error = nullptr,
                              qint64 maxPixels = MaxPixels, bool *tooLarge = nullptr);

// Printers get at most this many of a picture's pixels an inch, and a picture that comes in
// larger keeps no more than these; the sheet's own lengths are 96 pixels an inch.
constexpr int PrintDpi = 300;
constexpr int SheetDpi = 96;
// The quality a photo is encoded in anew when it was turned or reduced.
constexpr int PhotoQuality = 90;

// A picture file in any format we read (JPEG, PNG, BMP and what Qt reads besides) as the sheet
// takes it in, standing upright as the camera's orientation tag says. One larger than the room
// (in the sheet's pixels; an empty room: no limit) is shown as large as the room lets it,
// proportions kept, and keeps only the pixels a printer needs at that size. A JPEG keeps its own
// bytes unless it had to be turned or reduced; then it is encoded anew, and the picture shown is
// that encoding, as the sheet will read it back. A null image (with a reason) when the file holds
// no picture we read.
struct FilePicture {
    QImage image;
    QByteArray jpeg; // empty when it is no JPEG
    QSizeF size;     // shown, in the sheet's pixels
};
FilePicture fromFile(const QByteArray &data, const QSizeF &room, QString *error = nullptr);

// A resource name that no other picture of this process uses. Its scheme is one of our own,
// so that a document never mistakes it for a file to be loaded.
QString newResourceName();

// Adds the picture to the document's resources and inserts it at the cursor. displaySize empty:
// the picture's own size. The size is kept within MaxDisplaySide.
void insert(QTextCursor &cursor, const QImage &image, const QByteArray &jpegBytes = QByteArray(),
            QSizeF displaySize = QSizeF());

// Adds the picture to the document's resources under the given name.
void addResource(QTextDocument *document, const QString &name, const QImage &image,
                 const QByteArray &jpegBytes);

// The picture's original JPEG bytes, empty when it was not a JPEG.
QByteArray jpegBytes(const QTextDocument *document, const QString &name);
QImage image(const QTextDocument *document, const QString &name);

// Keeps the size within MaxDisplaySide in both directions, keeping the proportions.
QSizeF boundedDisplaySize(QSizeF size);

// The resolution Qt takes a document's lengths to be in when it lays them out for a device (a
// printer): the screen's.
qreal layoutDpi();

// The width a picture at the position may take in the table cell it stands in, in the units the
// document is laid out in (the device's pixels when it has one): the cell's width less its
// padding and borders and the paragraph's indents. Negative when the position is in no cell or
// in one whose width follows its content.
qreal widthInCell(const QTextDocument *document, int position);

// Makes the document show and print its pictures each within the table cell it stands in (as
// large as the sheet says, but no wider than the cell, proportions kept), drawn from a copy with
// no more pixels than the device shows of them, at most PrintDpi an inch, made once and kept.
// Its layout keeps this until it is replaced.
void showPictures(QTextDocument *document);

} // namespace RtfPicture
