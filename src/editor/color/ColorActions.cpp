#include "editor/color/ColorActions.h"

#include "model/Store.h"
#include "platform/Alerts.h"
#include "platform/Scheduler.h"
#include "render/Wallpaper.h"

#include <algorithm>

const std::vector<Rgb>& ColorActions::newPaletteColours() {
    static const std::vector<Rgb> colours{0x0B0503, 0xE0440E, 0xFFF1C9};
    return colours;
}

QString ColorActions::mineName(int index) { return QStringLiteral("Mine %1").arg(index + 1); }

ColorActions::ColorActions(Store& store, QObject* parent) : QObject(parent), store_(store) {
    if (store_.draftStops())
        shownStops_ = *store_.draftStops();
    // Keeps the last draft shown, for a Save that finds the draft cleared.
    connect(&store_, &Store::draftStopsChanged, this, [this] {
        if (store_.draftStops())
            shownStops_ = *store_.draftStops();
    });
}

void ColorActions::setStop(int stop) {
    if (stop == stop_)
        return;
    stop_ = stop;
    Q_EMIT stopChanged();
}

// --- the swatches -------------------------------------------------------------

void ColorActions::selectBuiltinPalette(int row) {
    Look look = store_.look();
    look.palette = row;
    look.custom = std::nullopt;
    store_.commitLook(look);
}

void ColorActions::selectCustomPalette(int index) {
    const auto& palettes = store_.customPalettes();
    if (index < 0 || index >= int(palettes.size()))
        return;
    Look look = store_.look();
    look.custom = palettes[size_t(index)];
    store_.commitLook(look);
}

void ColorActions::editCustomPalette(int index) {
    const auto& palettes = store_.customPalettes();
    if (index < 0 || index >= int(palettes.size()))
        return;
    setStop(0);
    store_.setDraftStops(palettes[size_t(index)]);
    store_.setDraftStopsIndex(index);
}

void ColorActions::newPalette() {
    setStop(0);
    store_.setDraftStops(newPaletteColours());
    store_.setDraftStopsIndex(std::nullopt);
    previewDraft(store_);
}

void ColorActions::deleteCustomPalette(int index) {
    // The alert runs its own event loop: not from inside the click that asked
    // for it, whose widgets may change meanwhile.
    Scheduler::shared().after(0, [store = QPointer<Store>(&store_), index] {
        if (store)
            confirmDeletion(*store, index);
    });
}

void ColorActions::confirmDeletion(Store& store, int index) {
    const auto& palettes = store.customPalettes();
    if (index < 0 || index >= int(palettes.size()))
        return;
    // What the user is asked about; the list may change while the alert is
    // open (another deletion, a save), so the entry must still be this one.
    const std::vector<Rgb> asked = palettes[size_t(index)];

    Alert alert;
    alert.message = QStringLiteral("Delete \"%1\"?").arg(mineName(index));
    alert.informative = QStringLiteral("Wallpapers already using these colours keep them.");
    alert.buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")};
    alert.style = Alert::Style::warning;
    QPointer<Store> guard(&store);
    if (runModalAlert(alert) != AlertResponse::firstButton || !guard)
        return;

    const auto& now = store.customPalettes();
    if (index >= int(now.size()) || now[size_t(index)] != asked)
        return;
    store.editCustomPalettes([index](std::vector<std::vector<Rgb>>& list) { list.erase(list.begin() + index); });
    store.setDraftStops(std::nullopt);
    store.setDraftStopsIndex(std::nullopt);
}

// --- the palette editor -------------------------------------------------------

const std::vector<Rgb>& ColorActions::stops() const {
    return store_.draftStops() ? *store_.draftStops() : shownStops_;
}

int ColorActions::selectedStopIndex() const {
    const int count = int(stops().size());
    return count == 0 ? 0 : std::clamp(stop_, 0, count - 1);
}

void ColorActions::selectStop(int index) { setStop(index); }

void ColorActions::addStop() {
    const std::vector<Rgb>& shown = stops();
    const Rgb colour = shown.empty() ? 0xFFFFFF : shown.back();
    store_.editDraftStops([colour](std::vector<Rgb>& draft) { draft.push_back(colour); });
    previewDraft(store_);
}

void ColorActions::removeStop() {
    store_.editDraftStops([](std::vector<Rgb>& draft) {
        if (!draft.empty())
            draft.pop_back();
    });
    previewDraft(store_);
}

Binding<Rgb> ColorActions::selectedStopColor() {
    return Binding<Rgb>(
        [this]() -> Rgb {
            const std::vector<Rgb>& shown = stops();
            return shown.empty() ? 0xFFFFFF : shown[size_t(selectedStopIndex())];
        },
        [this](const Rgb& colour) {
            if (stops().empty())
                return;
            const size_t index = size_t(selectedStopIndex());
            store_.editDraftStops([index, colour](std::vector<Rgb>& draft) {
                if (index < draft.size())
                    draft[index] = colour;
            });
            previewDraft(store_);
        });
}

void ColorActions::coloursFromPhoto() {
    Wallpaper::pickPhotoColours([store = QPointer<Store>(&store_)](std::vector<Rgb> colours) {
        // Nothing when the photo gave no palette, or when the edit ended
        // while the panel was open (the tray menu, a deletion): the colours
        // would otherwise start a new edit nobody asked for.
        if (colours.empty() || !store || !store->draftStops())
            return;
        store->setDraftStops(colours);
        previewDraft(*store);
    });
}

void ColorActions::cancelPaletteEdit() { store_.cancelDraftStops(); }

void ColorActions::savePalette() {
    const std::vector<Rgb> colours = stops();
    const std::optional<int> index = store_.draftStopsIndex();
    store_.editCustomPalettes([&](std::vector<std::vector<Rgb>>& palettes) {
        if (index && *index >= 0 && *index < int(palettes.size()))
            palettes[size_t(*index)] = colours;
        else
            palettes.push_back(colours);
    });
    Look look = store_.look();
    look.custom = colours;
    store_.setLook(look);
    store_.setDraftStops(std::nullopt);
    store_.setDraftStopsIndex(std::nullopt);
}

void ColorActions::previewDraft(Store& store) {
    // Only while an edit is open: without a draft there is nothing to show,
    // and the look's own colours must stay.
    if (!store.draftStops())
        return;
    Look look = store.look();
    look.custom = store.draftStops();
    store.setLook(look);
}
