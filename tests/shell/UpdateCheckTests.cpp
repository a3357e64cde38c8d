/*
 * Feeds hand-built results to UpdateCheck::present and checks the alerts it raises and the links
 * it opens. The harness's alerts take scripted answers and keep what was shown, while a
 * LinkRecorder set as Qt's URL handler catches a page before it reaches a browser. That handler
 * holds for the whole process, so a test that sets one also unsets it.
 */
#include "ShellFakes.h"

#include "shell/UpdateCheck.h"

#include <QDesktopServices>

#include <gtest/gtest.h>

namespace {

UpdateCheckResult newer(const char* page) {
    UpdateCheckResult result;
    result.kind = UpdateCheckResult::Kind::newer;
    result.latestVersion = QStringLiteral("0.9.0");
    result.page = QUrl(QString::fromLatin1(page));
    return result;
}

TEST(UpdateCheck, ANewerVersionOffersItsPageOnTheFirstButton) {
    ShellHarness h;
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    // Answers are used up in order: the first offer gets Not Now, the second Open Download Page.
    h.alerts.answers = {{AlertResponse::secondButton, {}, {}}, {AlertResponse::firstButton, {}, {}}};
    UpdateCheck::present(newer("https://example.org/get"), QStringLiteral("0.1.0"));
    EXPECT_TRUE(recorder.opened.isEmpty()) << "Not Now opens nothing";
    UpdateCheck::present(newer("https://example.org/get"), QStringLiteral("0.1.0"));
    // Unset before the ASSERT below, which would leave the test early and keep the handler
    // installed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/get"))});
    ASSERT_EQ(h.alerts.shown.size(), 2u);
    EXPECT_EQ(h.alerts.shown[0].message, QStringLiteral("Tobrenvalt 0.9.0 is available"));
    EXPECT_TRUE(h.alerts.shown[0].informative.contains(QStringLiteral("0.1.0")));
    EXPECT_EQ(h.alerts.shown[0].buttons,
              (QStringList{QStringLiteral("Open Download Page"), QStringLiteral("Not Now")}));
}

TEST(UpdateCheck, UpToDateAndFailuresSayWhatHappened) {
    ShellHarness h;
    UpdateCheckResult same;
    same.kind = UpdateCheckResult::Kind::upToDate;
    same.latestVersion = QStringLiteral("0.1.0");
    UpdateCheck::present(same, QStringLiteral("0.1.0"));
    // Only the error is filled in; kind keeps its default, which must lead to the failure alert.
    UpdateCheckResult failed;
    failed.error = QStringLiteral("The update server could not be reached: refused");
    UpdateCheck::present(failed, QStringLiteral("0.1.0"));
    ASSERT_EQ(h.alerts.shown.size(), 2u);
    EXPECT_EQ(h.alerts.shown[0].message, QStringLiteral("Tobrenvalt is up to date"));
    EXPECT_TRUE(h.alerts.shown[0].buttons.isEmpty());
    EXPECT_EQ(h.alerts.shown[1].message, QStringLiteral("Could not check for updates"));
    EXPECT_EQ(h.alerts.shown[1].informative, failed.error);
}

TEST(UpdateCheck, APlainHttpPageIsNeverOpened) {
    ShellHarness h;
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    // The accepting button is scripted, so an empty recorder cannot come from a declined offer.
    h.alerts.answers = {{AlertResponse::firstButton, {}, {}}};
    UpdateCheck::present(newer("http://example.org/get"), QStringLiteral("0.1.0"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_TRUE(recorder.opened.isEmpty());
}

}  // namespace
