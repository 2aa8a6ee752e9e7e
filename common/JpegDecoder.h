#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG pictures decoded with libjpeg. A picture comes from outside (a sheet file, a picture the
// user picks), so every failure is reported back: a bad picture is a failed picture, nothing more.
namespace Jpeg
{

// Pictures larger than this are refused before any pixel is decoded.
constexpr int MaxSide = 10000;
constexpr qint64 MaxPixels = 100'000'000;

// True when the bytes start with the JPEG start-of-image marker.
bool looksLikeJpeg(const QByteArray &data);

// The picture's size as its header states it; false (with a reason) for a damaged header.
bool readSize(const QByteArray &data, QSize *size, QString *error = nullptr);

// A progressive picture with more scans than this is refused: each scan is another pass over
// the whole picture, and real pictures have a dozen or so.
constexpr int MaxScans = 64;

// The decoded picture, or a null image (with a reason) when the data cannot be decoded or the
// picture is larger than MaxSide x MaxSide or maxPixels (at most MaxPixels); the stated size is
// checked before any pixel is decoded, and *tooLarge tells that this was the reason. Data that
// ends early gives the part that could be decoded.
QImage decode(const QByteArray &data, QString *error = nullptr, qint64 maxPixels = MaxPixels,
              bool *tooLarge = nullptr);

// The same, reduced while it is decoded by a half, a quarter or an eighth as long as it keeps at
// least the given size: a large picture that is to be shown small decodes many times faster.
QImage decodeReduced(const QByteArray &data, QSize atLeast, QString *error = nullptr);

// How the camera held the picture, as the orientation tag of its Exif segment says (1 to 8: 1
// upright as stored, 6 turned a quarter clockwise to be seen upright, 8 a quarter anticlockwise,
// the others mirrored or turned half round). 1 when the data has no such tag or a damaged one.
int exifOrientation(const QByteArray &data);

// The picture turned and mirrored as the orientation (1 to 8) says, so that it stands upright.
QImage upright(const QImage &image, int orientation);

// The picture encoded as a baseline JPEG of the given quality (1 to 100), without any tag; empty
// when it cannot be encoded.
QByteArray encode(const QImage &image, int quality);

} // namespace Jpeg
