/*
 * Tests the backends for LXDE and LXQt, which set the picture by running pcmanfm or pcmanfm-qt. A
 * script under the program's name logs its arguments, so a test can compare the exact command line
 * and the number of runs with what the backend reports afterwards. The fixture's environment
 * carries the search path, the log file and the exit code to the script, and a backend gets it
 * when it is built. Changes to it must therefore come before the call to backend().
 */
#include "DesktopPictureTestSupport.h"

#include "platform/DesktopPicture.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace desktop_picture_test;

namespace {

constexpr int generousMs = 20000;

// A stand-in for pcmanfm or pcmanfm-qt: every call's arguments go to the log;
// it exits with FAKE_PCMANFM_EXIT.
const QByteArray fakePcmanfm = logArguments + R"SH(exit "${FAKE_PCMANFM_EXIT:-0}"
)SH";

// One row per desktop: the program that must be run and the mode it must be given for a single
// picture and for a spanned image. For LXQt both modes are stretch, so there only the path tells
// the two cases apart.
struct Flavour {
    const char* desktop;
    const char* program;
    const char* oneScreenMode;
    const char* spannedMode;
};

void PrintTo(const Flavour& flavour, std::ostream* out) { *out << flavour.desktop; }

class PcmanfmBackend : public testing::TestWithParam<Flavour> {
protected:
    void SetUp() override {
        // The folder has to exist before the script can be written into it.
        QDir().mkpath(bin());
        writeScript(QDir(bin()).filePath(QString::fromLatin1(GetParam().program)), fakePcmanfm);
        // The script's folder comes first, so it hides an installed program of the same name,
        // while the system folders still provide the shell tools. The environment was empty
        // before, so nothing from the test machine's own session reaches the backend.
        environment.insert(QStringLiteral("PATH"), bin() + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("ARGUMENT_LOG"), dir.filePath(QStringLiteral("log")));
    }
    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString pictures() const { return dir.filePath(QStringLiteral("pictures")); }
    QString wallpapers() const { return dir.filePath(QStringLiteral("Wallpapers")); }
    QStringList spannedFiles() const { return QDir(wallpapers()).entryList({QStringLiteral("span-*")}, QDir::Files); }

    std::unique_ptr<DesktopPicture> backend() const {
        DesktopSession session;
        session.environment = environment;
        session.spannedFolder = wallpapers();
        return DesktopPicture::forDesktop(QString::fromLatin1(GetParam().desktop), session);
    }
    std::vector<QStringList> calls() const { return loggedCalls(dir.filePath(QStringLiteral("log"))); }
    // The path is joined to its option after the equals sign, so that even a path with spaces is a
    // single argument: /a b.png gives --set-wallpaper=/a b.png.
    static QStringList expected(const QString& path, const char* mode) {
        return {QStringLiteral("--set-wallpaper=") + path, QStringLiteral("--wallpaper-mode=") + QLatin1String(mode)};
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
};

// One screen passes its own file straight to the program, with no spanned image in between.
TEST_P(PcmanfmBackend, OneScreenGetsItsPictureCropped) {
    const auto pcmanfm = backend();
    const ScreenInfo screen{QRect(0, 0, 64, 40), 1, QStringLiteral("HDMI-1")};
    EXPECT_EQ(pcmanfm->current(0, screen, QDeadlineTimer(generousMs)), std::nullopt) << "nothing set yet";

    const QString red = writeSolid(QDir(pictures()).filePath(QStringLiteral("wall-1-0.png")), {64, 40}, Qt::red);
    ASSERT_TRUE(pcmanfm->set({{0, red}}, {screen}, QDeadlineTimer(generousMs)));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], expected(red, GetParam().oneScreenMode));
    EXPECT_EQ(pcmanfm->current(0, screen, QDeadlineTimer(generousMs)), red);
    EXPECT_TRUE(spannedFiles().isEmpty());
}

TEST_P(PcmanfmBackend, SeveralScreensShareOneSpannedImage) {
    const auto pcmanfm = backend();
    // A scaled screen and a plain one beside it, lower down.
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 160, 90), 2, QStringLiteral("eDP-1")},
                                          {QRect(320, 40, 200, 100), 1, QStringLiteral("HDMI-1")}};
    const QDir folder(pictures());
    const QString red = writeSolid(folder.filePath(QStringLiteral("wall-1-0.png")), {320, 180}, Qt::red);
    const QString blue = writeSolid(folder.filePath(QStringLiteral("wall-1-1.png")), {200, 100}, Qt::blue);
    const QString green = writeSolid(folder.filePath(QStringLiteral("wall-2-1.png")), {200, 100}, Qt::green);
    // Must survive the second set below, which removes the spanned image of the first.
    writeSolid(QDir(wallpapers()).filePath(QStringLiteral("unrelated.png")), {4, 4}, Qt::white);

    ASSERT_TRUE(pcmanfm->set({{0, red}, {1, blue}}, screens, QDeadlineTimer(generousMs)));
    ASSERT_EQ(spannedFiles().size(), 1);
    // Noted now, because the next set replaces this file and its name could no longer be looked
    // up.
    const QString first = QDir(wallpapers()).filePath(spannedFiles().front());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], expected(first, GetParam().spannedMode));
    EXPECT_EQ(pcmanfm->current(0, screens[0], QDeadlineTimer(generousMs)), red);
    EXPECT_EQ(pcmanfm->current(1, screens[1], QDeadlineTimer(generousMs)), blue);

    // Only screen 1 changes: screen 0 keeps its picture in the new image.
    ASSERT_TRUE(pcmanfm->set({{1, green}}, screens, QDeadlineTimer(generousMs)));
    const QStringList spanned = spannedFiles();
    ASSERT_EQ(spanned.size(), 1) << "older spanned images are removed";
    const QString second = QDir(wallpapers()).filePath(spanned.front());
    // The new image needs a new name; rewriting the old file in place would fail here.
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(QDir(wallpapers()).filePath(QStringLiteral("unrelated.png"))));
    // Two sets and two calls of current lie behind this point, and the log holds two runs, so
    // current answers without starting the program.
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1], expected(second, GetParam().spannedMode));
    const QImage image(second);
    // Screen 0 takes 160 x 2 = 320 by 90 x 2 = 180 pixels. Screen 1 adds 200 to the width and
    // reaches down to 40 + 100 = 140, so the height stays 180.
    ASSERT_EQ(image.size(), QSize(520, 180));
    EXPECT_TRUE(sameColour(image.pixel(5, 5), Qt::red));
    EXPECT_TRUE(sameColour(image.pixel(319, 179), Qt::red));
    // Five pixels right and down from the corner of screen 1 at 320, 40.
    EXPECT_TRUE(sameColour(image.pixel(325, 45), Qt::green));
    EXPECT_TRUE(sameColour(image.pixel(325, 20), Qt::black)) << "above the lower screen";
    EXPECT_EQ(pcmanfm->current(0, screens[0], QDeadlineTimer(generousMs)), red);
    EXPECT_EQ(pcmanfm->current(1, screens[1], QDeadlineTimer(generousMs)), green);
}

TEST_P(PcmanfmBackend, HostilePathsArriveAsOneArgumentAndUnsafeOnesAreRefused) {
    const auto pcmanfm = backend();
    const ScreenInfo screen{QRect(0, 0, 64, 40), 1, QStringLiteral("HDMI-1")};
    const QString safe = dir.filePath(QStringLiteral("safe.png"));
    // Gives the backend a picture to remember, so that a refused path has something it could
    // wrongly replace. The file is never written: with one screen the path is handed on without a
    // need for the image.
    ASSERT_TRUE(pcmanfm->set({{0, safe}}, {screen}, QDeadlineTimer(generousMs)));

    struct Case {
        const char* label;
        QString path;
        bool refused;
    };
    std::vector<Case> cases;
    // Among the hostile names only those with a newline must be refused; quotes, spaces and the
    // like have to pass unchanged.
    for (const HostileName& hostile : hostileNames())
        cases.push_back({hostile.label, dir.filePath(hostile.name), hostile.name.contains(QLatin1Char('\n'))});
    // Refused as well are a path that is not absolute and paths with other control characters,
    // here a tab and an escape.
    cases.push_back({"relative", QStringLiteral("relative.png"), true});
    cases.push_back({"tab", dir.filePath(QStringLiteral("tab\there.png")), true});
    cases.push_back({"escape", dir.filePath(QStringLiteral("\x1b[2J.png")), true});

    for (const auto& [label, path, refused] : cases) {
        SCOPED_TRACE(label);
        // Taken anew for every case, since each accepted path adds one run and becomes the current
        // picture.
        const size_t before = calls().size();
        const std::optional<QString> previous = pcmanfm->current(0, screen, QDeadlineTimer(generousMs));

        if (refused) {
            EXPECT_FALSE(pcmanfm->set({{0, path}}, {screen}, QDeadlineTimer(generousMs)));
            EXPECT_EQ(calls().size(), before) << "the program is not run";
            // A refusal must leave the remembered picture alone, not clear it.
            EXPECT_EQ(pcmanfm->current(0, screen, QDeadlineTimer(generousMs)), previous);
        } else {
            ASSERT_TRUE(pcmanfm->set({{0, path}}, {screen}, QDeadlineTimer(generousMs)));
            ASSERT_EQ(calls().size(), before + 1);
            EXPECT_EQ(calls().back(), expected(path, GetParam().oneScreenMode));
            EXPECT_EQ(pcmanfm->current(0, screen, QDeadlineTimer(generousMs)), path);
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(marker)));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(marker)));
    }
}

// A picture counts as set only when the program could be started and ended with success. Otherwise
// set returns false, the spanned image is deleted and current knows no picture.
TEST_P(PcmanfmBackend, AFailingOrMissingProgramSetsNothing) {
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 40, 30), 1, {}}, {QRect(40, 0, 40, 30), 1, {}}};
    const QString red = writeSolid(QDir(pictures()).filePath(QStringLiteral("a.png")), {40, 30}, Qt::red);

    environment.insert(QStringLiteral("FAKE_PCMANFM_EXIT"), QStringLiteral("1"));
    // Built after the exit code was inserted, so that its environment includes it.
    const auto failing = backend();
    EXPECT_FALSE(failing->set({{0, red}}, {screens[0]}, QDeadlineTimer(generousMs)));
    EXPECT_FALSE(failing->set({{0, red}, {1, red}}, screens, QDeadlineTimer(generousMs)));
    // The program did run for both sets, so the failure comes from its exit code and not from an
    // earlier check.
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_TRUE(spannedFiles().isEmpty()) << "a refused spanned image is removed";
    EXPECT_EQ(failing->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);

    // This folder is never created, so the program cannot be found. The backend has to be built
    // again to see the new PATH.
    environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("nothing")));
    const auto missing = backend();
    EXPECT_FALSE(missing->set({{0, red}, {1, red}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_TRUE(spannedFiles().isEmpty());
    EXPECT_EQ(missing->current(1, screens[1], QDeadlineTimer(generousMs)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PcmanfmBackend,
                         testing::Values(Flavour{"LXDE", "pcmanfm", "crop", "screen"},
                                         Flavour{"LXQt", "pcmanfm-qt", "stretch", "stretch"}),
                         [](const testing::TestParamInfo<Flavour>& info) { return std::string(info.param.desktop); });

}  // namespace
