/*
 * Drives the save panel of DialogFilePanels through its widgets and checks the path that comes
 * back, the file types on offer and the question before replacing. savePNG blocks until the panel
 * closes, so each test hands saveAndAct a function that runs while the panel is up and ends it, by
 * confirming a name or by rejecting. Results leave that function through captured variables and
 * are checked once the panel is gone.
 */
#include "platform/FilePanels.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the save panel once it is up, from inside its modal loop.
std::optional<QString> saveAndAct(std::function<void(QFileDialog&)> act) {
    // Has to be arranged before savePNG, which does not return while the panel is open. The flag
    // is read afterwards to show that the function really ran.
    const auto acted = whenModalIsUp(std::move(act));
    DialogFilePanels panels;
    const std::optional<QString> chosen = panels.savePNG(QStringLiteral("Tobrenvalt Flow 3024x1964.png"));
    EXPECT_TRUE(*acted);
    return chosen;
}

// Puts a name into the panel's name field and confirms it with Return. (Set,
// not typed: typing a path opens the field's completion list.)
void typeAndConfirm(QFileDialog& dialog, const QString& name) {
    // This is the object name Qt gives the field in its own widget dialog; a native system panel
    // would have no such child.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

TEST(SavePanel, WhatIsTypedIsWrittenAsAPngFile) {
    QTemporaryDir folder;
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"x", "x.png"},
        {"x.png", "x.png"},
        {"x.PNG", "x.PNG"},
        {"x.jpg", "x.jpg.png"},
        {"x.webp", "x.webp.png"},
        {"notes.txt", "notes.txt.png"},
        {"x.png.jpg", "x.png.jpg.png"},
    };
    for (const Case& c : cases) {
        // A full path keeps the result in the temporary folder, whichever folder the panel opens
        // in.
        const QString typed = folder.filePath(QString::fromLatin1(c.typed));
        const std::optional<QString> chosen = saveAndAct([&](QFileDialog& d) { typeAndConfirm(d, typed); });
        ASSERT_TRUE(chosen) << c.typed;
        EXPECT_EQ(QDir::cleanPath(*chosen).toStdString(),
                  QDir::cleanPath(folder.filePath(QString::fromLatin1(c.written))).toStdString())
            << c.typed;
    }
}

TEST(SavePanel, OffersOnlyThePngType) {
    QStringList filters;
    QStringList choices;
    saveAndAct([&](QFileDialog& d) {
        // Read here because the panel exists only while savePNG runs.
        filters = d.nameFilters();
        if (auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                choices << types->itemText(i);
        // Closes the panel without a choice, which lets savePNG return.
        d.reject();
    });
    EXPECT_EQ(filters, QStringList{QStringLiteral("PNG image (*.png)")});
    EXPECT_EQ(choices, QStringList{QStringLiteral("PNG image (*.png)")});
}

TEST(SavePanel, ReplacingAsksAboutTheFileThatWillBeWritten) {
    QTemporaryDir folder;
    // Only "x.jpg" exists: the PNG goes to "x.jpg.png", so nothing is replaced
    // and nothing is asked.
    QFile existing(folder.filePath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bool asked = false;
    // Called before the name is confirmed, because a question box opened by Return would hold up
    // the code after it. The timer still fires inside the box's own event loop and answers it.
    auto watchForQuestion = [&] {
        QTimer::singleShot(50, [&] {
            // With no question up, the active modal widget is the file panel or nothing; the cast
            // then gives null and asked stays false.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
    };
    std::optional<QString> chosen = saveAndAct([&](QFileDialog& d) {
        watchForQuestion();
        typeAndConfirm(d, folder.filePath(QStringLiteral("x.jpg")));
    });
    EXPECT_FALSE(asked);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->endsWith(QStringLiteral("x.jpg.png")));

    // Once "x.jpg.png" exists, the same name asks before replacing it.
    QFile png(*chosen);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.close();
    chosen = saveAndAct([&](QFileDialog& d) {
        watchForQuestion();
        typeAndConfirm(d, folder.filePath(QStringLiteral("x.jpg")));
    });
    EXPECT_TRUE(asked);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->endsWith(QStringLiteral("x.jpg.png")));
}
