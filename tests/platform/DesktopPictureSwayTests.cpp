/*
 * Tests the sway backend of DesktopPicture by talking to a fake IPC socket instead of a
 * compositor. set() asks for the outputs, finds the one belonging to each screen by name or by
 * frame, and sends a background command for it. FakeSway answers on its own thread and records
 * what arrived, so a test shapes the replies first, calls the backend, and then compares the
 * recorded commands. The picture files are not created, since only their paths matter here.
 */
#include "DesktopPictureTestSupport.h"

#include "platform/DesktopPicture.h"
#include "platform/SwayIpc.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace desktop_picture_test;

namespace {

constexpr int generousMs = 20000;

// A stand-in for sway's IPC socket on a thread of its own (the backend's calls
// block the main thread): answers get_outputs with `outputs` and records every
// command, answering with `commandReply`.
class FakeSway {
public:
    // The tests write these reply settings without taking the lock, so change them only between
    // backend calls. serve() has finished reading them by the time its reply goes out.
    QByteArray outputs;
    QByteArray commandReply = QByteArrayLiteral(R"([{"success":true}])");
    QByteArray magic = QByteArrayLiteral("i3-ipc");

    // Returns only once listening has been tried, so a backend can connect right away. The thread
    // borrows the two local flags by reference, which works because setting ready is its last use
    // of them and the constructor waits for that.
    explicit FakeSway(QString path) : path_(std::move(path)) {
        std::atomic<bool> listening = false;
        std::atomic<bool> ready = false;
        thread_.reset(QThread::create([this, &listening, &ready] {
            // Created inside the thread because Qt socket objects belong to the thread that makes
            // them.
            QLocalServer server;
            listening = server.listen(path_);
            ready = true;
            while (!stop_) {
                // The short wait lets the loop look at stop_ again about every 20 ms when nobody
                // connects.
                if (!server.waitForNewConnection(20)) continue;
                std::unique_ptr<QLocalSocket> socket(server.nextPendingConnection());
                serve(*socket);
            }
        }));
        thread_->start();
        while (!ready) QThread::msleep(1);
        listening_ = listening;
    }
    // The thread uses the members, so it must have ended before they are destroyed.
    ~FakeSway() {
        stop_ = true;
        thread_->wait();
    }
    bool listening() const { return listening_; }
    QStringList commands() {
        QMutexLocker lock(&mutex_);
        return commands_;
    }
    std::vector<uint32_t> types() {
        QMutexLocker lock(&mutex_);
        return types_;
    }

private:
    // A stream may deliver a message in pieces, so this loops until all of it is there. Buffered
    // bytes are checked first, as waitForReadyRead() waits for new data and could time out with
    // the rest already received. Size 0 succeeds at once, which a message without payload needs.
    static bool read(QLocalSocket& socket, char* into, qint64 size) {
        qint64 got = 0;
        while (got < size) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000)) return false;
            got += socket.read(into + got, size - got);
        }
        return true;
    }
    // Handles one message per connection: a 14-byte header with 6 bytes of magic, then length and
    // type of 4 bytes each, followed by the payload. A malformed or cut-off message is neither
    // recorded nor answered; returning closes the socket.
    void serve(QLocalSocket& socket) {
        char header[14];
        if (!read(socket, header, 14) || QByteArray(header, 6) != "i3-ipc") return;
        uint32_t length = 0, type = 0;
        // Copied because offsets 6 and 10 are not aligned for a direct 32-bit read.
        std::memcpy(&length, header + 6, 4);
        std::memcpy(&type, header + 10, 4);
        QByteArray payload(length, '\0');
        if (!read(socket, payload.data(), length)) return;
        QByteArray reply;
        {
            // Held only while recording and choosing the reply, so the socket waits below never
            // block a test reading the records.
            QMutexLocker lock(&mutex_);
            types_.push_back(type);
            if (type == SwayIpc::runCommand) commands_ << QString::fromUtf8(payload);
            reply = type == SwayIpc::getOutputs ? outputs : commandReply;
        }
        QByteArray framed = SwayIpc::frame(type, reply);
        // Swaps the first six bytes only. A replacement must also have six, or length and type
        // would move.
        framed.replace(0, 6, magic);
        socket.write(framed);
        socket.waitForBytesWritten(5000);
        // Waits for the client to hang up, giving it time to read the reply before the socket is
        // destroyed.
        socket.waitForDisconnected(5000);
    }

    QString path_;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_ = false;
    bool listening_ = false;
    // Guards commands_ and types_, which the server thread fills while tests read copies.
    QMutex mutex_;
    QStringList commands_;
    std::vector<uint32_t> types_;
};

class SwayBackend : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sway.listening());
        sway.outputs = QByteArrayLiteral(R"([
            {"name": "HDMI-A-1", "active": true, "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}},
            {"name": "eDP-1", "active": true, "rect": {"x": 1920, "y": 0, "width": 1280, "height": 800}},
            {"name": "DP-9", "active": false, "rect": {"x": 0, "y": 0, "width": 0, "height": 0}}])");
    }
    std::unique_ptr<DesktopPicture> backend() const {
        DesktopSession session;
        session.environment = QProcessEnvironment();
        session.environment.insert(QStringLiteral("SWAYSOCK"), socketPath());
        return DesktopPicture::forDesktop(QStringLiteral("sway"), session);
    }
    QString socketPath() const { return dir.filePath(QStringLiteral("sway.sock")); }

    // Declared before the fake so that it is destroyed after it: the socket lies in this folder.
    QTemporaryDir dir;
    FakeSway sway{dir.filePath(QStringLiteral("sway.sock"))};
    // One screen under its own output name, one under XWayland's name.
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 1920, 1080), 1, QStringLiteral("HDMI-A-1")},
                                          {QRect(1920, 0, 1280, 800), 1, QStringLiteral("XWAYLAND1")}};
};

TEST_F(SwayBackend, EachOutputGetsItsPictureByNameOrFrame) {
    const auto backend = this->backend();
    const QString a = dir.filePath(QStringLiteral("wall-00001700000000000-0.png"));
    const QString b = dir.filePath(QStringLiteral(u"Bildschirm ü 壁紙 1.png"));
    // The second screen's name matches no output, but its frame equals that of eDP-1, so its
    // picture goes there.
    ASSERT_TRUE(backend->set({{0, a}, {1, b}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(sway.commands(), (QStringList{QStringLiteral("output \"HDMI-A-1\" bg \"%1\" fill").arg(a),
                                            QStringLiteral("output \"eDP-1\" bg \"%1\" fill").arg(b)}));
    // One query for the outputs serves both screens.
    EXPECT_EQ(sway.types(), (std::vector<uint32_t>{SwayIpc::getOutputs, SwayIpc::runCommand, SwayIpc::runCommand}));
    // No reply of the fake contains a picture path, so current() has to answer from what set()
    // kept.
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), a);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(generousMs)), b);

    // A screen that matches no active output is not set.
    const std::vector<ScreenInfo> stray{{QRect(5000, 0, 10, 10), 1, QStringLiteral("DP-9")}};
    // The name does exist, but on an inactive output, and the frame matches nothing.
    EXPECT_FALSE(backend->set({{0, a}}, stray, QDeadlineTimer(generousMs)));
    EXPECT_EQ(sway.commands().size(), 2);
}

TEST_F(SwayBackend, WordsSwayWouldExpandAreRefusedAndNeverSent) {
    const auto backend = this->backend();
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(backend->set({{0, kept}}, screens, QDeadlineTimer(generousMs)));

    std::vector<QString> refused;
    for (const HostileName& hostile : hostileNames())
        if (QLatin1String(hostile.label) != QLatin1String("plain")) refused.push_back(hostile.name);
    for (const char* name : {"a;b.png", "a,b.png", "*.png", "~x.png", "a{b}.png", "a(1).png", "tab\there.png"})
        refused.push_back(QString::fromUtf8(name));
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // Each name is placed in the folder to make an absolute path, so it is refused for its
        // characters. A refusal must also leave the previous picture on record.
        EXPECT_FALSE(backend->set({{0, dir.filePath(name)}}, screens, QDeadlineTimer(generousMs)));
        EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), kept);
    }
    // This name has only plain characters and is refused because the path is not absolute.
    EXPECT_FALSE(backend->set({{0, QStringLiteral("relative.png")}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(sway.commands().size(), 1) << "only the first, safe command was sent";

    // An output name that is not a plain word is refused as well.
    sway.outputs = QByteArrayLiteral(R"([{"name": "x\" bg /etc/passwd \"", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}}])");
    // The unnamed screen can be matched only by its frame, which equals the output's. The quote
    // inside the output name would end the quoted word early and let the rest be read as command
    // text.
    EXPECT_FALSE(backend->set({{0, kept}}, {{QRect(0, 0, 1920, 1080), 1, {}}}, QDeadlineTimer(generousMs)));
    EXPECT_EQ(sway.commands().size(), 1);
}

TEST_F(SwayBackend, FailedOrGarbledRepliesSetNothing) {
    const auto backend = this->backend();
    const QString a = dir.filePath(QStringLiteral("a.png"));
    // The command arrives but sway reports failure, so the path must not be remembered as shown.
    sway.commandReply = QByteArrayLiteral(R"([{"success":false,"error":"Invalid output"}])");
    EXPECT_FALSE(backend->set({{0, a}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);

    // Back to a good reply, so that the wrong magic is the only fault in the next attempt.
    sway.commandReply = QByteArrayLiteral(R"([{"success":true}])");
    sway.magic = QByteArrayLiteral("i3-xxx");
    EXPECT_FALSE(backend->set({{0, a}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);

    DesktopSession nowhere;
    nowhere.environment = QProcessEnvironment();
    nowhere.environment.insert(QStringLiteral("SWAYSOCK"), dir.filePath(QStringLiteral("missing.sock")));
    EXPECT_FALSE(DesktopPicture::forDesktop(QStringLiteral("sway"), nowhere)->set({{0, a}}, screens, QDeadlineTimer(generousMs)));
}

}  // namespace
