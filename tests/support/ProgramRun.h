#pragma once

// The real program (TOBRENVALT_PROGRAM) in folders of its own: settings,
// data, cache and the runtime folder where the instance lock lives.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

class ProgramRun : public ::testing::Test {
protected:
    QTemporaryDir root;

    QString folder(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QString defaultsPath() const { return folder("config") + QStringLiteral("/tobrenvalt/defaults.json"); }

    void SetUp() override {
        for (const char* name : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(folder(name)));
        QFile::setPermissions(folder("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // `extra` adds to or replaces the program's environment.
    std::unique_ptr<QProcess> start(const std::vector<std::pair<QString, QString>>& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tobrenvalt.*.info=true"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        for (const auto& [name, value] : extra)
            environment.insert(name, value);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(TOBRENVALT_PROGRAM), QStringList{});
        EXPECT_TRUE(process->waitForStarted(20000));
        return process;
    }

    // Waits until the program has written `line` to its log.
    static bool logs(QProcess& process, QByteArray& seen, const QByteArray& line) {
        for (int i = 0; i < 300 && !seen.contains(line); ++i) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardError();
            if (process.state() == QProcess::NotRunning)
                break;
        }
        seen += process.readAllStandardError();
        return seen.contains(line);
    }
};
