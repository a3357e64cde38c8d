#include "model/Look.h"
#include "platform/Defaults.h"
#include "support/ProgramRun.h"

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
using FirstLaunch = ProgramRun;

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
