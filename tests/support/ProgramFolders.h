#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The program's folders in a place of their own (settings, data, cache and
// the runtime folder of its instance lock), and an environment that points it
// there, with the shell's log on and no session or system bus.
struct ProgramFolders {
    QTemporaryDir root;

    ProgramFolders() {
        for (const char* name : {"config", "data", "cache", "runtime"})
            QDir().mkpath(folder(name));
        QFile::setPermissions(folder("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString folder(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QString defaultsPath() const { return folder("config") + QStringLiteral("/tobrenvalt/defaults.json"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tobrenvalt.*.info=true"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return environment;
    }
};
