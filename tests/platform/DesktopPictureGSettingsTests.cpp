/*
 * Runs the GSettings backends for GNOME, Cinnamon and MATE against the real gsettings program,
 * with the settings kept in a temporary folder. A test sets pictures through the backend, reads
 * the stored keys back with a separate gsettings call and then asks the backend for its current
 * picture, so writing and reading are checked independently. The last tests cover the two helpers
 * underneath: the parser and quoter for GVariant text, and the runner that starts child processes
 * with a deadline. Tests that need a schema are skipped where it is not installed.
 */
#include "DesktopPictureTestSupport.h"

#include "platform/DesktopPicture.h"
#include "platform/GVariantText.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace desktop_picture_test;

namespace {

// An upper bound, not a wait. A QDeadlineTimer starts to count when it is built, so each call gets
// a new one instead of sharing what an earlier call left over.
constexpr int generousMs = 20000;

// gsettings with its keyfile backend in a temporary config folder: only the
// child processes see it, never the test process itself.
struct KeyfileSession {
    QTemporaryDir dir;
    // Begins with the real environment, so that gsettings and the installed schemas are still
    // found through the usual search paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // Every gsettings run is a process of its own, so a value must reach the disk to be seen by
    // the next run. The keyfile backend stores it below XDG_CONFIG_HOME, which here lies in the
    // temporary folder.
    KeyfileSession() {
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    }
    QString pictures() const { return dir.filePath(QStringLiteral("pictures")); }
    QString wallpapers() const { return dir.filePath(QStringLiteral("Wallpapers")); }

    ProcessResult gsettings(const QStringList& arguments) const {
        return QProcessRunner(environment).run(QStringLiteral("gsettings"), arguments, QDeadlineTimer(generousMs));
    }
    // Listing the keys of a schema that is not installed makes gsettings fail, so the exit result
    // alone answers the question.
    bool hasSchema(const QString& schema) const { return gsettings({QStringLiteral("list-keys"), schema}).succeeded(); }
    // Gives nothing both when gsettings fails and when its output is not one string literal; an
    // empty string is a real value.
    std::optional<QString> stored(const QString& schema, const QString& key) const {
        const ProcessResult result = gsettings({QStringLiteral("get"), schema, key});
        return result.succeeded() ? GVariantText::parseString(result.output) : std::nullopt;
    }
    // Hands over the environment as it is at this moment, so variables must be inserted before the
    // call.
    std::unique_ptr<DesktopPicture> backend(const QString& desktop) const {
        DesktopSession session;
        session.environment = environment;
        session.spannedFolder = wallpapers();
        return DesktopPicture::forDesktop(desktop, session);
    }
    // Counts only names that begin with span-, so other files in the folder do not show up. A
    // folder that does not exist gives an empty list.
    QStringList spannedFiles() const {
        return QDir(wallpapers()).entryList({QStringLiteral("span-*")}, QDir::Files);
    }
};

struct Flavour {
    const char* desktop;
    const char* schema;
    // Every key listed must receive the picture. The first one also serves to imitate a change
    // made by another program.
    std::vector<const char*> pictureKeys;
    bool fileUris;
};

void PrintTo(const Flavour& flavour, std::ostream* out) { *out << flavour.desktop; }

class GSettingsBackend : public testing::TestWithParam<Flavour> {
protected:
    // Skipping here keeps the test body from running. The session is a member, so each test starts
    // with its own empty settings.
    void SetUp() override {
        if (!session.hasSchema(QString::fromLatin1(GetParam().schema)))
            GTEST_SKIP() << "schema " << GetParam().schema << " is not installed";
    }
    QString schema() const { return QString::fromLatin1(GetParam().schema); }
    KeyfileSession session;
};

// Sends each hostile file name through the backend, out to gsettings and back. The stored value
// must decode to exactly the same path, and no part of the name may have run as a command.
TEST_P(GSettingsBackend, HostilePathsRoundTripAndNothingElseRuns) {
    const Flavour& flavour = GetParam();
    const auto backend = session.backend(QString::fromLatin1(flavour.desktop));
    const ScreenInfo screen{QRect(0, 0, 64, 40), 1, QStringLiteral("HDMI-1")};
    for (const HostileName& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        const QString path = writeSolid(QDir(session.pictures()).filePath(hostile.name), {64, 40}, Qt::red);
        // Makes sure the file system accepted the name; otherwise the checks below would say
        // nothing about it.
        ASSERT_TRUE(QFileInfo::exists(path));

        ASSERT_TRUE(backend->set({{0, path}}, {screen}, QDeadlineTimer(generousMs)));
        for (const char* key : flavour.pictureKeys) {
            const std::optional<QString> value = session.stored(schema(), QString::fromLatin1(key));
            ASSERT_TRUE(value) << key;
            if (flavour.fileUris) {
                // A proper URI: percent-encoded ASCII that decodes to the path.
                EXPECT_TRUE(value->startsWith(QLatin1String("file:///"))) << value->toStdString();
                for (const QChar c : *value) EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7f) << key;
                EXPECT_EQ(QUrl(*value).toLocalFile(), path) << key;
            } else {
                EXPECT_EQ(*value, path) << key;
            }
        }
        // One screen is stored as zoom, while several screens sharing an image are stored as
        // spanned.
        EXPECT_EQ(session.stored(schema(), QStringLiteral("picture-options")), QStringLiteral("zoom"));
        EXPECT_EQ(backend->current(0, screen, QDeadlineTimer(generousMs)), path);
        // A command hidden in a name would leave the marker file, either beside the pictures or in
        // the working directory that child processes inherit.
        EXPECT_FALSE(QFileInfo::exists(QDir(session.pictures()).filePath(marker)));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(marker)));
    }
}

TEST_P(GSettingsBackend, SeveralScreensShareOneSpannedImage) {
    const auto backend = session.backend(QString::fromLatin1(GetParam().desktop));
    // A scaled screen and a plain one beside it, lower down.
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 160, 90), 2, QStringLiteral("eDP-1")},
                                          {QRect(320, 40, 200, 100), 1, QStringLiteral("HDMI-1")}};
    const QDir pictures(session.pictures());
    const QString red = writeSolid(pictures.filePath(QStringLiteral("wall-1-0.png")), {320, 180}, Qt::red);
    const QString blue = writeSolid(pictures.filePath(QStringLiteral("wall-1-1.png")), {200, 100}, Qt::blue);
    const QString green = writeSolid(pictures.filePath(QStringLiteral("wall-2-1.png")), {200, 100}, Qt::green);
    // Lies in the same folder as the spanned images, to show that the cleanup removes only the
    // backend's own files.
    writeSolid(QDir(session.wallpapers()).filePath(QStringLiteral("unrelated.png")), {4, 4}, Qt::white);

    ASSERT_TRUE(backend->set({{0, red}, {1, blue}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(session.stored(schema(), QStringLiteral("picture-options")), QStringLiteral("spanned"));
    // The setting now names the spanned image, yet the backend must report the file that each
    // screen's part was made from.
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), red);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(generousMs)), blue);
    ASSERT_EQ(session.spannedFiles().size(), 1);

    // Only screen 1 changes: screen 0 keeps its picture in the new image.
    ASSERT_TRUE(backend->set({{1, green}}, screens, QDeadlineTimer(generousMs)));
    const QStringList spanned = session.spannedFiles();
    ASSERT_EQ(spanned.size(), 1) << "older spanned images are removed";
    EXPECT_TRUE(QFileInfo::exists(QDir(session.wallpapers()).filePath(QStringLiteral("unrelated.png"))));
    const QImage image(QDir(session.wallpapers()).filePath(spanned.front()));
    // Screen 0 covers 160 x 90 at scale 2, so 320 x 180 pixels, and screen 1 begins at x 320 and y
    // 40 with 200 x 100. The width is 320 + 200 = 520, and the height is the larger of 180 and 40
    // + 100 = 140.
    ASSERT_EQ(image.size(), QSize(520, 180));
    EXPECT_TRUE(sameColour(image.pixel(5, 5), Qt::red));
    // The last pixel of screen 0, which is red only if the scale was applied.
    EXPECT_TRUE(sameColour(image.pixel(319, 179), Qt::red));
    EXPECT_TRUE(sameColour(image.pixel(325, 45), Qt::green));
    EXPECT_TRUE(sameColour(image.pixel(325, 20), Qt::black)) << "above the lower screen";
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), red);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(generousMs)), green);

    // A picture chosen elsewhere is reported as it is.
    const QString photo = writeSolid(pictures.filePath(QStringLiteral("photo.png")), {8, 8}, Qt::yellow);
    const QString key = QString::fromLatin1(GetParam().pictureKeys.front());
    const QString value = GetParam().fileUris ? QString::fromUtf8(QUrl::fromLocalFile(photo).toEncoded()) : photo;
    // Bypasses the backend. gsettings parses its argument as GVariant text, so the value has to be
    // quoted first.
    ASSERT_TRUE(session.gsettings({QStringLiteral("set"), schema(), key, GVariantText::quote(value)}).succeeded());
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), photo);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(generousMs)), photo);
}

// Covers both ways to fail: one screen, which needs no image of its own, and two screens, where a
// spanned image must not stay behind once the setting could not be stored.
TEST_P(GSettingsBackend, WithoutGSettingsNothingIsSetAndNoSpannedFileStays) {
    QTemporaryDir emptyPath;
    KeyfileSession broken;
    // PATH names an empty folder, so the search for gsettings finds nothing.
    broken.environment.insert(QStringLiteral("PATH"), emptyPath.path());
    const auto backend = broken.backend(QString::fromLatin1(GetParam().desktop));
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 40, 30), 1, {}}, {QRect(40, 0, 40, 30), 1, {}}};
    const QString red = writeSolid(QDir(broken.pictures()).filePath(QStringLiteral("a.png")), {40, 30}, Qt::red);
    EXPECT_FALSE(backend->set({{0, red}}, {screens[0]}, QDeadlineTimer(generousMs)));
    EXPECT_FALSE(backend->set({{0, red}, {1, red}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_TRUE(broken.spannedFiles().isEmpty());
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Desktops, GSettingsBackend,
                         testing::Values(Flavour{"GNOME", "org.gnome.desktop.background",
                                                 {"picture-uri", "picture-uri-dark"}, true},
                                         Flavour{"X-Cinnamon", "org.cinnamon.desktop.background", {"picture-uri"}, true},
                                         Flavour{"MATE", "org.mate.background", {"picture-filename"}, false}),
                         [](const testing::TestParamInfo<Flavour>& info) {
                             // GoogleTest allows no hyphen in a test name, so X-Cinnamon is
                             // renamed.
                             return std::string(info.param.desktop) == "X-Cinnamon" ? std::string("Cinnamon")
                                                                                    : std::string(info.param.desktop);
                         });

struct Printed {
    const char* text;
    std::optional<QString> value;
};

TEST(GVariantText, ParsesWhatGSettingsPrints) {
    const Printed cases[] = {
        {"'plain'\n", QStringLiteral("plain")},
        {"\"it's\"", QStringLiteral("it's")},
        {"'say \"hi\"'", QStringLiteral("say \"hi\"")},
        {"'a\\\\b'", QStringLiteral("a\\b")},
        {"'line\\nbreak\\t'", QStringLiteral("line\nbreak\t")},
        {"'\\u00e9\\U0001f600'", QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80")},
        {"''", QString()},
        {"'one' 'two'", std::nullopt},
        {"'unterminated", std::nullopt},
        {"plain", std::nullopt},
        {"'bad \\u12'", std::nullopt},
        {"'\\U00110000'", std::nullopt},
    };
    for (const Printed& c : cases) EXPECT_EQ(GVariantText::parseString(c.text), c.value) << c.text;
}

TEST(GVariantText, QuotedTextSurvivesTheRealParser) {
    KeyfileSession session;
    if (!session.hasSchema(QStringLiteral("org.gnome.desktop.background"))) GTEST_SKIP() << "no GNOME schema";
    // The space after \x7f ends the escape; without it the e of end would be read as another hex
    // digit. The last text has a character that takes two UTF-16 units.
    const QString texts[] = {QStringLiteral("'\"\\"), QStringLiteral("\x01\x1f\x7f end"), QStringLiteral(u"😀 \u2028")};
    for (const QString& text : texts) {
        ASSERT_TRUE(session
                        .gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                    QStringLiteral("picture-uri"), GVariantText::quote(text)})
                        .succeeded());
        EXPECT_EQ(session.stored(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri")), text);
    }
}

TEST(ProcessRunner, PassesArgumentsUnchangedWithoutAShell) {
    QTemporaryDir bin;
    // printf repeats its format for every argument and ends each with a NUL. An argument can hold
    // a newline but never a NUL, so the borders between them stay clear.
    writeScript(bin.filePath(QStringLiteral("show-args")), "#!/bin/sh\nprintf '%s\\0' \"$@\"\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
    const QStringList arguments{QStringLiteral("$(touch marker)"), QStringLiteral("a b"), QStringLiteral("'\"`;\n|")};
    const ProcessResult result =
        QProcessRunner(environment).run(QStringLiteral("show-args"), arguments, QDeadlineTimer(generousMs));
    ASSERT_TRUE(result.succeeded());
    QStringList received = QString::fromUtf8(result.output).split(QLatin1Char('\0'));
    // Three arguments end in three NULs, which split into four pieces; the empty last one is no
    // argument.
    received.removeLast();
    EXPECT_EQ(received, arguments);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(marker)));
}

TEST(ProcessRunner, GivesUpAtTheDeadlineAndReportsFailure) {
    QTemporaryDir bin;
    // With exec the sleep replaces the shell, so ending the child ends the sleep too and leaves no
    // grandchild behind.
    writeScript(bin.filePath(QStringLiteral("hang")), "#!/bin/sh\nexec sleep 60\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
    const ProcessResult result = QProcessRunner(environment).run(QStringLiteral("hang"), {}, QDeadlineTimer(200));
    EXPECT_FALSE(result.finished);
    EXPECT_FALSE(result.succeeded());

    // A program that cannot be started is reported like one that ran out of time: finished stays
    // false.
    const ProcessResult missing = QProcessRunner(environment).run(QStringLiteral("no-such-program"), {}, QDeadlineTimer(200));
    EXPECT_FALSE(missing.finished);
}

}  // namespace
