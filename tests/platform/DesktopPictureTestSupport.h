#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace desktop_picture_test {

// File names that would change what runs if they ever reached a shell or a
// script unquoted. Each carries a command that would create `marker` in the
// folder; tests check that no such file ever appears.
struct HostileName {
    const char* label;
    QString name;
};

inline std::vector<HostileName> hostileNames() {
    return {
        {"plain", QStringLiteral("wall-00001700000000000-0.png")},
        {"spaces", QStringLiteral("my  wall paper.png")},
        {"single quote", QStringLiteral("it's'; touch marker; '.png")},
        {"double quote", QStringLiteral("say \"hi\"\"); touch marker; (\".png")},
        {"command substitution", QStringLiteral("$(touch marker).png")},
        {"backticks", QStringLiteral("`touch marker`.png")},
        {"newline", QStringLiteral("line\ntouch marker\n.png")},
        {"backslash", QStringLiteral("back\\slash\\\".png")},
        {"non-ASCII", QStringLiteral(u"Bildschirm ü 壁紙 \u2028 end.png")},
        {"percent and hash", QStringLiteral("100%25 #1 ?x=1&y.png")},
        {"json breakers", QStringLiteral("\"]; desktops()[0].writeConfig(\"Image\", \"x\"); [\".png")},
    };
}

inline const QString marker = QStringLiteral("marker");

// A PNG filled with one colour.
inline QString writeSolid(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
    return path;
}

// A PNG whose left half is `left` and right half `right`.
inline QString writeSplit(const QString& path, QSize size, QColor left, QColor right) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    image.save(path, "PNG");
    return path;
}

// Writes an executable shell script.
inline QString writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// The opening of a stand-in program's shell script: it appends its arguments
// to the file named by $ARGUMENT_LOG, each ended by \037, each call by \036.
inline const QByteArray logArguments = R"SH(#!/bin/sh
for a in "$@"; do printf '%s\037' "$a" >> "$ARGUMENT_LOG"; done
printf '\036' >> "$ARGUMENT_LOG"
)SH";

// Each call in a log written by `logArguments`, as its argument list.
inline std::vector<QStringList> loggedCalls(const QString& log) {
    QFile in(log);
    in.open(QIODevice::ReadOnly);
    std::vector<QStringList> result;
    for (const QString& call : QString::fromUtf8(in.readAll()).split(QChar(0x1e), Qt::SkipEmptyParts)) {
        QStringList arguments = call.split(QChar(0x1f));
        arguments.removeLast();
        result.push_back(arguments);
    }
    return result;
}

inline bool sameColour(QRgb a, QColor b) { return QColor(a).rgb() == b.rgb(); }

}  // namespace desktop_picture_test
