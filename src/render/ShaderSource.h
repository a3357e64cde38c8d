#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// GLSL source with `#include "file"` lines resolved. Included files are looked
// up relative to one shader folder and each is pasted at most once; a `#line`
// directive before and after every pasted file keeps compiler messages
// pointing at the right file (its number in `files`) and line.
struct ShaderSource {
    QString text;
    QStringList files;  // file number N of a compiler message is files[N]
    QString error;      // empty when every include was found

    // Reads `fileName` from `folder` and resolves its includes. `defines`
    // (whole lines) go right after the file's first line, its #version.
    static ShaderSource load(const QString& folder, const QString& fileName, const QString& defines = {});
};
