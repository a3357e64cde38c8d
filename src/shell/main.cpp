// The program's entry: one instance per session, then the tray program.
#include "editor/EditorInstall.h"
#include "onboarding/FirstRun.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/WaylandSession.h"
#include "shell/AppDelegate.h"
#include "shell/EdgeController.h"
#include "shell/WallpaperAdapter.h"

#include <QApplication>

namespace {

// On a Wayland session the program runs on XWayland: desktop-level windows,
// input shapes and the root window need X11. A platform the user chose wins.
void chooseWindowingPlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (isWaylandSession() && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int main(int argc, char** argv) {
    chooseWindowingPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tobrenvalt"));
    QApplication::setApplicationVersion(QStringLiteral(TOBRENVALT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tobrenvalt"));
    QApplication::setQuitOnLastWindowClosed(false);

    // A second launch only asks the running program to reopen: it makes no
    // store, window or file of its own.
    SingleInstance instance;
    if (!instance.claim()) {
        instance.requestReopen();
        return 0;
    }

    installWallpaperService();
    // Makes the edge controller the shell's edge service before the menus
    // connect to it.
    EdgeController::shared();
    installEditor();
    installFirstRun();
    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &delegate, &AppDelegate::terminate);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, &AppDelegate::commitSessionData);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);

    delegate.applicationDidFinishLaunching();
    const int status = QApplication::exec();
    // exit() may come from outside the quit sequence's own signal.
    delegate.applicationWillTerminate();
    return status;
}
