#include "model/Look.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The real program on a fresh configuration: the first launch opens the
// first-run window; a termination signal while it is open is a quit that
// gives the user's look back and leaves the first run unfinished.
class FirstLaunch : public ::testing::Test {
protected:
    QTemporaryDir root;

    QString folder(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QString defaultsPath() const { return folder("config") + QStringLiteral("/tobrenvalt/defaults.json"); }

    void SetUp() override {
        for (const char* name : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(folder(name)));
        QFile::setPermissions(folder("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<QProcess> start() {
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
        process->setProcessEnvironment(environment);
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

TEST_F(FirstLaunch, OpensTheFirstRunWindowAndAQuitWhileOpenGivesTheLookBack) {
    Look own;
    own.pattern = Pattern::plasma;
    own.palette = 40;
    own.seed = 99;
    {
        Defaults settings(defaultsPath());
        ASSERT_TRUE(settings.set(QStringLiteral("look"), own.toJson().value()));
    }
    auto program = start();
    QByteArray log;
    ASSERT_TRUE(logs(*program, log, "first-run window shown")) << log.toStdString();
    // The slide show makes its first starter look the working look, and the
    // debounced save writes it.
    auto savedLook = [this]() -> std::optional<Look> {
        const std::optional<QByteArray> data = Defaults(defaultsPath()).dataValue(QStringLiteral("look"));
        return data ? Look::fromJson(*data) : std::nullopt;
    };
    for (int i = 0; i < 300 && savedLook() == own; ++i)
        program->waitForFinished(100);
    ASSERT_EQ(savedLook(), Look()) << "the first starter look is the default look";

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(20000));
    log += program->readAllStandardError();
    EXPECT_EQ(program->exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("quit")) << log.toStdString();

    Defaults settings(defaultsPath());
    EXPECT_FALSE(settings.contains(QStringLiteral("onboarded"))) << "the first run is not finished";
    const std::optional<QByteArray> saved = settings.dataValue(QStringLiteral("look"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(Look::fromJson(*saved), own);
    EXPECT_FALSE(settings.contains(QStringLiteral("desktop"))) << "nothing was served";
}

}  // namespace
