#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class EdgeService;
class LoginItemService;
class PresetsMenu;
class QAction;
class QActionGroup;
class QMenu;
class Store;

// The tray item's menu. Its items are made once and refreshed in place when
// it is about to open and whenever the store or the edge panel changes.
class StatusMenu final : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    StatusMenu(Store& store, Handlers handlers, QObject* parent = nullptr);
    ~StatusMenu() override;

    QMenu* menu() const { return menu_; }
    PresetsMenu* presets() const { return presets_; }
    void refresh();

private:
    QAction* addAction(QMenu* menu, const QString& title, const QString& key, std::function<void()> run);
    // A check item; with a group, one of exclusive choices (a radio item).
    QAction* addChoice(QMenu* menu, const QString& title, std::function<void()> run, QActionGroup* group = nullptr);
    QActionGroup* exclusiveGroup();

    Store& store_;
    Handlers handlers_;
    QMenu* menu_;
    PresetsMenu* presets_ = nullptr;

    QAction* editor_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* still_ = nullptr;
    QAction* animated_ = nullptr;
    struct Interval {
        QAction* action;
        int64_t minutes;
    };
    std::vector<Interval> intervals_;
    QAction* left_ = nullptr;
    QAction* right_ = nullptr;
    QAction* hidden_ = nullptr;
    QAction* login_ = nullptr;
    // The login state the menu showed: the item turns it the other way.
    bool loginShown_ = false;
};
