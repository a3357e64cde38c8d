#pragma once

// The real program (TOBRENVALT_PROGRAM) in folders of its own: settings,
// data, cache and the runtime folder where the instance lock lives.

#include "support/ProgramFolders.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

class ProgramRun : public ::testing::Test, protected ProgramFolders {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(folder("runtime")).exists()); }

    // `extra` adds to or replaces the program's environment.
    std::unique_ptr<QProcess> start(const std::vector<std::pair<QString, QString>>& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = ProgramFolders::environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
