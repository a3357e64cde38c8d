#pragma once

#include "model/Look.h"
#include "ui/Binding.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class Store;

// What the Color tab and its palette editor do to the store, and the one
// piece of state they keep themselves: the selected colour stop, 0 when made
// (each opening of the editor) and whenever an edit starts.
//
// Choosing a swatch commits a new working look (an undo step, a blend). A
// palette edit lives in the store's draft; every change to it is shown at
// once as the working look's custom colours through Store::setLook (no undo
// step, the debounced save). Main thread only.
class ColorActions final : public QObject {
    Q_OBJECT
public:
    // The colours a new palette starts with.
    static const std::vector<Rgb>& newPaletteColours();
    // The name of the user's palette at `index`: "Mine 1" for the first.
    static QString mineName(int index);
    // Up to this many colours "Add a colour" is offered; from
    // `removableCount` on, "Remove the last colour".
    static constexpr int maximumStops = 5;
    static constexpr int removableCount = 3;

    explicit ColorActions(Store& store, QObject* parent = nullptr);

    Store& store() const { return store_; }

    // --- the swatches -------------------------------------------------------
    void selectBuiltinPalette(int row);
    void selectCustomPalette(int index);
    void editCustomPalette(int index);
    void newPalette();
    // Asks on the next event-loop turn whether to delete the user's palette
    // at `index` (confirmDeletion).
    void deleteCustomPalette(int index);
    // Asks now, modally; on "Delete" removes the palette when `index` still
    // names the palette that was asked about, and closes any palette edit.
    static void confirmDeletion(Store& store, int index);

    // --- the palette editor -------------------------------------------------
    int stop() const { return stop_; }
    // The colours the editor shows: the draft, or the last draft shown once
    // it has been cleared.
    const std::vector<Rgb>& stops() const;
    // The index of `stops()` the colour field edits.
    int selectedStopIndex() const;
    void selectStop(int index);
    void addStop();
    void removeStop();
    // The colour of the selected stop; writing it changes the draft.
    Binding<Rgb> selectedStopColor();
    // Replaces the draft with a photo's colours chosen in an open panel.
    void coloursFromPhoto();
    void cancelPaletteEdit();
    void savePalette();
    // Shows the draft as the working look's custom colours.
    static void previewDraft(Store& store);

Q_SIGNALS:
    void stopChanged();

private:
    void setStop(int stop);

    Store& store_;
    int stop_ = 0;
    std::vector<Rgb> shownStops_;
};
