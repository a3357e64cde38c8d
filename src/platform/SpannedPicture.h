#pragma once

#include "platform/Screens.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// One image over all screens, for desktops that hold a single picture.
namespace SpannedPicture {

// A screen's rectangle in device pixels of the desktop: Qt keeps a screen's
// origin in device pixels and scales only its size.
QRect pixelRect(const ScreenInfo& screen);

// The picture at `path` decoded to exactly `size`: scaled to cover it with its
// aspect kept and cropped around the centre. A null image when it cannot be read.
QImage loadFitted(const QString& path, QSize size);

// Paints every screen's picture (entry i for screen i; an empty entry stays
// black) at the screen's pixel rectangle into one image covering the bounding
// box of all screens.
QImage compose(const std::vector<QString>& pictures, const std::vector<ScreenInfo>& screens);

// Composes the pictures and writes the result atomically as a new "span-" PNG
// in `folder`, recording which picture each screen got. Returns its path, or
// nothing when there is no screen or it cannot be written.
std::optional<QString> write(const std::vector<QString>& pictures, const std::vector<ScreenInfo>& screens,
                             const QString& folder);

// The per-screen pictures a spanned image written by `write` was made of;
// empty for any other file.
std::vector<QString> sources(const QString& spannedPath);

// Removes the spanned images in `folder` other than `keep` (plain files only).
void prune(const QString& folder, const QString& keep);

}  // namespace SpannedPicture
