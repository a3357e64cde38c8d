/*
 * Shows real alerts and checks the code that comes back for each way of leaving them. A callback
 * is queued first, the presenter then blocks in its modal loop, and the callback inspects the live
 * box and closes it. What it sees is carried out in captured locals and checked after the loop has
 * ended. The last test replaces the shared presenter with a scripted one, so no window is needed
 * there.
 */
#include "platform/Alerts.h"
#include "platform/X11Windows.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QLabel>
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
    // The callback has to be queued before present(), which returns only once the box is closed.
    // So `act` must end the alert itself, by a click, a key or close(). The flag is read
    // afterwards, to catch a response that came without `act` having run.
    const auto acted = whenModalIsUp(std::move(act));
    MessageBoxPresenter presenter;
    const int response = presenter.present(alert);
    EXPECT_TRUE(*acted);
    return response;
}

// Matches the exact button text and gives null when there is no such button; with equal titles the
// first one found wins.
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
    // A click ends the modal loop, so each title needs an alert of its own. For i = 2, "Later"
    // must answer firstButton + 2.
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
        // The key goes to the box and not to a button, so it is the box's default button that
        // answers.
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(response, AlertResponse::firstButton);
}

TEST(Alerts, EscapeAndCloseNeverAnswerTheFirstButton) {
    // An alert with no buttons of its own gets a single one, and QMessageBox takes a lone button
    // as its escape button. Escape must still come back as dismissed here, and not as a press of
    // that button.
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
        // Hidden buttons are left out, so the list holds what a user would see.
        for (QAbstractButton* b : box.buttons())
            if (b->isVisible())
                titles << b->text();
        box.close();
    });
    EXPECT_EQ(titles, QStringList{QStringLiteral("OK")});
}

TEST(Alerts, TheAccessoryIsShownFocusedAndGivenBack) {
    // The field lives on the test's stack and has no parent. The presenter must take it out of the
    // box before the box is destroyed, because Qt deletes child widgets together with their
    // parent.
    QLineEdit field(QStringLiteral("Name"));
    Alert alert = twoButtons();
    alert.accessory = &field;
    alert.initialFocus = &field;
    bool shownInside = false, focused = false;
    const int response = presentAndAct(alert, [&](QMessageBox& box) {
        // Has to be read inside the loop: once the alert is over, the field is neither in the box
        // nor visible.
        shownInside = field.window() == &box && field.isVisible();
        // Lets pending events run first, so that a focus change still in the queue is counted.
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
    // Only the ending is compared, because typing may replace a selected "Name" or be added after
    // it.
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("typed"))) << field.text().toStdString();
}

TEST(Alerts, TheAlertStaysOnTopOnEveryWorkspace) {
    // Stays unset when the property is missing, which keeps that case apart from desktop 0.
    std::optional<uint32_t> desktop;
    bool onTop = false;
    presentAndAct(twoButtons(), [&](QMessageBox& box) {
        onTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // A second connection reads the property as another client would, so the value comes
            // from the X server and not from Qt's own state.
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            const char* name = "_NET_WM_DESKTOP";
            auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
            // Asks for one 32-bit item of type CARDINAL. A missing property still gives a reply,
            // but with length 0, so the length must be 4 before the value is read.
            auto* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, xcb_window_t(box.windowHandle()->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr);
            if (reply && xcb_get_property_value_length(reply) == 4)
                desktop = *static_cast<uint32_t*>(xcb_get_property_value(reply));
            // xcb hands over replies as malloc'd memory that the caller has to free.
            free(reply);
            free(atom);
            xcb_disconnect(c);
        }
        box.close();
    });
    EXPECT_TRUE(onTop);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ASSERT_TRUE(desktop.has_value());
        // In the window manager hints standard this value means all desktops; an ordinary desktop
        // number would tie the alert to one workspace.
        EXPECT_EQ(*desktop, 0xFFFFFFFFu);
    }
}

// An alert is a dialog of a fixed size: the window manager offers neither
// minimise nor maximise, only moving and closing.
TEST(Alerts, TheWindowManagerOffersNoMinimiseOrMaximise) {
    if (!X11Windows::available())
        GTEST_SKIP() << "needs an X server";
    std::optional<X11Windows::WindowInfo> info;
    presentAndAct(twoButtons(), [&](QMessageBox& box) {
        // Inspected while the box is up, because its native window is needed for the hints.
        info = X11Windows::inspect(box.windowHandle());
        box.close();
    });
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))) << info->types.join(' ').toStdString();
    ASSERT_TRUE(info->motifFunctions) << "without function hints a window manager offers everything";
    EXPECT_FALSE(*info->motifFunctions & X11Windows::motifMinimize);
    EXPECT_FALSE(*info->motifFunctions & X11Windows::motifMaximize);
    EXPECT_TRUE(*info->motifFunctions & X11Windows::motifClose);
    EXPECT_TRUE(*info->motifFunctions & X11Windows::motifMove);
    ASSERT_TRUE(info->minSize && info->maxSize);
    EXPECT_EQ(*info->minSize, *info->maxSize) << "a fixed size";
}

// The ink of a label's text as drawn on the alert: its box and how many
// pixels are dark.
struct Ink {
    QRect box;
    int pixels = 0;
};

// The loops include bottom() and right(), since QRect counts those as the last row and column
// inside the area.
Ink inkOf(const QImage& picture, const QRect& area, const QColor& background) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The difference counts in both directions, so light text on a dark background is ink
            // as well. With a background grey of 240, a pixel must be darker than 144, which
            // leaves out faint smoothed edges.
            if (qAbs(qGray(c.rgb()) - qGray(background.rgb())) > 96) {
                // Uniting with a still empty box gives just this pixel's rectangle, so the box
                // grows into the tightest one around the ink.
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
        }
    return ink;
}

// As native alerts show it, the message stands apart from the informative
// text: the same words come out larger and heavier.
TEST(Alerts, TheMessageStandsApartFromTheInformativeText) {
    Alert alert;
    alert.message = QStringLiteral("Could not save that PNG");
    // The same words in both places make the two sizes directly comparable.
    alert.informative = alert.message;
    Ink message, informative;
    presentAndAct(alert, [&](QMessageBox& box) {
        const QImage picture = box.grab().toImage();
        const QColor background = box.palette().color(QPalette::Window);
        // These are the object names QMessageBox gives its own labels. If Qt renamed them, the
        // assertion below would stop the callback before a null label is used.
        auto* main = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* more = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(main && more);
        const qreal s = picture.devicePixelRatio();
        // Labels are measured in logical pixels but the picture in device pixels. At a ratio of 2,
        // a label at (10, 20) sized 100 by 15 becomes the area (20, 40) sized 200 by 30.
        auto area = [&](QLabel* label) {
            const QRect r(label->mapTo(&box, QPoint(0, 0)), label->size());
            return QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s));
        };
        message = inkOf(picture, area(main), background);
        informative = inkOf(picture, area(more), background);
        box.close();
    });
    // Without ink the informative box is empty, and the size comparisons below would prove
    // nothing.
    ASSERT_GT(informative.pixels, 0);
    EXPECT_GE(message.box.height(), informative.box.height() * 1.1)
        << message.box.height() << " vs " << informative.box.height();
    EXPECT_GE(message.box.width(), informative.box.width() * 1.1) << message.box.width() << " vs " << informative.box.width();
    // Heavier strokes: more ink for each pixel of the text's box.
    const double messageDensity = double(message.pixels) / (message.box.width() * message.box.height());
    const double informativeDensity = double(informative.pixels) / (informative.box.width() * informative.box.height());
    // Dividing by the box's area takes the larger size out of the comparison, leaving the weight
    // of the strokes.
    EXPECT_GT(messageDensity, informativeDensity * 1.15) << messageDensity << " vs " << informativeDensity;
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
    // Uninstalled before `scripted` goes out of scope, so the shared presenter is not left
    // pointing at a dead local.
    AlertPresenter::setShared(nullptr);
    EXPECT_EQ(scripted.seen, QStringLiteral("Keep it?"));
    EXPECT_NE(&AlertPresenter::shared(), &scripted);
}

}  // namespace
