#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running program per user session: a lock file in the runtime folder and
// a local socket beside it. A later launch does not run; it asks the running
// one to reopen and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `runtimeFolder` empty: the user's runtime folder ($XDG_RUNTIME_DIR).
    explicit SingleInstance(QString runtimeFolder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock. True when this process is the one that runs; it then
    // listens for reopen requests. A lock left by a process that is gone
    // (a crash) is taken over.
    bool claim();
    // For a later launch: asks the running process to reopen. True when it
    // answered within the timeout.
    bool requestReopen(int timeoutMs = 3000);

    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    void reopenRequested();

private:
    void answer();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
