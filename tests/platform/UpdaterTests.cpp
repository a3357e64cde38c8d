/*
 * Drives Updater through version parsing, manifest parsing and whole update checks against small
 * HTTP servers on the loopback interface. Server and updater share one thread, so a server can
 * accept and answer only while the test spins the event loop, which the helper check() does by
 * waiting on a QSignalSpy. A test that expects an answer over plain http must call
 * allowLoopbackHttpForTesting(true) before the check starts. The trickling test puts the overall
 * deadline on VirtualTime, while its sockets and timers go on in real time.
 */
#include "platform/Updater.h"
#include "platform/VirtualTime.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A loopback HTTP server that answers every request with one fixed body, or
// never answers when `silent`.
class ManifestServer : public QObject {
public:
    // No port is named, so the system picks a free one; url() therefore has a usable port only
    // once the constructor has called listen().
    explicit ManifestServer(QByteArray body, bool silent = false) : body_(std::move(body)), silent_(silent) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Several connections may be queued by the time the slot runs, so they are taken until
            // nextPendingConnection() returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    // TCP may deliver the request in pieces, so the answer waits for the blank
                    // line that ends the HTTP head. The bytes are recorded before this test, so
                    // even a silent server shows what reached it.
                    if (silent_ || !request_.contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    // Closes only after the queued bytes have been sent, so the body isn't cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(server_.serverPort()));
    }
    // Public so that a test can assert that no byte of a request ever arrived.
    QByteArray request_;

private:
    QTcpServer server_;
    QByteArray body_;
    bool silent_;
};

// Runs one check to its end. The spy is connected before check() because a refusal may emit
// finished before check() returns; wait() looks only for a further emission, so calling it then
// would sit out the whole 20 seconds. The count of one also catches a check that finishes twice.
UpdateCheckResult check(Updater& updater) {
    QSignalSpy spy(&updater, &Updater::finished);
    updater.check();
    if (spy.isEmpty()) {
        EXPECT_TRUE(spy.wait(20000));
    }
    EXPECT_EQ(spy.size(), 1);
    return spy.isEmpty() ? UpdateCheckResult{} : spy.takeFirst().at(0).value<UpdateCheckResult>();
}

// The server is a local that stays alive because check() returns only after the result has come or
// the wait has run out. Manifests are compared with version 0.4.2 unless the caller names another.
UpdateCheckResult checkAgainst(const QByteArray& body, const QString& current = QStringLiteral("0.4.2")) {
    ManifestServer server(body);
    Updater updater(server.url(), current);
    updater.allowLoopbackHttpForTesting(true);
    return check(updater);
}

TEST(UpdaterVersions, ParseAndCompareNumericallyPerComponent) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", 1}, {"1.2", "1.2.0", 0},  {"01.2", "1.2", 0},  {"2", "1.99.99", 1},
        {"0.1.0", "0.1.1", -1}, {"10.0", "9.9", 1}, {"1.0.0.1", "1", 1}, {"0", "0.0.0", 0},
    };
    for (const Case& c : cases) {
        const auto a = Updater::parseVersion(QString::fromLatin1(c.a));
        const auto b = Updater::parseVersion(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(Updater::compareVersions(*a, *b), c.order) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign; for equal versions both orders give 0.
        EXPECT_EQ(Updater::compareVersions(*b, *a), -c.order) << c.b << " vs " << c.a;
    }
    // Four components parse above, five do not. 9999999999 is all digits but exceeds 4294967295,
    // the largest 32-bit unsigned value.
    for (const char* bad : {"", "1..2", "1.2.x", "-1", " 1.2", "1.2 ", "v1.2", "1.2.3.4.5", "9999999999", "1,2"})
        EXPECT_FALSE(Updater::parseVersion(QString::fromLatin1(bad))) << bad;
}

TEST(UpdaterManifest, ReadsVersionAndSecurePage) {
    QString error;
    const auto manifest =
        Updater::parseManifest(R"({"version": "1.4.0", "page": "https://example.org/get"})", &error);
    ASSERT_TRUE(manifest) << error.toStdString();
    EXPECT_EQ(manifest->version, QStringLiteral("1.4.0"));
    EXPECT_EQ(manifest->page, QUrl(QStringLiteral("https://example.org/get")));

    for (const char* bad : {
             "", "[]", "not json", R"({"version": "1.4.0"})", R"({"version": 2, "page": "https://e.org"})",
             R"({"version": "1.4.0", "page": "http://example.org/get"})",
             R"x({"version": "1.4.0", "page": "javascript:alert(1)"})x",
             R"({"version": "1.4.0", "page": "https://"})", R"({"version": "one", "page": "https://e.org"})",
         }) {
        // Cleared each time so that a message left by the previous entry cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(Updater::parseManifest(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST(UpdaterCheck, ANewerVersionOffersItsPage) {
    // 0.10.0 is newer than 0.4.2 because 10 is above 4; compared as text it would come out older.
    const UpdateCheckResult result = checkAgainst(R"({"version": "0.10.0", "page": "https://example.org/get"})");
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::newer);
    EXPECT_EQ(result.latestVersion, QStringLiteral("0.10.0"));
    EXPECT_EQ(result.page, QUrl(QStringLiteral("https://example.org/get")));
}

TEST(UpdaterCheck, TheSameOrAnOlderVersionIsUpToDate) {
    for (const char* version : {"0.4.2", "0.4.2.0", "0.4.1", "0.3.99"}) {
        const UpdateCheckResult result = checkAgainst(
            QByteArray(R"({"version": ")") + version + R"(", "page": "https://example.org/get"})");
        EXPECT_EQ(result.kind, UpdateCheckResult::Kind::upToDate) << version;
        EXPECT_TRUE(result.page.isEmpty()) << version;
    }
}

TEST(UpdaterCheck, AMalformedManifestFailsClearly) {
    // Version 0.9 would be newer than 0.4.2, so the last two bodies fail for their missing or
    // insecure page, not for their version.
    for (const QByteArray& body : {QByteArray("<html>gateway</html>"), QByteArray(R"({"version": "0.9"})"),
                                   QByteArray(R"({"version": "0.9", "page": "http://example.org/get"})")}) {
        const UpdateCheckResult result = checkAgainst(body);
        EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed) << body.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(UpdaterCheck, AnOversizedAnswerIsRefused) {
    // Trailing spaces are legal JSON whitespace, so the manifest itself stays valid and its size
    // is the reason for the refusal.
    const QByteArray padding(Updater::maxManifestBytes + 10, ' ');
    const UpdateCheckResult result =
        checkAgainst(R"({"version": "9.0.0", "page": "https://example.org/get"})" + padding);
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed);
}

TEST(UpdaterCheck, AnUnreachableServerFails) {
    // Listening and closing again yields a port number on which nothing listens any more, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Updater updater(QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(port)), QStringLiteral("0.4.2"));
    updater.allowLoopbackHttpForTesting(true);
    const UpdateCheckResult result = check(updater);
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(UpdaterCheck, ASilentServerTimesOut) {
    ManifestServer server("", true);
    Updater updater(server.url(), QStringLiteral("0.4.2"));
    updater.allowLoopbackHttpForTesting(true);
    // Must stay well below the 20 seconds that check() waits, or the helper would give up before
    // the updater does.
    updater.setTimeout(300);
    const UpdateCheckResult result = check(updater);
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed);
}

// Answers with headers at once and then one byte of the body every tenth of
// a second, never reaching its announced length; it stops after a minute.
class TricklingServer : public QObject {
public:
    TricklingServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            socket_ = server_.nextPendingConnection();
            // Announces 4000 bytes while at most 600 are sent, so the response can never complete
            // by itself.
            socket_->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4000\r\n\r\n");
            drip_.start(100);
        });
        connect(&drip_, &QTimer::timeout, this, [this] {
            // The QPointer becomes null when the socket is deleted, which stops the timer before
            // it writes to a socket that is gone.
            if (!socket_ || ++sent_ > 600) {
                drip_.stop();
                return;
            }
            socket_->write(" ");
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(server_.serverPort())); }
    int sent() const { return sent_; }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QTimer drip_;
    int sent_ = 0;
};

TEST(UpdaterCheck, AServerThatTricklesBytesMeetsTheOverallDeadline) {
    VirtualTime time;
    // Installed before the updater exists, so that its deadline follows the virtual clock and the
    // test can cross it without waiting.
    VirtualTime::Scope scope(time);
    TricklingServer server;
    Updater updater(server.url(), QStringLiteral("0.4.2"));
    updater.allowLoopbackHttpForTesting(true);
    QSignalSpy spy(&updater, &Updater::finished);
    updater.check();
    // Bytes keep arriving, each well within the transfer timeout.
    for (int i = 0; i < 200 && server.sent() < 3; ++i)
        QTest::qWait(50);
    // Three bytes show that the body is under way, so what ends the check later is not a failure
    // to connect.
    ASSERT_GE(server.sent(), 3);
    EXPECT_TRUE(spy.isEmpty());

    time.advance(Updater::defaultDeadlineSeconds - 1);
    // Lets queued events run, so that a check ended too early would have delivered its signal by
    // now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(spy.isEmpty()) << "ended before its deadline";
    // Together with the step above this adds up to exactly the default deadline, counted from
    // check(), since virtual time did not move while the bytes arrived.
    time.advance(1);
    if (spy.isEmpty())
        spy.wait(5000);
    ASSERT_EQ(spy.size(), 1) << "the check never ended";
    const auto result = spy.takeFirst().at(0).value<UpdateCheckResult>();
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(updater.isChecking());
}

TEST(UpdaterCheck, PlainHttpIsRefusedWithoutTheTestOverride) {
    ManifestServer server(R"({"version": "9.0.0", "page": "https://example.org/get"})");
    Updater updater(server.url(), QStringLiteral("0.4.2"));
    // No override is set here, so the plain http address must fail before a request is sent,
    // although the server would offer a newer version.
    const UpdateCheckResult result = check(updater);
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::failed);
    EXPECT_TRUE(server.request_.isEmpty()) << "nothing is fetched over plain http";

    // The override covers loopback only.
    Updater remote(QUrl(QStringLiteral("http://example.org/latest.json")), QStringLiteral("0.4.2"));
    remote.allowLoopbackHttpForTesting(true);
    EXPECT_EQ(check(remote).kind, UpdateCheckResult::Kind::failed);
}

}  // namespace
