// Reduce Motion from the desktop's settings.
#include "platform/MotionPreference.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {
// Opening for writing empties the file, so a test can call this repeatedly on one path. A failed
// ASSERT leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Puts a stand-in `gsettings` first on PATH for the test's lifetime.
class FakeGsettings {
public:
    // The old PATH is saved before the body changes it, and stays at the end of the new one so
    // that scripts still find dirname and sleep.
    explicit FakeGsettings(const QByteArray& script) : oldPath_(qgetenv("PATH")) {
        writeFile(dir_.filePath(QStringLiteral("gsettings")), "#!/bin/sh\n" + script, true);
        qputenv("PATH", dir_.path().toUtf8() + ":" + oldPath_);
    }
    // PATH belongs to the whole process, so a later test would otherwise look for gsettings in a
    // deleted folder.
    ~FakeGsettings() { qputenv("PATH", oldPath_); }
    // Also reaches files that the script writes next to itself.
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

class MotionPreferenceTest : public ::testing::Test {
protected:
    // The file does not exist until a test writes it, so the KDE settings of whoever runs the
    // tests play no part.
    void SetUp() override { MotionPreference::setKdeGlobalsPath(config.filePath(QStringLiteral("kdeglobals"))); }
    // Both settings are static and would carry over into the next test.
    void TearDown() override {
        MotionPreference::setKdeGlobalsPath({});
        MotionPreference::setOverride(std::nullopt);
    }
    QTemporaryDir config;
};
}  // namespace

// The meaning is turned round: GNOME reports whether animations are enabled, so "false" means
// reduce. Other text gives no answer, which is not the same as false.
TEST(MotionPreferenceParsing, GnomeOutput) {
    EXPECT_EQ(MotionPreference::reduceFromGnome(QStringLiteral("false\n")), true);
    EXPECT_EQ(MotionPreference::reduceFromGnome(QStringLiteral("true\n")), false);
    EXPECT_EQ(MotionPreference::reduceFromGnome(QStringLiteral("No such schema\n")), std::nullopt);
    EXPECT_EQ(MotionPreference::reduceFromGnome(QString()), std::nullopt);
}

TEST_F(MotionPreferenceTest, KdeAnimationFactorZeroReduces) {
    const QString path = config.filePath(QStringLiteral("kdeglobals"));
    EXPECT_EQ(MotionPreference::reduceFromKdeGlobals(path), std::nullopt);
    // Only a factor of zero reduces; 0.5 gives false. The key counts only in the [KDE] group, and
    // without it there is no answer.
    const std::pair<QByteArray, std::optional<bool>> cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", true},
        {"[General]\nName=x\n[KDE]\nAnimationDurationFactor=0.5\nLookAndFeelPackage=org.kde.breeze\n", false},
        {"[KDE]\nSingleClick=false\n", std::nullopt},
        {"[Other]\nAnimationDurationFactor=0\n", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        writeFile(path, text);
        EXPECT_EQ(MotionPreference::reduceFromKdeGlobals(path), expected) << text.constData();
    }
}

TEST_F(MotionPreferenceTest, GnomeIsAskedWithAnArgumentList) {
    // The script ends each argument with a bar, so three bars in the right places show three
    // separate arguments.
    const FakeGsettings fake(R"(printf '%s|' "$@" > "$(dirname "$0")/args"; echo false)");
    EXPECT_TRUE(MotionPreference::readNow());
    QFile args(fake.file(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "get|org.gnome.desktop.interface|enable-animations|");
}

TEST_F(MotionPreferenceTest, FailingOrSlowGsettingsMeansOff) {
    {
        // The output alone would mean reduce, so a false result shows that the exit code counts.
        const FakeGsettings failing("echo false; exit 1");
        EXPECT_FALSE(MotionPreference::readNow());
    }
    {
        // This too would mean reduce if waited for; the result is false only if reading gives up
        // within the five seconds.
        const FakeGsettings slow("sleep 5; echo false");
        EXPECT_FALSE(MotionPreference::readNow());
    }
}

TEST_F(MotionPreferenceTest, KdeSettingCountsWhenGnomeSaysNothing) {
    writeFile(config.filePath(QStringLiteral("kdeglobals")), "[KDE]\nAnimationDurationFactor=0\n");
    // GNOME's "true" means animations are on, yet the zero factor in kdeglobals still turns the
    // result to reduce.
    const FakeGsettings animations("echo true");
    EXPECT_TRUE(MotionPreference::readNow());
}

TEST_F(MotionPreferenceTest, OverrideWins) {
    // The desktop asks for reduced motion here, so an override of false has something to beat, and
    // clearing the override brings true back.
    const FakeGsettings animations("echo false");
    MotionPreference::setOverride(false);
    EXPECT_FALSE(MotionPreference::reduceMotion());
    MotionPreference::setOverride(true);
    EXPECT_TRUE(MotionPreference::reduceMotion());
    MotionPreference::setOverride(std::nullopt);
    EXPECT_TRUE(MotionPreference::reduceMotion());
}
