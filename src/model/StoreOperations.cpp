// Store operations that move looks between the members. They change members
// only through the setters, so the set rules and saves follow from there.
#include "model/Store.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/RandomSource.h"

namespace {

// Appends and drops the oldest entry when the list then exceeds the cap.
void appendCapped(std::vector<Look>& list, const Look& look) {
    // Entries go on at the back, so the front one is the oldest. A list that was within the cap
    // can exceed it by one at most, which is why a single erase is enough.
    list.push_back(look);
    if (list.size() > size_t(Store::historyCap))
        list.erase(list.begin());
}

std::optional<Look> popLast(std::vector<Look>& list) {
    if (list.empty())
        return std::nullopt;
    // Copied out before pop_back destroys the element.
    Look last = list.back();
    list.pop_back();
    return last;
}

}  // namespace

void Store::appendToHistory(const Look& look) {
    appendCapped(history_, look);
    Q_EMIT historyChanged();
}

void Store::beginTransition(const Look& look) {
    const Look next = look;  // the argument may be one of our own members
    // Must be taken before setLook replaces look_, or the blend would start from the look it ends
    // on.
    previous_ = look_;
    transitionStart_ = Clock::shared().mediaNow();
    setLook(next);
}

void Store::commitLook(const Look& look) {
    if (look == look_)
        return;
    // The argument may point into history_, and appending there can move or erase its elements, so
    // the copy comes first.
    const Look next = look;
    appendToHistory(look_);
    beginTransition(next);
}

// Records a look without changing the current one. A look equal to the current one is skipped, as
// undoing to it would show no change.
void Store::pushHistory(const Look& look) {
    if (look != look_)
        appendToHistory(look);
}

// Goes through beginTransition, not commitLook, so the look being left is not recorded and
// repeated undos keep walking back. With A, B in the history and C current, two undos give B, then
// A.
void Store::undo() {
    const std::optional<Look> last = popLast(history_);
    Q_EMIT historyChanged();
    if (last)
        beginTransition(*last);
}

void Store::applyToDesktop(const std::optional<Look>& look, bool recordHistory, std::optional<bool> motion,
                           bool continueEditorPhase) {
    const Look target = look ? *look : look_;
    if (recordHistory && desktop_ && *desktop_ != target) {
        desktopHistory_.push_back(*desktop_);
        Q_EMIT desktopHistoryChanged();
        saveDesktopHistory();
        if (desktopHistory_.size() > size_t(historyCap)) {
            desktopHistory_.erase(desktopHistory_.begin());
            Q_EMIT desktopHistoryChanged();
            saveDesktopHistory();
        }
    }
    // Without a desktop look yet, the target also serves as the starting look, so the transition
    // has nothing to blend.
    desktopPrevious_ = desktop_ ? *desktop_ : target;
    desktopTransitionStart_ = Clock::shared().mediaNow();
    setDesktop(target);
    setAppliedMotion(motion.value_or(motion_));
    saveData(QStringLiteral("desktop"), target.toJson());
    defaults_.set(QStringLiteral("appliedMotion"), appliedMotion_);
    if (onApply)
        onApply(continueEditorPhase);
}

void Store::newWallpaper() {
    const std::optional<QString> photo =
        desktop_ && desktop_->imagePath ? desktop_->imagePath : look_.imagePath;
    const Look next = Look::random(photo, random_ ? *random_ : RandomSource::system());
    commitLook(next);
    // An existing desktop keeps the motion it was applied with; a first one takes the working
    // setting.
    applyToDesktop(next, true, desktop_ ? appliedMotion_ : motion_, false);
}

void Store::previousWallpaper() {
    const std::optional<Look> restored = popLast(desktopHistory_);
    Q_EMIT desktopHistoryChanged();
    saveDesktopHistory();
    if (!restored)
        return;
    if (look_ != *restored)
        appendToHistory(look_);
    beginTransition(*restored);
    // History is off here: recording the replaced desktop look would make the next call bring it
    // straight back.
    applyToDesktop(*restored, false, appliedMotion_, false);
}

void Store::cancelDraftStops() {
    if (!draftStops_)
        return;
    // Only the custom stops go back; other changes made to the look meanwhile are kept.
    Look restored = look_;
    restored.custom = stopsBeforeEdit_;
    setLook(restored);
    setDraftStops(std::nullopt);
    setDraftStopsIndex(std::nullopt);
}

bool Store::isApplied() const { return desktop_ && *desktop_ == look_ && appliedMotion_ == motion_; }

QSet<QString> Store::referencedImagePaths() const {
    QSet<QString> paths;
    auto add = [&](const Look& look) {
        if (look.imagePath)
            paths.insert(*look.imagePath);
    };
    add(look_);
    if (desktop_)
        add(*desktop_);
    for (const Look& look : history_)
        add(look);
    for (const Look& look : desktopHistory_)
        add(look);
    for (const Preset& preset : presets_)
        add(preset.look);
    return paths;
}
