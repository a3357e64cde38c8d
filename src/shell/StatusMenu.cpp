/*
 * Builds the tray menu once in the constructor and from then on only rewrites its texts, check
 * marks and enabled states. A click goes through addAction, which runs the item's work and then
 * calls refresh; the store's signals, the edge service's mode change and the menu's aboutToShow
 * lead to the same refresh. The marks are read back from the store and the login service, so what
 * a click toggled by itself does not last. Work that may raise an alert is deferred until the menu
 * has closed.
 */
#include "shell/StatusMenu.h"

#include "model/Store.h"
#include "platform/LoginItem.h"
#include "shell/EdgeService.h"
#include "shell/Links.h"
#include "shell/MenuActions.h"
#include "shell/MenuShortcuts.h"
#include "shell/PresetsMenu.h"
#include "shell/Prompts.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

StatusMenu::StatusMenu(Store& store, Handlers handlers, QObject* parent)
    : QObject(parent), store_(store), handlers_(std::move(handlers)), menu_(new QMenu) {
    QPointer<Store> storeGuard = &store_;
    // Takes a plain function pointer, so only lambdas without captures fit. A choice that carries
    // a value, like the intervals below, has to check the guard itself.
    auto withStore = [storeGuard](void (*work)(Store&)) {
        return [storeGuard, work] {
            if (storeGuard)
                work(*storeGuard);
        };
    };

    editor_ = addAction(menu_, QStringLiteral("Open Editor"), QStringLiteral("E"),
                        [] { MenuActions::toggleEditor(EdgeService::shared()); });
    addAction(menu_, QStringLiteral("New Wallpaper"), QStringLiteral("N"),
              withStore([](Store& s) { s.newWallpaper(); }));
    previous_ = addAction(menu_, QStringLiteral("Previous Wallpaper"), QStringLiteral("P"),
                          withStore([](Store& s) { s.previousWallpaper(); }));
    menu_->addSeparator();
    QActionGroup* motion = exclusiveGroup();
    still_ = addChoice(menu_, QStringLiteral("Still Wallpaper"),
                       withStore([](Store& s) { MenuActions::applyDesktopMotion(s, false); }), motion);
    animated_ = addChoice(menu_, QStringLiteral("Animated Wallpaper"),
                          withStore([](Store& s) { MenuActions::applyDesktopMotion(s, true); }), motion);
    QMenu* presets = menu_->addMenu(QStringLiteral("Presets"));
    presets_ = new PresetsMenu(store_, presets);
    menu_->addSeparator();

    QMenu* bowl = menu_->addMenu(QStringLiteral("Fresh Bowl"));
    QActionGroup* interval = exclusiveGroup();
    // Minutes between changes: a day is 24 * 60 = 1440, and 0 stands for never.
    const std::pair<const char*, int64_t> choices[] = {{"Every Hour", 60}, {"Every Day", 1440}, {"Never", 0}};
    for (const auto& [title, minutes] : choices) {
        // The closure outlives both the loop and the array, so it holds the number by value.
        const int64_t value = minutes;
        QAction* action = addChoice(bowl, QString::fromLatin1(title), [storeGuard, value] {
            if (storeGuard)
                MenuActions::setShuffleMinutes(*storeGuard, value);
        }, interval);
        intervals_.push_back({action, value});
    }

    QMenu* handle = menu_->addMenu(QStringLiteral("Handle Position"));
    QActionGroup* place = exclusiveGroup();
    left_ = addChoice(handle, QStringLiteral("Left"),
                      withStore([](Store& s) { MenuActions::placeHandle(s, Edge::left); }), place);
    right_ = addChoice(handle, QStringLiteral("Right"),
                       withStore([](Store& s) { MenuActions::placeHandle(s, Edge::right); }), place);
    hidden_ = addChoice(handle, QStringLiteral("Hidden"), withStore([](Store& s) { MenuActions::hideHandle(s); }),
                        place);

    login_ = addChoice(menu_, QStringLiteral("Launch at Login"), [this] {
        // Decided at the click from the state last shown, before addAction's refresh reads the
        // login state again. That refresh sets the mark back to the present state, and the one
        // after the deferred switch shows the outcome.
        const bool wanted = !loginShown_;
        // An alert may follow, so the switch runs after the menu has closed.
        QPointer<StatusMenu> self = this;
        // The switch needs nothing from this object and runs even if the menu has gone by then;
        // only the refresh depends on the guard.
        MenuActions::deferred([self, wanted] {
            setLaunchAtLogin(wanted);
            if (self)
                self->refresh();
        });
    });
    menu_->addSeparator();

    addAction(menu_, QStringLiteral("Check for Updates..."), {}, [this] {
        if (handlers_.checkForUpdates)
            MenuActions::deferred(handlers_.checkForUpdates);
    });
    QMenu* maker = menu_->addMenu(QStringLiteral("Made by Venhollis"));
    addAction(maker, QString::fromLatin1(Links::makerSiteName), {},
              [] { openLink(QString::fromLatin1(Links::makerAboutPage)); });
    addAction(maker, QStringLiteral("@Venhollis on X"), {},
              [] { openLink(QString::fromLatin1(Links::makerSocialProfile)); });
    addAction(menu_, QStringLiteral("Quit Tobrenvalt"), QStringLiteral("Q"), [this] {
        if (handlers_.quit)
            handlers_.quit();
    });

    MenuShortcuts::install(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &StatusMenu::refresh);
    // The braced list works only because these signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&Store::desktopChanged, &Store::desktopHistoryChanged, &Store::appliedMotionChanged,
                        &Store::shuffleMinutesChanged, &Store::edgeChanged, &Store::handleHiddenChanged})
        connect(&store_, signal, this, &StatusMenu::refresh);
    // Binds to the edge service that is shared at this moment. If another were installed later,
    // refresh would read its mode but would not be called when that mode changes.
    connect(&EdgeService::shared(), &EdgeService::modeChanged, this, &StatusMenu::refresh);
    refresh();
}

// The menu was made without a parent, so it is deleted here; its submenus, actions and action
// groups are its children and go with it.
StatusMenu::~StatusMenu() {
    // A menu may still be on the stack of its own event loop.
    if (menu_->isVisible())
        menu_->deleteLater();
    else
        delete menu_;
}

// A key of "E" becomes Ctrl+E; an empty key leaves the item without a shortcut.
QAction* StatusMenu::addAction(QMenu* menu, const QString& title, const QString& key, std::function<void()> run) {
    QAction* action = menu->addAction(title);
    if (!key.isEmpty()) {
        // Shown in the menu and answered while it is open (MenuShortcuts),
        // never anywhere else.
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    // The work may destroy this object, so the guard is checked after run() returns. With this
    // object as the connection's context, a menu that outlives it through deleteLater no longer
    // runs any choice.
    QPointer<StatusMenu> self = this;
    connect(action, &QAction::triggered, this, [self, run = std::move(run)] {
        run();
        // A choice that changed nothing still toggled its check mark.
        if (self)
            self->refresh();
    });
    return action;
}

QAction* StatusMenu::addChoice(QMenu* menu, const QString& title, std::function<void()> run, QActionGroup* group) {
    QAction* action = addAction(menu, title, {}, std::move(run));
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    return action;
}

QActionGroup* StatusMenu::exclusiveGroup() {
    // Optional: with no desktop look neither Still nor Animated is on. The
    // states are set from the store on every refresh.
    auto* group = new QActionGroup(menu_);
    // Under this policy a click on the checked item clears it. The refresh that addAction makes
    // after the click sets the mark again from the store.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}

// Setting a text or a check mark does not emit triggered, so a refresh never runs a choice and may
// be repeated freely.
void StatusMenu::refresh() {
    const bool editorOpen = EdgeService::shared().mode() == EdgeService::Mode::open;
    editor_->setText(editorOpen ? QStringLiteral("Close Editor") : QStringLiteral("Open Editor"));
    previous_->setEnabled(!store_.desktopHistory().empty());

    const bool hasDesktop = store_.desktop().has_value();
    still_->setChecked(hasDesktop && !store_.appliedMotion());
    animated_->setChecked(hasDesktop && store_.appliedMotion());

    // A stored value that is not offered, say 30, leaves all the intervals unchecked.
    for (const Interval& interval : intervals_)
        interval.action->setChecked(store_.shuffleMinutes() == interval.minutes);
    // The store's edge does not count while the handle is hidden: with the edge at left and the
    // handle hidden, only Hidden is checked.
    left_->setChecked(!store_.handleHidden() && store_.edge() == Edge::left);
    right_->setChecked(!store_.handleHidden() && store_.edge() == Edge::right);
    hidden_->setChecked(store_.handleHidden());

    // Asked of the service on each refresh, as no signal connected here reports a change of it.
    // The next click on the item asks for the opposite of this value.
    loginShown_ = LoginItemService::shared().isEnabled();
    login_->setChecked(loginShown_);
    presets_->refresh();
}
