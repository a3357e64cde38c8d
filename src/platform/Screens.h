#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// One attached screen: its frame in logical pixels (desktop coordinates), its
// device pixel ratio and its output name.
struct ScreenInfo {
    QRect geometry;
    qreal scale = 1;
    QString name;

    // The frame's size in device pixels, each side truncated.
    QSize pixelSize() const;
};

// The system's screen list, first screen first. Tests install their own list.
class Screens {
public:
    using Provider = std::function<std::vector<ScreenInfo>()>;

    static std::vector<ScreenInfo> list();
    // Installs a provider; an empty one puts the system's list back.
    static void setProvider(Provider provider);
    // The larger side of the largest screen in device pixels, or `fallback`
    // without a screen.
    static int largestPixelSide(int fallback);

    // Installs a fixed list for its lifetime.
    class Override {
    public:
        explicit Override(std::vector<ScreenInfo> screens);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;
    };
};
