/*
 * Keeps a tab's tile pictures and knobs in step with the store, splitting picture work so that
 * waiting for shader programs does not block a refresh. A subclass's refresh() passes its looks to
 * fetchPictures(), which queues the missing thumbnail keys, then asks pictureFor() for each tile.
 * renderQueued() renders the ready keys and leaves the others in queue_ for a timed
 * continueRendering(), which calls refresh() again to show what has arrived. Knob drags count in
 * heldBy_, which stops both paths until it returns to zero.
 */
#include "editor/tabs/TabSection.h"

#include "editor/LookBindings.h"
#include "editor/ThumbnailCache.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Press.h"
#include "model/Store.h"
#include "platform/Scheduler.h"
#include "ui/Shapes.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int knobSpacing = 6;
constexpr qreal rowButtonRadius = 8;

}  // namespace

TabSection::TabSection(Store& store, int spacing, QWidget* parent) : QWidget(parent), store_(store) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(spacing);
}

void TabSection::setActive(bool active) {
    // Repeating the current state stops here, so selecting the shown tab again costs no refresh.
    if (active == active_)
        return;
    active_ = active;
    if (active_)
        refresh();
}

void TabSection::refreshIfActive() {
    if (active_)
        refresh();
}

void TabSection::fetchPictures(const std::vector<Look>& looks) {
    // The refresh() inside continueRendering() also arrives here; continuing_ keeps it from
    // rebuilding the queue that was just worked through.
    if (picturesHeld() || continuing_)
        return;
    const ThumbnailCache& cache = ThumbnailCache::shared();
    queue_.clear();
    for (const Look& look : looks) {
        const Look key = thumbnailKey(look);
        // Looks that share a thumbnail key are queued once, so their picture is not rendered
        // twice.
        if (!cache.contains(key) && std::find(queue_.begin(), queue_.end(), key) == queue_.end())
            queue_.push_back(key);
    }
    renderQueued();
}

void TabSection::renderQueued() {
    ThumbnailCache& cache = ThumbnailCache::shared();
    std::vector<Look> ready;
    std::vector<Look> waiting;
    for (const Look& key : queue_)
        (cache.isReady(key) ? ready : waiting).push_back(key);
    queue_ = std::move(waiting);
    // Ask first, so that the builder is at work while this batch renders.
    cache.prepare(queue_);
    prefetchThumbnails(ready);
    // One timer at a time: a refresh that replaces the queue meanwhile is served by the pending
    // timer, where a second would start a parallel chain of polls.
    if (!queue_.empty() && !continuationScheduled_) {
        continuationScheduled_ = true;
        // The section may be destroyed before the timer fires; the QPointer is then null and the
        // callback does nothing.
        QPointer<TabSection> self(this);
        Scheduler::shared().after(readinessPoll, [self] {
            if (self)
                self->continueRendering();
        });
    }
}

void TabSection::continueRendering() {
    continuationScheduled_ = false;
    // A drag or a hidden tab waits; its next refresh starts over.
    if (!active_ || picturesHeld() || queue_.empty())
        return;
    renderQueued();
    continuing_ = true;
    refresh();
    continuing_ = false;
}

QImage TabSection::pictureFor(const Look& look) const {
    const Look key = thumbnailKey(look);
    // A queued key must not reach cachedThumbnail(), which could render it at once and wait for
    // the compile.
    if (std::find(queue_.begin(), queue_.end(), key) != queue_.end())
        return {};
    return cachedThumbnail(look);
}

std::vector<Knob*> TabSection::addKnobs(std::initializer_list<KnobSpec> specs) {
    auto* knobs = new QVBoxLayout;
    knobs->setContentsMargins(0, 0, 0, 0);
    knobs->setSpacing(knobSpacing);
    std::vector<Knob*> made;
    for (const KnobSpec& spec : specs) {
        auto* knob = new Knob(QString::fromUtf8(spec.label), LookBindings::field(store_, spec.field),
                              {spec.lower, spec.upper}, spec.initial, spec.step, spec.logarithmic, this);
        connect(knob, &Knob::draggingChanged, this, [this](bool dragging) {
            // A count rather than a flag, as drags can overlap: with two knobs held it goes 1, 2,
            // 1, 0, and only the last release refreshes.
            heldBy_ += dragging ? 1 : -1;
            // The pictures the drag held back (not when the drag ended
            // because the editor is going away).
            if (!dragging && heldBy_ == 0 && isVisible())
                refreshIfActive();
        });
        knobs->addWidget(knob);
        made.push_back(knob);
    }
    column_->addLayout(knobs);
    return made;
}

Press* TabSection::makeRowButton(std::function<void(QPainter&, const QRectF&)> content, std::function<void()> action,
                                 QWidget* parent) {
    auto* button = new Press(parent);
    button->setFixedHeight(rowButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setContentPainter([content = std::move(content)](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillRoundedRect(painter, rect, rowButtonRadius, ControlStyle::white(0.07));
        content(painter, rect);
    });
    button->setAction(std::move(action));
    return button;
}
