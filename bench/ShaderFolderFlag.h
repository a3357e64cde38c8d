#pragma once
// --shader-folder=DIR for the renderer benchmarks: draw with the shaders in DIR
// instead of the built-in ones, to compare two versions with one build.

#include <QByteArray>
#include <QString>

// Takes --shader-folder=DIR out of the arguments; empty when not given.
inline QString takeShaderFolder(int& argc, char** argv) {
    const QByteArray flag = "--shader-folder=";
    QString folder;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (i > 0 && argument.startsWith(flag))
            folder = QString::fromLocal8Bit(argument.mid(flag.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return folder;
}
