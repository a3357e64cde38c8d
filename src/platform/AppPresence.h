#pragma once

#include <QObject>

// How the program presents itself: as an accessory it lives in the tray and
// its panels skip the taskbar; it is regular while a window of its own sits in
// the taskbar (the first-run window, a save or open panel).
class AppPresence final : public QObject {
    Q_OBJECT
public:
    enum class Policy { accessory, regular };

    static AppPresence& shared();

    Policy policy() const { return policy_; }
    bool isRegular() const { return policy_ == Policy::regular; }
    // Emits policyChanged only when the policy really changes.
    void setPolicy(Policy policy);

Q_SIGNALS:
    void policyChanged(AppPresence::Policy policy);

private:
    Policy policy_ = Policy::accessory;
};
