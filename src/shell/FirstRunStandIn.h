#pragma once

#include "shell/FirstRunService.h"

class Store;

// Stands in for the first-run window until it is built: a first launch gets
// the edge handle and, when nothing is on the desktop yet, the working look
// as its first wallpaper, as closing the window without serving would do.
// It does not write "onboarded", so the real window still shows once it
// exists. Asked again (a reopen), it opens the edge panel.
class FirstRunStandIn final : public FirstRunService {
public:
    explicit FirstRunStandIn(Store& store) : store_(store) {}
    void show() override;

private:
    Store& store_;
};

// Installs the stand-in as the shared first-run service over Store::shared().
void installFirstRunStandIn();
