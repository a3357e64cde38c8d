/*
 * Tests the Plasma backend, which sets and reads pictures by sending JavaScript to the shell over
 * D-Bus. A private bus carries the calls to an object that records each script and lets the test
 * choose the answer. Some tests only inspect the script text; others run it in node against a JSON
 * state file and then look at what it changed. The answering object lives on a second thread,
 * because the main thread is blocked while it waits for a reply. Tests are skipped where
 * dbus-daemon or node is not available.
 */
#include "DesktopPictureTestSupport.h"

#include "platform/PlasmaPicture.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

using namespace desktop_picture_test;

namespace {

constexpr int generousMs = 20000;

// Plays Plasma's shell: records every script and answers through `handler`
// on a thread of its own, since the backend's calls block the main thread.
class FakePlasmaShell : public QDBusVirtualObject {
public:
    // The printed output, or nothing to answer with a D-Bus error.
    std::function<std::optional<QString>(const QString&)> handler;
    // Leaves calls unanswered, as a hung shell would.
    std::atomic<bool> silent = false;

    // Returns a copy made under the lock, since the shell's thread may append while the test
    // reads.
    QStringList scripts() {
        QMutexLocker lock(&mutex_);
        return scripts_;
    }

    // Runs on the shell's thread. Returning false leaves the message to QtDBus, which then answers
    // with an error of its own; the signature check also guarantees that there is one string
    // argument to take below.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.kde.PlasmaShell") ||
            message.member() != QLatin1String("evaluateScript") || message.signature() != QLatin1String("s"))
            return false;
        const QString script = message.arguments().front().toString();
        {
            // Held only while the list grows, so that a slow handler does not block a test that
            // calls scripts().
            QMutexLocker lock(&mutex_);
            scripts_ << script;
        }
        // True claims the message as handled although no reply is sent, so the caller hears
        // nothing until its deadline passes.
        if (silent) return true;
        // Without a handler the answer is an empty text, which is still a reply and not an error.
        const std::optional<QString> output = handler ? handler(script) : QString();
        connection.send(output ? message.createReply(*output)
                               : message.createErrorReply(QStringLiteral("org.kde.plasmashell.Error"),
                                                          QStringLiteral("script failed")));
        return true;
    }
    // Pure virtual in the base class. The method is called by name, so an empty description is
    // enough.
    QString introspect(const QString&) const override { return {}; }

private:
    // Guards scripts_ alone. The handler is not covered, so assign it only while no call is under
    // way.
    QMutex mutex_;
    QStringList scripts_;
};

// A JavaScript stand-in for the shell's scripting objects: desktops with a
// screen, an activity, a wallpaper plugin and config groups, kept in a JSON
// state file between scripts. The script runs in a fresh context that has
// nothing else (no require, no process).
const char* harnessSource = R"JS(
const fs = require('fs');
const vm = require('vm');
const [stateFile, scriptFile] = process.argv.slice(2);
const state = JSON.parse(fs.readFileSync(stateFile, 'utf8'));
const out = [];
function desktop(d) {
  let group = [];
  return {
    get screen() { return d.screen; },
    get activity() { return d.activity; },
    get wallpaperPlugin() { return d.plugin; },
    set wallpaperPlugin(v) { d.plugin = String(v); },
    get currentConfigGroup() { return group; },
    set currentConfigGroup(v) { group = v.slice(); },
    writeConfig(key, value) { d.config[group.concat([key]).join('/')] = value; },
    readConfig(key) { const v = d.config[group.concat([key]).join('/')]; return v === undefined ? '' : v; },
  };
}
const sandbox = {
  desktops: () => state.desktops.map(desktop),
  print: (text) => out.push(String(text)),
  currentActivity: () => state.activity,
};
vm.runInNewContext(fs.readFileSync(scriptFile, 'utf8'), sandbox, { timeout: 5000 });
fs.writeFileSync(stateFile, JSON.stringify(state));
process.stdout.write(out.join('\n') + '\n');
)JS";

// The harness joins the config group and the key with slashes, so group Wallpaper, org.kde.image,
// General with key Image ends up under this name.
const QString imageKey = QStringLiteral("Wallpaper/org.kde.image/General/Image");

class PlasmaBackend : public testing::Test {
protected:
    // The thread must run before the blocking call below, which waits for the shell's event loop
    // and would otherwise never return. Because shell has moved there, bus messages for it are
    // handled on that thread too.
    void SetUp() override {
        if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon could not be started";
        thread.start();
        shell.moveToThread(&thread);
        bool registered = false;
        QMetaObject::invokeMethod(
            &shell,
            [&] {
                QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("fake-plasma"));
                registered = service.registerService(QStringLiteral("org.kde.plasmashell")) &&
                             service.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell);
            },
            Qt::BlockingQueuedConnection);
        // The blocking call has returned, so the lambda has finished writing the variable it
        // captured by reference.
        ASSERT_TRUE(registered);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp, and then there is no thread or
        // connection to close.
        if (!thread.isRunning()) return;
        QMetaObject::invokeMethod(
            &shell, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-plasma")); }, Qt::BlockingQueuedConnection);
        // The service is already disconnected, so no new message reaches the shell. Waiting is
        // needed because destroying a QThread that still runs ends the program.
        thread.quit();
        thread.wait();
        // Connections are kept by name for the whole process. If this one stayed, the next test
        // would get it back, tied to the bus of this test.
        QDBusConnection::disconnectFromBus(QStringLiteral("plasma-client"));
    }

    std::unique_ptr<PlasmaPicture> backend() {
        DesktopSession session;
        session.bus = QDBusConnection::connectToBus(bus.address, QStringLiteral("plasma-client"));
        return std::make_unique<PlasmaPicture>(session);
    }

    // Runs scripts in the JavaScript stand-in over `desktops`.
    bool useScriptEngine(const QJsonArray& desktops, const QString& activity) {
        node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty()) return false;
        QFile harness(dir.filePath(QStringLiteral("harness.js")));
        // WriteOnly also truncates, so nothing of an earlier, longer file can remain.
        harness.open(QIODevice::WriteOnly);
        harness.write(harnessSource);
        harness.close();
        writeState(QJsonObject{{QStringLiteral("desktops"), desktops}, {QStringLiteral("activity"), activity}});
        // Called on the shell's thread for every script: writes it to a file, runs node on it and
        // returns what it printed. A timeout or a non-zero exit code, such as from an exception in
        // the script, becomes a D-Bus error.
        shell.handler = [this](const QString& script) -> std::optional<QString> {
            QFile file(dir.filePath(QStringLiteral("script.js")));
            file.open(QIODevice::WriteOnly);
            file.write(script.toUtf8());
            file.close();
            QProcess run;
            run.start(node, {dir.filePath(QStringLiteral("harness.js")), statePath(), file.fileName()});
            if (!run.waitForFinished(30000) || run.exitCode() != 0) return std::nullopt;
            return QString::fromUtf8(run.readAllStandardOutput());
        };
        return true;
    }
    QString statePath() const { return dir.filePath(QStringLiteral("state.json")); }
    void writeState(const QJsonObject& state) {
        QFile file(statePath());
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(state).toJson());
    }
    // The harness saves the state before it exits and the reply is sent only after that, so once
    // set has returned the file holds the result.
    QJsonArray desktopsNow() const {
        QFile file(statePath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("desktops")).toArray();
    }
    // Builds one desktop as the harness expects it. Without an image the config stays empty, and
    // reading the key there gives an empty text. A screen of -1 stands for a desktop that is on no
    // screen.
    static QJsonObject desktop(int screen, const QString& activity, const QString& image = {}) {
        QJsonObject config;
        if (!image.isEmpty()) config.insert(imageKey, image);
        return {{QStringLiteral("screen"), screen}, {QStringLiteral("activity"), activity},
                {QStringLiteral("plugin"), QStringLiteral("org.kde.image")}, {QStringLiteral("config"), config}};
    }

    // Declared first and so destroyed last, after the shell and the thread that use it.
    PrivateBus bus;
    QThread thread;
    FakePlasmaShell shell;
    QTemporaryDir dir;
    QString node;
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 100, 100), 1, QStringLiteral("DP-1")},
                                          {QRect(100, 0, 100, 100), 1, QStringLiteral("DP-2")}};
};

TEST_F(PlasmaBackend, PathsReachTheScriptOnlyAsAnAsciiJsonLiteral) {
    // An answer that lets set succeed for screens 0 and 1; the script itself is not run in this
    // test.
    shell.handler = [](const QString&) { return QStringLiteral("[0,1]"); };
    const auto plasma = backend();
    const QString plainScript = PlasmaPicture::setScript({QStringLiteral("file:///a"), QStringLiteral("file:///b")});
    // All lines after the first. They must be the same for any paths, so a script for two harmless
    // ones serves as the pattern.
    const QString frame = plainScript.section(QLatin1Char('\n'), 1);
    const QRegularExpression firstLine(QStringLiteral("^var images = (.*);$"));

    for (const HostileName& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        const QString a = dir.filePath(hostile.name);
        // Differs from the first path, so that swapped screens would be noticed.
        const QString b = dir.filePath(QStringLiteral("other ") + hostile.name);
        ASSERT_TRUE(plasma->set({{0, a}, {1, b}}, screens, QDeadlineTimer(generousMs)));
        const QString script = shell.scripts().back();

        // Everything but the literal is the fixed script.
        EXPECT_EQ(script.section(QLatin1Char('\n'), 1), frame);
        const QRegularExpressionMatch match = firstLine.match(script.section(QLatin1Char('\n'), 0, 0));
        ASSERT_TRUE(match.hasMatch()) << script.toStdString();
        const QString literal = match.captured(1);
        // Printable ASCII only: a letter such as é has to arrive encoded, and a line break cannot
        // end the statement early.
        for (const QChar c : literal) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f);
        QJsonParseError error;
        // The parser rejects anything after the closing bracket, so a path that broke out of its
        // string and went on with code would give an error here.
        const QJsonArray images = QJsonDocument::fromJson(literal.toUtf8(), &error).array();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        ASSERT_EQ(images.size(), 2);
        EXPECT_EQ(QUrl(images[0].toString()).toLocalFile(), a);
        EXPECT_EQ(QUrl(images[1].toString()).toLocalFile(), b);
    }
}

TEST_F(PlasmaBackend, AScriptEngineSeesExactlyThePaths) {
    // Screen 0 has a desktop in each of two activities, and the last desktop is on no screen.
    // Setting must reach the first three, including the one in the activity that is not current.
    const QJsonArray desktops{desktop(0, QStringLiteral("work")), desktop(1, QStringLiteral("work")),
                              desktop(0, QStringLiteral("home")), desktop(-1, QStringLiteral("work"))};
    if (!useScriptEngine(desktops, QStringLiteral("work"))) GTEST_SKIP() << "node is not installed";
    const auto plasma = backend();

    for (const HostileName& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        const QString a = dir.filePath(hostile.name);
        const QString b = dir.filePath(QStringLiteral("second ") + hostile.name);
        ASSERT_TRUE(plasma->set({{0, a}, {1, b}}, screens, QDeadlineTimer(generousMs)));

        const QJsonArray now = desktopsNow();
        ASSERT_EQ(now.size(), 4);
        for (const QJsonValue& value : now) {
            const QJsonObject d = value.toObject();
            const int screen = d.value(QStringLiteral("screen")).toInt();
            const QJsonObject config = d.value(QStringLiteral("config")).toObject();
            if (screen < 0) {
                EXPECT_TRUE(config.isEmpty()) << "a desktop on no screen is left alone";
                continue;
            }
            const QString expected = screen == 0 ? a : b;
            EXPECT_EQ(d.value(QStringLiteral("plugin")).toString(), QStringLiteral("org.kde.image"));
            // The stored text is the percent-encoded URI, so a space in the path is kept as %20.
            EXPECT_EQ(config.value(imageKey).toString(), QString::fromUtf8(QUrl::fromLocalFile(expected).toEncoded()));
            EXPECT_EQ(config.value(QStringLiteral("Wallpaper/org.kde.image/General/FillMode")).toInt(), 2);
            EXPECT_EQ(config.size(), 2) << "nothing else was written";
        }
        // Reads back through the script engine as well, so the reading script is tested against
        // what the setting script wrote.
        EXPECT_EQ(plasma->current(0, screens[0], QDeadlineTimer(generousMs)), a);
        EXPECT_EQ(plasma->current(1, screens[1], QDeadlineTimer(generousMs)), b);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(marker)));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(marker)));
    }
}

TEST_F(PlasmaBackend, ReadsTheCurrentActivityAndKnowsOtherPlugins) {
    QJsonObject slideshow = desktop(1, QStringLiteral("work"));
    slideshow.insert(QStringLiteral("plugin"), QStringLiteral("org.kde.slideshow"));
    // The home desktop comes first in the list on purpose: taking the first match for screen 0
    // would give /home/pic.png, but the current activity is work.
    const QJsonArray desktops{desktop(0, QStringLiteral("home"), QStringLiteral("file:///home/pic.png")),
                              desktop(0, QStringLiteral("work"), QStringLiteral("file:///work/my%20pic.png")),
                              slideshow};
    if (!useScriptEngine(desktops, QStringLiteral("work"))) GTEST_SKIP() << "node is not installed";
    const auto plasma = backend();
    const std::vector<ScreenInfo> three{screens[0], screens[1], {QRect(200, 0, 100, 100), 1, QStringLiteral("DP-3")}};

    EXPECT_EQ(plasma->current(0, three[0], QDeadlineTimer(generousMs)), QStringLiteral("/work/my pic.png"));
    // An empty string means that the desktop is there but shows no single file, here a slideshow.
    // This differs from no value, which means that nothing could be found out.
    EXPECT_EQ(plasma->current(1, three[1], QDeadlineTimer(generousMs)), QString()) << "shows no file";
    EXPECT_EQ(plasma->current(2, three[2], QDeadlineTimer(generousMs)), std::nullopt) << "no desktop there";
    // A screen without a desktop cannot take its picture.
    EXPECT_FALSE(plasma->set({{0, dir.filePath(QStringLiteral("a.png"))}, {2, dir.filePath(QStringLiteral("c.png"))}},
                             three, QDeadlineTimer(generousMs)));
}

// Both a D-Bus error and a missing reply must make set return false and current return no value.
TEST_F(PlasmaBackend, FailuresAndSilenceReportNothingSet) {
    const auto plasma = backend();
    // No output makes the shell answer with an error, so these calls fail at once and do not use
    // up their long deadline.
    shell.handler = [](const QString&) { return std::nullopt; };
    EXPECT_FALSE(plasma->set({{0, dir.filePath(QStringLiteral("a.png"))}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(plasma->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);

    // A shell that does not answer in time.
    shell.silent = true;
    // The short deadline is what ends this call, as the shell keeps the message and never replies.
    EXPECT_FALSE(plasma->set({{0, dir.filePath(QStringLiteral("a.png"))}}, screens, QDeadlineTimer(300)));
    EXPECT_EQ(plasma->current(0, screens[0], QDeadlineTimer(300)), std::nullopt);
}

// The bus runs, but no program owns the shell's name on it, so the calls fail without anyone to
// answer them.
TEST(PlasmaBackendWithoutShell, NoServiceMeansNothingSet) {
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon could not be started";
    DesktopSession session;
    session.bus = QDBusConnection::connectToBus(bus.address, QStringLiteral("lonely-client"));
    PlasmaPicture plasma(session);
    const ScreenInfo screen{QRect(0, 0, 10, 10), 1, {}};
    EXPECT_FALSE(plasma.set({{0, QStringLiteral("/tmp/a.png")}}, {screen}, QDeadlineTimer(generousMs)));
    EXPECT_EQ(plasma.current(0, screen, QDeadlineTimer(generousMs)), std::nullopt);
    // This test has no fixture to tidy up after it, so it closes its named connection itself.
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely-client"));
}

}  // namespace
