#pragma once

#include <QImage>
#include <QString>

// Decodes a photo for the image pattern: oriented by its metadata, scaled on
// decoding so that its larger side is at most `maxSide`, as RGBA8888 holding
// the file's stored values. Returns a null image when the file is missing, not
// a regular file, not an image, truncated, or claims more than
// `maxSourcePixels` pixels.
namespace PhotoLoader {
inline constexpr qint64 maxSourcePixels = 400'000'000;
QImage load(const QString& path, int maxSide);
}  // namespace PhotoLoader
