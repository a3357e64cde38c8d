// The real program launched over settings and data that a crash, a kill or a
// hand edit left behind.
#include "model/Look.h"
#include "platform/Defaults.h"
#include "support/ProgramRun.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Leaves JSON that breaks off in the middle of a key, as a write cut short would. A failed open
// ends only this helper, but the test is still marked as failed.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("{\"version\":1,\"values\":{\"mo");
}

// The program onboarded, so that a launch goes straight to the tray.
class HostileLaunch : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        Defaults settings(defaultsPath());
        ASSERT_TRUE(settings.set(QStringLiteral("onboarded"), true));
    }

    // Launches, waits for the launch to finish and quits as a logout would.
    void launchAndQuit(std::unique_ptr<QProcess> program) {
        // Terminating before the launched line could stop the program halfway through its launch,
        // so the log is awaited first. The exit status is checked apart from the code, since a
        // death by signal must not pass as a quit.
        QByteArray log;
        ASSERT_TRUE(logs(*program, log, "launched")) << log.toStdString();
        program->terminate();
        ASSERT_TRUE(program->waitForFinished(30000));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }
};

TEST_F(HostileLaunch, AFifoInPlaceOfTheSettingsIsMovedAsideAndTheLaunchGoesOn) {
    // SetUp has already written this file, and mkfifo fails on a path that exists.
    ASSERT_TRUE(QFile::remove(defaultsPath()));
    // Opening a FIFO for reading normally blocks until a writer comes, so a launch that simply
    // opened its settings would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(defaultsPath()).constData(), 0600), 0);
    launchAndQuit(start());
    const QStringList aside = QDir(QFileInfo(defaultsPath()).absolutePath())
                                  .entryList({QStringLiteral("defaults.json.unreadable-*")}, QDir::System);
    // The listing asks for QDir::System because Qt counts FIFOs as system files and would leave
    // them out of a plain file listing.
    EXPECT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(defaultsPath()).isFile());  // a fresh file took its place
}

TEST_F(HostileLaunch, TemporariesOfKilledWritesAreRemovedAtLaunch) {
    const QString settings = QFileInfo(defaultsPath()).absolutePath();
    const QString wallpapers = folder("data") + QStringLiteral("/Tobrenvalt/Wallpapers");
    ASSERT_TRUE(QDir().mkpath(wallpapers));
    const QStringList stale = {settings + QStringLiteral("/defaults.json.BHAsUJ"),
                               wallpapers + QStringLiteral("/wall-01767268800123-0.png.IQfSTG"),
                               wallpapers + QStringLiteral("/span-01767268800123.png.qWeRtY")};
    // These end in the same kind of suffix as the stale ones, but the names before it are not the
    // program's own, so they must survive.
    const QStringList others = {settings + QStringLiteral("/notes.txt.BHAsUJ"),
                                wallpapers + QStringLiteral("/holiday.png.IQfSTG")};
    for (const QString& path : stale + others) touch(path);

    launchAndQuit(start());
    for (const QString& path : stale) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : others) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(HostileLaunch, ADesktopPhotoThatIsAFifoNeitherHangsNorBlocksTheQuit) {
    // The launch below is forced onto the xcb platform, which cannot start without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    const QString fifo = folder("data") + QStringLiteral("/photo.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        // The block ends the test's own Defaults object before the program starts on the same
        // file.
        Look look;
        look.pattern = Pattern::image;
        look.imagePath = fifo;
        Defaults settings(defaultsPath());
        ASSERT_TRUE(settings.set(QStringLiteral("desktop"), look.toJson().value_or(QByteArray())));
        ASSERT_TRUE(settings.set(QStringLiteral("appliedMotion"), false));
    }
    // A still desktop look: the launch renders its pictures, photo included.
    launchAndQuit(start({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}));
}

}  // namespace
