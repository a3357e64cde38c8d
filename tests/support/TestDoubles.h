#pragma once

// Stand-ins for the login item and the browser, shared by the test programs.

#include "platform/LoginItem.h"

#include <QList>
#include <QObject>
#include <QUrl>

// A login item in memory that can be told to fail.
struct FakeLoginItem final : LoginItemService {
    bool enabled = false;
    bool fail = false;
    int enables = 0, disables = 0;
    bool isEnabled() const override { return enabled; }
    bool enable(QString* error) override {
        ++enables;
        if (fail) {
            *error = QStringLiteral("The autostart folder is read-only.");
            return false;
        }
        enabled = true;
        return true;
    }
    bool disable(QString* error) override {
        ++disables;
        if (fail) {
            *error = QStringLiteral("The autostart folder is read-only.");
            return false;
        }
        enabled = false;
        return true;
    }
};

// Receives the addresses QDesktopServices would open.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};
