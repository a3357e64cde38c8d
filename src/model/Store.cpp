// Store members: the set rules and each member's follow-up.
#include "model/Store.h"

#include "platform/Defaults.h"

namespace {

// Stores the value and tells whether it differs from what was there.
template <typename T>
bool assign(T& member, const T& value) {
    // Taken before the write, since afterwards the two would compare equal and no setter would
    // emit.
    const bool changed = !(member == value);
    member = value;
    return changed;
}

// The follow-up of the handle and shuffle settings: write, then tell the shell.
void writeSetting(Defaults& defaults, const std::function<void()>& onChange, const QString& key,
                  const DefaultsValue& value) {
    // Written first, so the callback runs when defaults already has the new value.
    defaults.set(key, value);
    if (onChange)
        onChange();
}

}  // namespace

Store& Store::shared() {
    // Kept for the life of the process, never destroyed.
    static Store* store = new Store(Defaults::standard());
    return *store;
}

// Keeps a reference to the defaults, which must outlive the store. Loading happens during
// construction, before anyone can connect to the signals.
Store::Store(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults) { load(); }

Store::~Store() {
    // The delayed save refers to this store.
    if (saveWork_)
        saveWork_->cancel();
}

// Replaces the look alone; history_, previous_ and transitionStart_ stay as they were.
void Store::setLook(const Look& look) {
    if (assign(look_, look))
        Q_EMIT lookChanged();
    scheduleSave();
}

void Store::setHistory(const std::vector<Look>& history) {
    if (assign(history_, history))
        Q_EMIT historyChanged();
}

void Store::setDesktop(const std::optional<Look>& desktop) {
    if (assign(desktop_, desktop))
        Q_EMIT desktopChanged();
}

void Store::setDesktopHistory(const std::vector<Look>& history) {
    if (assign(desktopHistory_, history))
        Q_EMIT desktopHistoryChanged();
    saveDesktopHistory();
}

void Store::setMotion(bool motion) {
    if (assign(motion_, motion))
        Q_EMIT motionChanged();
    // Goes straight to defaults_ instead of through writeSetting, so onChange does not run for
    // this setting.
    defaults_.set(QStringLiteral("motion"), motion_);
}

void Store::setAppliedMotion(bool motion) {
    if (assign(appliedMotion_, motion))
        Q_EMIT appliedMotionChanged();
}

void Store::setDraftStops(const std::optional<std::vector<Rgb>>& stops) {
    // Read before the assignment, which would hide the change from no draft to a draft. Going from
    // none to a draft gives true; replacing one draft with another gives false, so the colours
    // remembered from the start of the edit survive later sets.
    const bool editStarts = !draftStops_ && stops;
    if (assign(draftStops_, stops))
        Q_EMIT draftStopsChanged();
    // Runs after draftStopsChanged, so a directly connected slot of that signal still sees the
    // earlier stopsBeforeEdit_. Clearing the draft does not clear the remembered colours.
    if (editStarts)
        setStopsBeforeEdit(look_.custom);
}

// Works only during an edit: without a draft, change is not called and nothing is emitted.
void Store::editDraftStops(const std::function<void(std::vector<Rgb>&)>& change) {
    if (!draftStops_)
        return;
    change(*draftStops_);
    Q_EMIT draftStopsChanged();
}

void Store::setDraftStopsIndex(const std::optional<int>& index) {
    if (assign(draftStopsIndex_, index))
        Q_EMIT draftStopsIndexChanged();
}

void Store::setStopsBeforeEdit(const std::optional<std::vector<Rgb>>& stops) {
    if (assign(stopsBeforeEdit_, stops))
        Q_EMIT stopsBeforeEditChanged();
}

void Store::setCustomPalettes(const std::vector<std::vector<Rgb>>& palettes) {
    if (assign(customPalettes_, palettes))
        Q_EMIT customPalettesChanged();
    saveCustomPalettes();
}

void Store::editCustomPalettes(const std::function<void(std::vector<std::vector<Rgb>>&)>& change) {
    // Changes the live list in place, with no copy to compare against, so the signal goes out even
    // if the callback altered nothing. Directly connected slots run before the save.
    change(customPalettes_);
    Q_EMIT customPalettesChanged();
    saveCustomPalettes();
}

void Store::setPresets(const std::vector<Preset>& presets) {
    if (assign(presets_, presets))
        Q_EMIT presetsChanged();
    savePresets();
}

void Store::editPresets(const std::function<void(std::vector<Preset>&)>& change) {
    change(presets_);
    Q_EMIT presetsChanged();
    savePresets();
}

void Store::setShuffleMinutes(int64_t minutes) {
    if (assign(shuffleMinutes_, minutes))
        Q_EMIT shuffleMinutesChanged();
    // The order is signal, write, callback; setEdge and setHandleHidden follow the same one.
    writeSetting(defaults_, onChange, QStringLiteral("shuffleMinutes"), shuffleMinutes_);
}

void Store::setEdge(Edge edge) {
    if (assign(edge_, edge))
        Q_EMIT edgeChanged();
    // Stored as the enumerator's number, so changing the values of Edge would change the meaning
    // of settings already saved.
    writeSetting(defaults_, onChange, QStringLiteral("edge"), int64_t(edge_));
}

void Store::setHandleHidden(bool hidden) {
    if (assign(handleHidden_, hidden))
        Q_EMIT handleHiddenChanged();
    writeSetting(defaults_, onChange, QStringLiteral("handleHidden"), handleHidden_);
}
