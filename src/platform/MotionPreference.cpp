/*
 * Works out whether motion should be reduced and keeps the answer in one process-wide State. The
 * first reduceMotion call blocks in readNow; later calls return the stored value and, once it is
 * old enough, start a gsettings process whose result arrives through the event loop. Both ways end
 * in combine and store. There is no locking, so the calls must stay on one thread.
 */
#include "platform/MotionPreference.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QStringList gnomeArguments{QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                                 QStringLiteral("enable-animations")};

// `value` means something only while `known` is true. `age` runs from the last store or the start
// of a refresh, and a non-null `refresh` marks a process still running.
struct State {
    std::optional<bool> override;
    QString kdeGlobals;
    bool known = false;
    bool value = false;
    QElapsedTimer age;
    QProcess* refresh = nullptr;
};

State& state() {
    static State* const s = new State;
    return *s;
}

QString kdeGlobalsPath() {
    const QString& set = state().kdeGlobals;
    return set.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/kdeglobals")
                         : set;
}

QString gsettingsProgram() { return QStandardPaths::findExecutable(QStringLiteral("gsettings")); }

// Either desktop is enough to reduce motion, and a source without an answer counts as no: GNOME
// none with a KDE factor of 0 gives true.
bool combine(std::optional<bool> gnome) {
    return gnome.value_or(false) || MotionPreference::reduceFromKdeGlobals(kdeGlobalsPath()).value_or(false);
}

void store(bool value) {
    State& s = state();
    s.value = value;
    s.known = true;
    s.age.start();
}

// Runs gsettings without blocking; the answer lands a moment later.
void refreshInBackground() {
    State& s = state();
    const QString program = gsettingsProgram();
    if (program.isEmpty()) {
        store(combine(std::nullopt));
        return;
    }
    s.age.start();  // no new refresh while this one runs
    s.refresh = new QProcess;
    QObject::connect(s.refresh, &QProcess::finished, s.refresh, [](int code, QProcess::ExitStatus status) {
        State& st = state();
        const bool ok = status == QProcess::NormalExit && code == 0;
        const QString output = QString::fromUtf8(st.refresh->readAllStandardOutput());
        store(combine(ok ? MotionPreference::reduceFromGnome(output) : std::nullopt));
        // Deleted later because the process is still emitting this signal.
        st.refresh->deleteLater();
        st.refresh = nullptr;
    });
    QObject::connect(s.refresh, &QProcess::errorOccurred, s.refresh, [](QProcess::ProcessError error) {
        State& st = state();
        // Other errors, such as a crash, are followed by finished, which stores and cleans up. A
        // failed start never emits finished, so that must happen here.
        if (error != QProcess::FailedToStart) return;
        store(combine(std::nullopt));
        st.refresh->deleteLater();
        st.refresh = nullptr;
    });
    // Started after both connections are made, since a failure to start can be reported from
    // within start().
    s.refresh->start(program, gnomeArguments);
}
}  // namespace

bool MotionPreference::reduceMotion() {
    State& s = state();
    if (s.override) return *s.override;
    if (!s.known) {
        store(readNow());
    } else if (!s.refresh && s.age.elapsed() >= refreshMilliseconds) {
        refreshInBackground();
    }
    return s.value;
}

void MotionPreference::setOverride(std::optional<bool> reduce) { state().override = reduce; }

void MotionPreference::setKdeGlobalsPath(const QString& path) {
    state().kdeGlobals = path;
    // Forces the next reduceMotion to read again at once instead of serving an answer from the
    // former path.
    state().known = false;
}

bool MotionPreference::readNow() {
    std::optional<bool> gnome;
    const QString program = gsettingsProgram();
    if (!program.isEmpty()) {
        QProcess process;
        process.start(program, gnomeArguments);
        if (process.waitForFinished(1000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            gnome = reduceFromGnome(QString::fromUtf8(process.readAllStandardOutput()));
        else
            process.kill();
        // Gives a killed process a moment to end before the QProcess is destroyed.
        process.waitForFinished(100);
    }
    return combine(gnome);
}

std::optional<bool> MotionPreference::reduceFromGnome(const QString& output) {
    const QString value = output.trimmed();
    // The sense is inverted: animations off means reduce motion.
    if (value == QLatin1String("false")) return true;
    if (value == QLatin1String("true")) return false;
    return std::nullopt;
}

std::optional<bool> MotionPreference::reduceFromKdeGlobals(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    const QVariant factor = settings.value(QStringLiteral("KDE/AnimationDurationFactor"));
    if (!factor.isValid()) return std::nullopt;
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok) return std::nullopt;
    // Only exactly 0 reduces motion; a factor of 0.5 shortens animations but gives false.
    return value == 0;
}
