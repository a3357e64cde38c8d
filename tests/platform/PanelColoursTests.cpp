/*
 * Feeds three readers of a desktop's light or dark preference with sample input and compares the
 * Scheme that comes back. Two take the value itself, a number or a line of text; the KDE one takes
 * a path, so small settings files are written to a temporary folder first. Input that states no
 * preference has to come out as unknown rather than as a guess.
 */
#include "platform/PanelColours.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using PanelColours::Scheme;

// The three places a desktop keeps its light or dark preference, as they
// really read.
TEST(PanelColours, ReadTheDesktopsPreference) {
    EXPECT_EQ(PanelColours::fromAppearanceSetting(0), Scheme::unknown);
    EXPECT_EQ(PanelColours::fromAppearanceSetting(1), Scheme::dark);
    EXPECT_EQ(PanelColours::fromAppearanceSetting(2), Scheme::light);
    EXPECT_EQ(PanelColours::fromAppearanceSetting(7), Scheme::unknown);

    // The text keeps its inner quotes and trailing newline, so the reader has to cope with both.
    EXPECT_EQ(PanelColours::fromGnomeColorScheme(QStringLiteral("'prefer-dark'\n")), Scheme::dark);
    EXPECT_EQ(PanelColours::fromGnomeColorScheme(QStringLiteral("'prefer-light'\n")), Scheme::light);
    EXPECT_EQ(PanelColours::fromGnomeColorScheme(QStringLiteral("'default'\n")), Scheme::unknown);
    EXPECT_EQ(PanelColours::fromGnomeColorScheme(QStringLiteral("No such key \"color-scheme\"\n")), Scheme::unknown);

    QTemporaryDir folder;
    struct Case {
        const char* file;
        Scheme expected;
    };
    // A window background is judged by its brightness: 35,38,41 is near black, so dark, and
    // 239,240,241 near white, so light. Without one, the colour scheme's name decides.
    const Case cases[] = {
        {"[Colors:Window]\nBackgroundNormal=35,38,41\n", Scheme::dark},
        {"[Colors:Window]\nBackgroundNormal=239,240,241\n", Scheme::light},
        {"[General]\nColorScheme=BreezeDark\n", Scheme::dark},
        {"[General]\nColorScheme=Breeze\n", Scheme::light},
        {"[KDE]\nAnimationDurationFactor=0.5\n", Scheme::unknown},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file of its own for each case: settings files are cached per path.
        const QString path = folder.filePath(QStringLiteral("kdeglobals-%1").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        // Closing flushes the text to disk before the reader opens the same path.
        file.close();
        EXPECT_EQ(PanelColours::fromKdeGlobals(path), c.expected) << c.file;
    }
    EXPECT_EQ(PanelColours::fromKdeGlobals(folder.filePath(QStringLiteral("missing"))), Scheme::unknown);
}
