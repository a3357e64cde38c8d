/*
 * Keeps typed settings in a map and mirrors it to a file. Construction loads the file; set and
 * remove change the map first, write all of it out, then call onChange, so the callback sees the
 * new state even if the write failed. standard() builds the shared instance once, from a location
 * that must be set before. If an unreadable file cannot be moved away, writable_ goes false and
 * changes live in memory only.
 */
#include "platform/Defaults.h"

#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/SaveFileLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

namespace {

// Built on first use, so it is ready even when called during the start-up of other statics.
QString& standardLocation() {
    static QString location;
    return location;
}
bool standardMade = false;

// exists() follows links and answers false for a dangling one, so the link itself is tested too:
// its name is taken all the same.
bool pathTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

Defaults::Defaults(QString filePath) : path_(std::move(filePath)) { load(); }

Defaults& Defaults::standard() {
    static Defaults instance = [] {
        const QString path = standardLocation().isEmpty() ? defaultLocation() : standardLocation();
        // Only the running instance gets this far, and none of its writes is
        // under way yet: any temporary of the file is a killed write's.
        const QFileInfo file(path);
        // The name becomes part of a pattern, so it is escaped: the dot in defaults.json would
        // otherwise match any character.
        SaveFileLeftovers::remove(file.absolutePath(), QRegularExpression(QRegularExpression::escape(file.fileName())));
        return Defaults(path);
    }();
    // From here on setStandardLocation refuses, since the instance keeps the path it was built
    // with.
    standardMade = true;
    return instance;
}

void Defaults::setStandardLocation(const QString& filePath) {
    if (standardMade) {
        qWarning("Defaults: the standard location is fixed once the standard defaults are in use");
        return;
    }
    standardLocation() = filePath;
}

QString Defaults::defaultLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tobrenvalt/defaults.json");
}

void Defaults::load() {
    // No file is the normal first run: the values stay empty and nothing is moved.
    if (!pathTaken(path_))
        return;
    // Only a regular file of a sane size is read: a FIFO would block the
    // launch for good, a link to a device would never end.
    if (const std::optional<QByteArray> bytes = RegularFile::read(path_, maxFileBytes)) {
        // values_ is replaced only by a complete parse; a failed read or parse falls through to
        // moveAside.
        if (auto parsed = parse(*bytes)) {
            values_ = std::move(*parsed);
            return;
        }
    }
    moveAside();
}

// Keeps an unreadable file under a fresh name so that the next write cannot
// destroy what the user had; if it cannot be moved, writes stay off this run.
void Defaults::moveAside() {
    const QString base =
        path_ + QStringLiteral(".unreadable-") + Clock::shared().wallNow().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int counter = 1; counter < 1000; ++counter) {
        // The first try is the bare timestamped name, the second ends in -2, the last in -999.
        const QString candidate = counter == 1 ? base : base + QLatin1Char('-') + QString::number(counter);
        if (pathTaken(candidate))
            continue;
        // rename never replaces an existing file.
        if (QFile::rename(path_, candidate)) {
            movedAside_ = candidate;
            qWarning().noquote() << "Defaults: unreadable settings file moved to" << candidate;
            return;
        }
        // A name that is taken now was claimed between the check and the rename, so the next is
        // tried. If it is still free, the rename failed for another reason and more names would
        // not help.
        if (!pathTaken(candidate))
            break;
    }
    writable_ = false;
    qWarning().noquote() << "Defaults: unreadable settings file" << path_
                         << "could not be moved aside; settings will not be saved this run";
}

bool Defaults::write() {
    if (!writable_)
        return false;
    // The folder may not exist yet. The result is not checked here, as a failure shows up when the
    // file is opened.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // The bytes go to a temporary that replaces the target only at commit, so each early return
    // below leaves the old file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Defaults: cannot write" << path_ << file.errorString();
        return false;
    }
    const QByteArray bytes = serialize(values_);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        qWarning().noquote() << "Defaults: cannot write" << path_ << file.errorString();
        return false;
    }
    if (!file.commit()) {
        qWarning().noquote() << "Defaults: cannot write" << path_ << file.errorString();
        return false;
    }
    return true;
}

bool Defaults::contains(const QString& key) const { return values_.count(key) > 0; }

std::optional<DefaultsValue> Defaults::value(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

namespace {
// Matches the exact kind with no conversion: an int64_t 3 asked for as a double gives nothing, not
// 3.0.
template <typename T>
std::optional<T> typed(const std::map<QString, DefaultsValue>& values, const QString& key) {
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second))
        return *v;
    return std::nullopt;
}
}  // namespace

std::optional<bool> Defaults::boolValue(const QString& key) const { return typed<bool>(values_, key); }
std::optional<int64_t> Defaults::intValue(const QString& key) const { return typed<int64_t>(values_, key); }
std::optional<double> Defaults::doubleValue(const QString& key) const { return typed<double>(values_, key); }
std::optional<QString> Defaults::stringValue(const QString& key) const { return typed<QString>(values_, key); }
std::optional<QStringList> Defaults::stringListValue(const QString& key) const {
    return typed<QStringList>(values_, key);
}
std::optional<QByteArray> Defaults::dataValue(const QString& key) const { return typed<QByteArray>(values_, key); }
std::optional<QDateTime> Defaults::dateValue(const QString& key) const { return typed<QDateTime>(values_, key); }

bool Defaults::set(const QString& key, DefaultsValue value) {
    // Dates are brought to UTC before the check and the store, which keeps the instant but not the
    // original time zone.
    if (auto* date = std::get_if<QDateTime>(&value))
        *date = date->toUTC();
    // Tested before the map is touched, so a refused value leaves the old one in place, with no
    // write and no callback.
    if (!storable(value)) {
        qWarning().noquote() << "Defaults: value for" << key << "cannot be stored faithfully; not set";
        return false;
    }
    values_.insert_or_assign(key, std::move(value));
    // The whole map is written each time, so a value whose write failed goes out with the next
    // write that succeeds.
    const bool written = write();
    if (onChange)
        onChange(key);
    return written;
}

bool Defaults::remove(const QString& key) {
    // An absent key counts as success, without a write or a callback.
    if (values_.erase(key) == 0)
        return true;
    const bool written = write();
    if (onChange)
        onChange(key);
    return written;
}
