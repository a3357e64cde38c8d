#pragma once

#include "model/Look.h"

#include <cstdint>
#include <functional>
#include <optional>

class EdgeService;
class Store;

// What the status menu, the presets menu and the edge panel's quick column
// do. Each acts on the state it is given, as the menu showed it.
namespace MenuActions {

// Opens the editor in the edge panel, installing the handle first; closes
// it when it is open.
void toggleEditor(EdgeService& edge);
// Plays the desktop look (the working look when there is none) still or
// animated.
void applyDesktopMotion(Store& store, bool motion);
void setShuffleMinutes(Store& store, int64_t minutes);
// Shows the handle on `edge`.
void placeHandle(Store& store, Edge edge);
void hideHandle(Store& store);
// Makes the preset the working look (with undo) and puts it on the desktop.
void applyPresetToDesktop(Store& store, const Preset& preset);
// Asks for a name and saves `desktop` with `motion` as a new preset. Nothing
// without a desktop look or when the prompt is cancelled.
void saveDesktopAsPreset(Store& store, const std::optional<Look>& desktop, bool motion);

// Runs `work` one event-loop turn later (after the menu that fired it has
// closed), so a modal dialog never opens inside a menu's own event handling.
void deferred(std::function<void()> work);

}  // namespace MenuActions
