#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A modal alert: a message, an optional longer text, buttons in order (the
// first one is the default) and an optional accessory widget below the texts.
struct Alert {
    enum class Style { informational, warning, critical };

    QString message;
    QString informative;
    QStringList buttons;           // empty: one "OK" button
    QWidget* accessory = nullptr;  // not owned; given back unparented after the run
    QWidget* initialFocus = nullptr;
    Style style = Style::informational;
};

// Responses: the first button answers 1000, the second 1001 and so on.
// Escape and the window's close answer `dismissed`, never a button.
namespace AlertResponse {
inline constexpr int firstButton = 1000;
inline constexpr int secondButton = 1001;
inline constexpr int thirdButton = 1002;
inline constexpr int dismissed = 0;
}  // namespace AlertResponse

// Shows an alert modally and answers its response. The real presenter uses
// QMessageBox; tests install a scripted one.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual int present(const Alert& alert) = 0;

    static AlertPresenter& shared();
    // Installs a presenter (not owned); nullptr puts the real one back.
    static void setShared(AlertPresenter* presenter);
};

// The program's one presentation of modal alerts: above other windows, on
// every workspace, the program active while it runs, and the window that was
// active before activated again afterwards.
int runModalAlert(const Alert& alert);

// The QMessageBox presentation.
class MessageBoxPresenter final : public AlertPresenter {
public:
    int present(const Alert& alert) override;
};
