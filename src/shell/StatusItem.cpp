#include "shell/StatusItem.h"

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
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Trays appear late (a panel that starts after us, a restarted shell); a slow
// poll finds XEmbed trays, the watcher below finds StatusNotifier hosts.
constexpr int trayPollMs = 5000;

// GNOME's top bar is dark whatever the application palette says.
QColor panelTextColour() {
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
    if (desktop.contains("gnome") || desktop.contains("unity"))
        return Qt::white;
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

}  // namespace

StatusItem::StatusItem(QMenu* menu, QObject* parent)
    : QObject(parent), menu_(menu), tray_(new QSystemTrayIcon(this)), poll_(new QTimer(this)) {
    tray_->setToolTip(QStringLiteral("Tobrenvalt"));
    tray_->setContextMenu(menu_);
    updateIcon();

    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        // One turn later, so the click that opened it has been handled.
        const QPoint at = QCursor::pos();
        QPointer<QMenu> menu = menu_;
        Scheduler::shared().after(0, [menu, at] {
            if (menu && !menu->isVisible())
                menu->popup(at);
        });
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
    Q_EMIT shown();
}

void StatusItem::updateIcon() { tray_->setIcon(makeStatusIcon(panelTextColour())); }
