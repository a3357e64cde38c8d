#pragma once

#include <QUrl>

#include <optional>

class QMimeData;

// What a drop on the editor's preview brings: of the dropped URLs only the
// first is looked at, and it is taken only when it is a local regular file
// (a link to one counts) from which an image can be decoded, whose declared
// size is within what the renderer accepts for a photo. Everything else (no
// URL, a web address, a folder, a device or pipe, a text file, a truncated
// or absurdly large picture) gives none. Never blocks on a special file.
namespace PhotoDrop {

std::optional<QUrl> photoToImport(const QMimeData& data);
// The same test for one URL.
bool isImportablePhoto(const QUrl& url);

}  // namespace PhotoDrop
