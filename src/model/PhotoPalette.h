#pragma once

#include "model/Look.h"

#include <QImage>
#include <QString>

#include <vector>

// The `count` dominant colours of an image file, darkest first (by luma):
// k-means over the pixels of a small thumbnail. Empty when count is below 1,
// the file is not a regular file or cannot be decoded, it is too large to decode safely, or the
// thumbnail has no more pixels than count.
std::vector<Rgb> extractPalette(const QString& filePath, int count);

// The picture extractPalette samples: the image turned upright, shrunk so its
// longer side is at most photoThumbnailSide (never enlarged), converted to
// sRGB, as premultiplied RGBA bytes (transparent areas read black). Null when
// the file cannot be decoded or declares a size beyond the decoding caps.
inline constexpr int photoThumbnailSide = 96;
QImage photoThumbnail(const QString& filePath);
