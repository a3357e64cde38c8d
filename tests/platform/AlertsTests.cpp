#include "platform/Alerts.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// Runs `act` on the alert once it is up, from inside its modal loop.
int presentAndAct(const Alert& alert, std::function<void(QMessageBox&)> act) {
    const auto acted = whenModalIsUp(std::move(act));
    MessageBoxPresenter presenter;
    const int response = presenter.present(alert);
    EXPECT_TRUE(*acted);
    return response;
}

QAbstractButton* button(QMessageBox& box, const QString& title) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == title)
            return b;
    return nullptr;
}

Alert twoButtons() {
    Alert alert;
    alert.message = QStringLiteral("Keep it?");
    alert.buttons = {QStringLiteral("Keep"), QStringLiteral("Drop")};
    return alert;
}

TEST(Alerts, ButtonsAnswerFromOneThousandInOrder) {
    Alert alert = twoButtons();
    alert.buttons << QStringLiteral("Later");
    const char* titles[] = {"Keep", "Drop", "Later"};
    for (int i = 0; i < 3; ++i) {
        const int response = presentAndAct(alert, [&](QMessageBox& box) {
            ASSERT_NE(button(box, QString::fromLatin1(titles[i])), nullptr);
            button(box, QString::fromLatin1(titles[i]))->click();
        });
        EXPECT_EQ(response, AlertResponse::firstButton + i) << titles[i];
    }
}

TEST(Alerts, ReturnChoosesTheFirstButton) {
    const int response = presentAndAct(twoButtons(), [](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(response, AlertResponse::firstButton);
}

TEST(Alerts, EscapeAndCloseNeverAnswerTheFirstButton) {
    Alert single;
    single.message = QStringLiteral("Done");
    for (const Alert& alert : {twoButtons(), single}) {
        EXPECT_EQ(presentAndAct(alert, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
                  AlertResponse::dismissed);
        EXPECT_EQ(presentAndAct(alert, [](QMessageBox& box) { box.close(); }), AlertResponse::dismissed);
    }
}

TEST(Alerts, OneOkButtonWhenNoneIsGiven) {
    Alert alert;
    alert.message = QStringLiteral("Done");
    QStringList titles;
    presentAndAct(alert, [&](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->isVisible())
                titles << b->text();
        box.close();
    });
    EXPECT_EQ(titles, QStringList{QStringLiteral("OK")});
}

TEST(Alerts, TheAccessoryIsShownFocusedAndGivenBack) {
    QLineEdit field(QStringLiteral("Name"));
    Alert alert = twoButtons();
    alert.accessory = &field;
    alert.initialFocus = &field;
    bool shownInside = false, focused = false;
    const int response = presentAndAct(alert, [&](QMessageBox& box) {
        shownInside = field.window() == &box && field.isVisible();
        QCoreApplication::processEvents();
        focused = box.focusWidget() == &field;
        QTest::keyClicks(&field, QStringLiteral(" typed"));
        button(box, QStringLiteral("Keep"))->click();
    });
    EXPECT_TRUE(shownInside);
    EXPECT_TRUE(focused);
    EXPECT_EQ(response, AlertResponse::firstButton);
    EXPECT_EQ(field.parent(), nullptr);
    EXPECT_FALSE(field.isVisible());
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("typed"))) << field.text().toStdString();
}

TEST(Alerts, TheAlertStaysOnTopOnEveryWorkspace) {
    std::optional<uint32_t> desktop;
    bool onTop = false;
    presentAndAct(twoButtons(), [&](QMessageBox& box) {
        onTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            const char* name = "_NET_WM_DESKTOP";
            auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
            auto* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, xcb_window_t(box.windowHandle()->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr);
            if (reply && xcb_get_property_value_length(reply) == 4)
                desktop = *static_cast<uint32_t*>(xcb_get_property_value(reply));
            free(reply);
            free(atom);
            xcb_disconnect(c);
        }
        box.close();
    });
    EXPECT_TRUE(onTop);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ASSERT_TRUE(desktop.has_value());
        EXPECT_EQ(*desktop, 0xFFFFFFFFu);
    }
}

TEST(Alerts, RunModalAlertGoesThroughTheInstalledPresenter) {
    struct Scripted : AlertPresenter {
        QString seen;
        int present(const Alert& alert) override {
            seen = alert.message;
            return AlertResponse::secondButton;
        }
    } scripted;
    AlertPresenter::setShared(&scripted);
    EXPECT_EQ(runModalAlert(twoButtons()), AlertResponse::secondButton);
    AlertPresenter::setShared(nullptr);
    EXPECT_EQ(scripted.seen, QStringLiteral("Keep it?"));
    EXPECT_NE(&AlertPresenter::shared(), &scripted);
}

}  // namespace
