/*
 * Keeps one process-wide policy, stored before the signal so that slots read the new value.
 */
#include "platform/AppPresence.h"

AppPresence& AppPresence::shared() {
    static AppPresence presence;
    return presence;
}

void AppPresence::setPolicy(Policy policy) {
    if (policy_ == policy)
        return;
    policy_ = policy;
    Q_EMIT policyChanged(policy);
}
