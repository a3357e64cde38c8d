// Runs an XEmbed system tray on the current X display, as a desktop panel
// would, so the program's tray icon can be seen, clicked and photographed:
//   xembed_tray [seconds] [background] [foreground|-] [x,y,w,h] [grab.png]
// background and foreground are #rrggbb; foreground "-" sets no
// _NET_SYSTEM_TRAY_COLORS. The default strip is 120 by 26 at the bottom right
// of the screen. With grab.png, the strip is written there when the time is up.
#include "support/XEmbedTray.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double seconds = args.value(1, QStringLiteral("30")).toDouble();
    XEmbedTray::Options options;
    if (args.size() > 2)
        options.background = QColor(args[2]);
    if (args.size() > 3 && args[3] != QLatin1String("-"))
        options.foreground = QColor(args[3]);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    options.frame = QRect(screen.right() - 119, screen.bottom() - 25, 120, 26);
    if (args.size() > 4) {
        const QStringList parts = args[4].split(QLatin1Char(','));
        if (parts.size() == 4)
            options.frame = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    XEmbedTray tray(QString::fromLocal8Bit(qgetenv("DISPLAY")), options);
    if (!tray.ok()) {
        std::fputs("xembed_tray: cannot connect to the X display\n", stderr);
        return 1;
    }
    std::printf("tray at %d,%d %dx%d\n", options.frame.x(), options.frame.y(), options.frame.width(),
                options.frame.height());
    std::fflush(stdout);
    QThread::msleep(qint64(seconds * 1000));
    if (args.size() > 5 && !tray.grab().save(args[5]))
        std::fprintf(stderr, "xembed_tray: cannot write %s\n", qPrintable(args[5]));
    return 0;
}
