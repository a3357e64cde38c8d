#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// An X server of the test's own (Xvfb), so that no test running beside it can
// touch its root window. `display` is empty when Xvfb could not be started.
struct PrivateXServer {
    QProcess process;
    QString display;

    explicit PrivateXServer(QSize size = QSize(640, 480), int depth = 24) {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x%3").arg(size.width()).arg(size.height()).arg(depth),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       // A real session keeps clients connected; without them the server
                       // would reset when the last one leaves.
                       QStringLiteral("-noreset")});
        QByteArray out;
        while (!out.contains('\n') && process.waitForReadyRead(30000))
            out += process.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            display = QStringLiteral(":%1").arg(number);
    }
    ~PrivateXServer() {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
};
