#include "shell/StatusItem.h"

#include "platform/Clock.h"
#include "platform/PanelColours.h"
#include "platform/Scheduler.h"
#include "shell/BrandMark.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

namespace {

// Trays appear late (a panel that starts after us, a restarted shell); a slow
// poll finds XEmbed trays, the watcher below finds StatusNotifier hosts.
constexpr int trayPollMs = 5000;


}  // namespace

StatusItem::StatusItem(QMenu* menu, QObject* parent)
    : QObject(parent),
      menu_(menu),
      tray_(new QSystemTrayIcon(this)),
      poll_(new QTimer(this)),
      scheme_(new ColourScheme(this)) {
    tray_->setToolTip(QStringLiteral("Tobrenvalt"));
    connect(scheme_, &ColourScheme::changed, this, &StatusItem::updateIcon);
    tray_->setContextMenu(menu_);
    updateIcon();

    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        Q_EMIT activated();
        if (reason == QSystemTrayIcon::Trigger)
            openMenu();
    });
    // A StatusNotifier host shows the menu itself on a right click.
    connect(menu_, &QMenu::aboutToShow, this, &StatusItem::activated);
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        // Closed by a press (not by choosing an item, which closes on the
        // release): that press may go on to reach the icon.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            menuClosedAt_ = Clock::shared().mediaNow();
        else
            menuClosedAt_.reset();
    });

    poll_->setInterval(trayPollMs);
    poll_->setTimerType(Qt::VeryCoarseTimer);
    connect(poll_, &QTimer::timeout, this, &StatusItem::showWhenTrayAvailable);
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), session,
                                                QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            // The watcher needs a moment to learn of its host.
            QTimer::singleShot(500, this, &StatusItem::showWhenTrayAvailable);
        });
    }
    showWhenTrayAvailable();
}

void StatusItem::openMenu() {
    // A second click on the icon closes the menu. The click that closes it
    // may also reach the icon, just after the menu went.
    if (menu_->isVisible()) {
        menu_->close();
        return;
    }
    if (menuClosedAt_ && Clock::shared().mediaNow() - *menuClosedAt_ < closingClick)
        return;
    const QRect icon = iconGeometry();
    const QPoint pointer = QCursor::pos();
    // One turn later, so the click that opened it has been handled.
    QPointer<QMenu> menu = menu_;
    Scheduler::shared().after(0, [menu, icon, pointer] {
        if (!menu || menu->isVisible())
            return;
        const QScreen* screen = icon.isValid() ? QGuiApplication::screenAt(icon.center()) : nullptr;
        menu->popup(screen ? menuPosition(icon, menu->sizeHint(), screen->geometry()) : pointer);
    });
}

QPoint StatusItem::menuPosition(const QRect& icon, const QSize& size, const QRect& screen) {
    // The edge the tray stands on is the one nearest to the icon.
    const int toTop = icon.top() - screen.top();
    const int toBottom = screen.bottom() - icon.bottom();
    const int toLeft = icon.left() - screen.left();
    const int toRight = screen.right() - icon.right();
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    auto within = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    const int x = within(icon.left(), screen.left(), screen.right() + 1 - size.width());
    const int y = within(icon.top(), screen.top(), screen.bottom() + 1 - size.height());
    if (nearest == toBottom)
        return {x, icon.top() - size.height()};
    if (nearest == toTop)
        return {x, icon.bottom() + 1};
    if (nearest == toLeft)
        return {icon.right() + 1, y};
    return {icon.left() - size.width(), y};
}

QRect StatusItem::iconGeometry() const { return shown_ ? tray_->geometry() : QRect(); }

bool StatusItem::isDrawnByHost() const {
    if (!shown_)
        return false;
    // Qt shows an icon in an XEmbed tray as a window of ours with this name.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("QSystemTrayIconSys"))
            return false;
    return true;
}

void StatusItem::showWhenTrayAvailable() {
    if (shown_)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!poll_->isActive())
            poll_->start();
        return;
    }
    poll_->stop();
    tray_->show();
    shown_ = true;
    // Now the tray is known: its colours, or whether a host draws the icon.
    updateIcon();
    Q_EMIT shown();
}

QColor StatusItem::tint() const {
    // What the panel really is: the colour an XEmbed tray asks its icons to
    // take, else the desktop's light or dark preference.
    if (!isDrawnByHost())
        if (const std::optional<QColor> asked = PanelColours::xembedTrayForeground())
            return *asked;
    switch (scheme_->scheme()) {
    case PanelColours::Scheme::dark: return Qt::white;
    case PanelColours::Scheme::light: return Qt::black;
    case PanelColours::Scheme::unknown: break;
    }
    // GNOME's top bar is dark whatever the application palette says.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
    if (desktop.contains("gnome") || desktop.contains("unity"))
        return Qt::white;
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

void StatusItem::updateIcon() { tray_->setIcon(makeStatusIcon(tint())); }
