/*
 * Runs a dbus-daemon for as long as the object lives and keeps the address it prints, which stays
 * empty if it prints none.
 */
#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own.
struct PrivateBus {
    QProcess daemon;
    QString address;

    PrivateBus() {
        daemon.setStandardErrorFile(QProcess::nullDevice());
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Output may come in pieces, so reading goes on to the newline or a failed wait.
        QByteArray out;
        while (!out.contains('\n') && daemon.waitForReadyRead(30000)) out += daemon.readAllStandardOutput();
        address = QString::fromUtf8(out).trimmed();
    }
    ~PrivateBus() {
        daemon.terminate();
        if (!daemon.waitForFinished(5000)) daemon.kill();
        daemon.waitForFinished(5000);
    }
};
