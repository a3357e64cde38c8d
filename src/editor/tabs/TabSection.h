#pragma once

#include "model/Look.h"

#include <QImage>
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
//
// Missing pictures are rendered in one batch when their shader programs are
// built; those whose programs are not (a pattern drawn for the first time,
// which a software renderer takes a few hundred milliseconds to compile)
// show the placeholder while the programs are built on another thread, and
// come in later batches, looked for every `readinessPoll`. So opening a tab
// never holds the program for a compile.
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
    // Pictures waiting for their programs.
    int picturesPending() const { return int(queue_.size()); }

    // How often pictures waiting for their programs are looked at again.
    static constexpr double readinessPoll = 0.05;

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

    // From refresh(): makes sure the pictures of `looks` get rendered (now,
    // or once their programs are built), unless a knob is being dragged.
    void fetchPictures(const std::vector<Look>& looks);
    // A tile's picture: the cached one, none while it waits for its
    // programs, else rendered now (a render that failed before is tried
    // again).
    QImage pictureFor(const Look& look) const;

    QVBoxLayout* column() const { return column_; }
    // Adds a column of knobs 6 apart, bound to the working look, that hold
    // the pictures while dragged.
    std::vector<Knob*> addKnobs(std::initializer_list<KnobSpec> specs);

private:
    void renderQueued();
    void continueRendering();

    Store& store_;
    QVBoxLayout* column_;
    bool active_ = false;
    int heldBy_ = 0;
    std::vector<Look> queue_;  // thumbnail keys still to render, in order
    bool continuing_ = false;
    bool continuationScheduled_ = false;
};
