#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

class QScreen;
class QSocketNotifier;
struct xcb_connection_t;

// What the desktop tells the program: sleep and wake (logind), a change of
// the current workspace (the root window's _NET_CURRENT_DESKTOP) and changes
// of the screens. Each hook is there only where its service is: without a
// system bus the program simply runs without the sleep hook.
class SystemEvents final : public QObject {
    Q_OBJECT
public:
    explicit SystemEvents(QObject* parent = nullptr);
    ~SystemEvents() override;

    // Starts every hook that the session offers.
    void start();

    bool hasSleepHook() const { return sleepHook_; }
    bool watchesWorkspaces() const { return xcb_ != nullptr; }

Q_SIGNALS:
    // Before the machine sleeps: work done in the connected slots runs while
    // sleep is still held back.
    void willSleep();
    void didWake();
    void activeSpaceChanged();
    // Screens were added, removed or moved: one signal per event-loop turn.
    void screensChanged();
    // A compositing manager started or stopped (the owner of _NET_WM_CM_S0
    // changed), so whether transparency shows has changed.
    void compositorChanged();
    // Windows of the session were mapped or closed (the root's
    // _NET_CLIENT_LIST changed, or a child of the root window was mapped,
    // unmapped or destroyed, which is all there is without a window
    // manager): one signal per batch of X events.
    void windowsChanged();

public Q_SLOTS:
    // logind's PrepareForSleep(start).
    void prepareForSleep(bool start);

private:
    void startSleepHook();
    void takeInhibitor();
    void startWorkspaceWatch();
    void watchCompositorSelection();
    void readWorkspaceEvents();
    void startScreenWatch();
    void watchScreen(QScreen* screen);
    void noteScreensChanged();

    bool sleepHook_ = false;
    QDBusUnixFileDescriptor inhibitor_;
    bool inhibitorPending_ = false;

    xcb_connection_t* xcb_ = nullptr;
    QSocketNotifier* xcbNotifier_ = nullptr;
    quint32 root_ = 0;
    quint32 currentDesktopAtom_ = 0;
    quint32 clientListAtom_ = 0;
    quint32 compositorSelection_ = 0;
    quint8 xfixesFirstEvent_ = 0;  // 0: the selection is not watched
    std::optional<quint32> currentDesktop_;

    bool screensPending_ = false;
};
