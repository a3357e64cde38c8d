#pragma once

#include "platform/Alerts.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <vector>

// Answers alerts from a script: each answer may fill the accessory field.
struct ScriptedAlerts final : AlertPresenter {
    struct Answer {
        int response = AlertResponse::firstButton;
        std::optional<QString> text;  // typed into the accessory field
        std::function<void()> during;  // runs while the alert is up
    };
    std::vector<Answer> answers;
    std::vector<Alert> shown;
    int present(const Alert& alert) override {
        shown.push_back(alert);
        Answer answer = answers.empty() ? Answer{AlertResponse::dismissed, {}, {}} : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        auto* field = qobject_cast<QLineEdit*>(alert.accessory);
        if (answer.text && field)
            field->setText(*answer.text);
        if (answer.during)
            answer.during();
        return answer.response;
    }
};
