#pragma once

#include "model/Look.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class Knob;
class Press;
class QPainter;
class QVBoxLayout;
class Store;

// One of the editor's tab sections (Shape, Dither, Presets): its parts in a
// column, built once per opening of the editor and changed in place. While
// it is the shown tab it follows the store (refresh() after every change it
// reads); while hidden it does nothing, and showing it again refreshes it.
// While one of its knobs is being dragged the tiles keep their pictures:
// the drag renders nothing, and the pictures catch up when it ends.
class TabSection : public QWidget {
    Q_OBJECT
public:
    // One knob bound to a float field of the working look.
    struct KnobSpec {
        const char* label;
        float Look::*field;
        float lower;
        float upper;
        float initial;
        std::optional<float> step;
        bool logarithmic = false;
    };

    TabSection(Store& store, int spacing, QWidget* parent);

    Store& store() const { return store_; }
    // Shown as the current tab (refreshes now) or hidden.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // Whether a knob of this section is being dragged.
    bool picturesHeld() const { return heldBy_ > 0; }

    // The full-width 30-point buttons of the Shape and Presets tabs ("Change
    // photo", "Save as preset"): `content` on white 7 % in a rounded
    // rectangle of radius 8, pressable, the whole rectangle taking clicks.
    static constexpr int rowButtonHeight = 30;
    static Press* makeRowButton(std::function<void(QPainter&, const QRectF&)> content, std::function<void()> action,
                                QWidget* parent);

protected:
    // Brings every part in line with the store.
    virtual void refresh() = 0;
    // Calls refresh() now if shown (store signals connect here).
    void refreshIfActive();

    QVBoxLayout* column() const { return column_; }
    // Adds a column of knobs 6 apart, bound to the working look, that hold
    // the pictures while dragged.
    std::vector<Knob*> addKnobs(std::initializer_list<KnobSpec> specs);

private:
    Store& store_;
    QVBoxLayout* column_;
    bool active_ = false;
    int heldBy_ = 0;
};
