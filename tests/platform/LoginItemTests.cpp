#include "platform/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Reads the Exec line back the way a desktop reads it: the file's string
// escapes first, then the Exec quoting, then field codes (%% is %). Returns
// the arguments.
QStringList execArguments(const QByteArray& entry) {
    QString value;
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            value = QString::fromUtf8(line.mid(5));
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n')   ? QChar('\n')
                         : next == QLatin1Char('t') ? QChar('\t')
                         : next == QLatin1Char('r') ? QChar('\r')
                         : next == QLatin1Char('s') ? QChar(' ')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar ch = unescaped[i];
        if (inQuotes) {
            if (ch == QLatin1Char('\\') && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (ch == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            inQuotes = true;
            any = true;
        } else if (ch == QLatin1Char(' ')) {
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += ch;
        }
    }
    if (any || !current.isEmpty())
        arguments << current;
    // Field codes are read last: %% is a literal %.
    for (QString& argument : arguments)
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}

class LoginItemTest : public ::testing::Test {
protected:
    QTemporaryDir config;
};

TEST_F(LoginItemTest, ExecPathsRoundTripThroughTheDesktopEntryRules) {
    const QStringList programs = {
        QStringLiteral("/usr/bin/tobrenvalt"),
        QStringLiteral("/home/ann/My Apps/tobrenvalt"),
        QStringLiteral("/opt/100%/tobrenvalt"),
        QStringLiteral("/opt/100%%/tobrenvalt"),
        QStringLiteral("/opt/say \"hi\"/tobrenvalt"),
        QStringLiteral("/opt/back\\slash/$HOME/`cmd`/tobrenvalt"),
        QStringLiteral("/opt/it's; a & b | (c) <d> ~e #f *g ?h/tobrenvalt"),
        QStringLiteral("/opt/tab\there/%u/tobrenvalt"),
    };
    for (const QString& program : programs) {
        XdgAutostart autostart(config.path(), program);
        QString error;
        ASSERT_TRUE(autostart.enable(&error)) << error.toStdString();
        const QByteArray entry = readAll(autostart.entryPath());
        EXPECT_EQ(execArguments(entry), QStringList{program}) << entry.toStdString();
        // Every % is doubled: none is left to start a field code.
        QByteArray exec = entry.mid(entry.indexOf("Exec="));
        exec = exec.left(exec.indexOf('\n'));
        EXPECT_FALSE(exec.replace("%%", "").contains('%')) << exec.toStdString();
    }
}

TEST_F(LoginItemTest, PlainPathsStayUnquoted) {
    EXPECT_EQ(XdgAutostart::quoteExecArgument(QStringLiteral("/usr/bin/tobrenvalt")),
              QStringLiteral("/usr/bin/tobrenvalt"));
    EXPECT_EQ(XdgAutostart::quoteExecArgument(QStringLiteral("/a b")), QStringLiteral("\"/a b\""));
    // A backslash is \\ inside the quotes, and each of those doubled again by
    // the file's own string escapes.
    EXPECT_EQ(XdgAutostart::quoteExecArgument(QStringLiteral("/a\\b")), QStringLiteral("\"/a\\\\\\\\b\""));
}

TEST_F(LoginItemTest, StatusIsReadFromTheFileEachTime) {
    XdgAutostart autostart(config.path(), QStringLiteral("/usr/bin/tobrenvalt"));
    EXPECT_FALSE(autostart.isEnabled());
    ASSERT_TRUE(autostart.enable(nullptr));
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_EQ(autostart.entryPath(), QDir(config.path()).filePath(QStringLiteral("autostart/tobrenvalt.desktop")));

    // The desktop's own settings turn an entry off with Hidden=true.
    writeAll(autostart.entryPath(), readAll(autostart.entryPath()) + "Hidden=true\n");
    EXPECT_FALSE(autostart.isEnabled());
    // Hidden in another group does not count.
    writeAll(autostart.entryPath(),
             "[Desktop Entry]\nType=Application\nExec=x\n[Desktop Action more]\nHidden=true\n");
    EXPECT_TRUE(autostart.isEnabled());
    writeAll(autostart.entryPath(), "[Desktop Entry]\nHidden = true\n");
    EXPECT_FALSE(autostart.isEnabled());
    // GNOME's startup-applications tool switches an entry off with its own key.
    writeAll(autostart.entryPath(), "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(autostart.isEnabled());

    // Turning it on again replaces a hidden entry.
    ASSERT_TRUE(autostart.enable(nullptr));
    EXPECT_TRUE(autostart.isEnabled());
}

TEST_F(LoginItemTest, TurningOffRemovesTheEntryAndOffTwiceIsSuccess) {
    XdgAutostart autostart(config.path(), QStringLiteral("/usr/bin/tobrenvalt"));
    ASSERT_TRUE(autostart.enable(nullptr));
    QString error;
    EXPECT_TRUE(autostart.disable(&error));
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_TRUE(autostart.disable(&error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(LoginItemTest, AnUnwritableFolderFailsWithAReason) {
    // "autostart" is a plain file, so the folder cannot be made.
    writeAll(QDir(config.path()).filePath(QStringLiteral("autostart")), "not a folder");
    XdgAutostart autostart(config.path(), QStringLiteral("/usr/bin/tobrenvalt"));
    QString error;
    EXPECT_FALSE(autostart.enable(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(autostart.isEnabled());
}

TEST_F(LoginItemTest, WritesLeaveNoTemporaryFilesBehind) {
    XdgAutostart autostart(config.path(), QStringLiteral("/usr/bin/tobrenvalt"));
    ASSERT_TRUE(autostart.enable(nullptr));
    ASSERT_TRUE(autostart.enable(nullptr));
    EXPECT_EQ(QDir(QFileInfo(autostart.entryPath()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("tobrenvalt.desktop")});
}

// GLib reads the entry as a desktop does: the program at an awkward path
// really starts from it. (GLib checks the program path before it reads field
// codes, so a path holding % is left to the decoder test above.)
TEST_F(LoginItemTest, GLibLaunchesTheProgramFromTheEntry) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString folder = QDir(config.path()).filePath(QStringLiteral("My \"odd\" \\back $dir`"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath(QStringLiteral("fake tobrenvalt"));
    const QString marker = config.filePath(QStringLiteral("started"));
    writeAll(program, "#!/bin/sh\nprintf '%s' \"$0\" > \"$TOBRENVALT_MARKER\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XdgAutostart autostart(config.path(), program);
    ASSERT_TRUE(autostart.enable(nullptr));
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOBRENVALT_MARKER"), marker);
    launch.setProcessEnvironment(environment);
    launch.start(gio, {QStringLiteral("launch"), autostart.entryPath()});
    ASSERT_TRUE(launch.waitForFinished(20000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The launched program runs on its own; give it time to write.
    for (int i = 0; i < 200 && !QFile::exists(marker); ++i)
        QThread::msleep(50);
    QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(readAll(marker)), program);
}

}  // namespace
