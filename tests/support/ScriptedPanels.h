#pragma once

#include "platform/AppPresence.h"
#include "platform/FilePanels.h"

#include <QStringList>

#include <functional>
#include <optional>

// Save and open panels that answer from a script and remember what they were
// asked, and the program's presence while they were open.
class ScriptedPanels final : public FilePanels {
public:
    std::optional<QString> savePNG(const QString& suggestedName) override {
        suggested.push_back(suggestedName);
        policyWhileOpen = AppPresence::shared().policy();
        if (during)
            during();
        return answer;
    }
    std::optional<QString> openImage() override {
        ++opened;
        policyWhileOpen = AppPresence::shared().policy();
        if (during)
            during();
        return answer;
    }
    std::optional<QString> answer;
    std::function<void()> during;  // runs while a panel is open
    QStringList suggested;
    int opened = 0;
    AppPresence::Policy policyWhileOpen = AppPresence::Policy::accessory;
};
