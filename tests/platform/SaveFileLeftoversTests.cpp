/*
 * Fills a temporary folder with files whose names come close to those of an interrupted save, runs
 * the cleanup once, and compares both the names it returns and what is still on disk. The table
 * holds plain files; a link, a folder and a pipe are added by hand because their names match while
 * their kind must protect them.
 */
#include "platform/SaveFileLeftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
// calling test.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("{\"version\":1,\"val");  // what a killed write leaves
}

// System is needed for the pipe to be listed and Hidden for dot files; without them a leftover
// could go unnoticed.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(SaveFileLeftovers, RemovesOnlyTemporariesOfTheNamedFile) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    // The link's target bears a matching name itself, so a cleanup that followed the link would
    // find something to delete.
    const QString target = elsewhere.filePath(QStringLiteral("defaults.json.QwErTy"));
    touch(target);

    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry plain[] = {
        {"defaults.json.AbCdEf", true},   // a killed write's temporary
        {"defaults.json.zzzzzz", true},
        {"defaults.json", false},         // the file itself
        {"defaults.json.AbCdE1", false},  // not QSaveFile's letters
        {"defaults.json.AbCdEfG", false}, // seven letters
        {"defaults.json.AbCdE", false},   // five
        {"xdefaults.json.AbCdEf", false}, // another file's
        {"defaults.jsonx.AbCdEf", false},
        {"defaults.json.unreadable-20260203-040506", false},  // kept for the user
    };
    for (const Entry& e : plain) touch(dir.filePath(QString::fromLatin1(e.name)));
    // Links and folders by a temporary's name are never followed or entered.
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("defaults.json.LnKkKk"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("defaults.json.FoLdEr")));
    touch(dir.filePath(QStringLiteral("defaults.json.FoLdEr/defaults.json.InSiDe")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("defaults.json.PiPeee"))).constData(), 0600), 0);

    // The name is passed as a pattern; escaping makes its dot match a dot and nothing else.
    const QStringList removed =
        SaveFileLeftovers::remove(dir.path(), QRegularExpression(QRegularExpression::escape(QStringLiteral("defaults.json"))));

    QStringList expectedRemoved;
    QStringList expectedLeft = {QStringLiteral("defaults.json.FoLdEr"), QStringLiteral("defaults.json.LnKkKk"),
                                QStringLiteral("defaults.json.PiPeee")};
    // The table is not in name order, so both lists are sorted below. The returned list is
    // compared as it stands, which means remove() must give its names sorted.
    for (const Entry& e : plain) (e.removed ? expectedRemoved : expectedLeft) << QString::fromLatin1(e.name);
    expectedRemoved.sort();
    expectedLeft.sort();
    EXPECT_EQ(removed, expectedRemoved);
    EXPECT_EQ(entries(dir.path()), expectedLeft);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("defaults.json.FoLdEr/defaults.json.InSiDe"))));
}

}  // namespace
