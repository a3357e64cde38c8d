#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <variant>

// One stored value: each kind keeps its type, so a Boolean never reads back as
// an integer or the other way round.
using DefaultsValue = std::variant<bool, int64_t, double, QString, QStringList, QByteArray, QDateTime>;

// The user's settings: a typed key-value store kept in one JSON file
// ($XDG_CONFIG_HOME/tobrenvalt/defaults.json unless another path is given).
// Every change is written at once and atomically (temporary file, then rename),
// so a killed process never leaves a half-written file. A file that cannot be
// read (not a regular file, too large, not a defaults file) is moved aside
// under its name plus a timestamp and never overwritten; the values then
// start empty. Main thread only.
class Defaults {
public:
    explicit Defaults(QString filePath);

    // A larger file is not read but moved aside as unreadable. Even a long
    // desktop history with hundreds of presets and palettes stays below a
    // few MiB.
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

    // The process-wide defaults. The location can be changed before first use
    // (tests point it at a temporary folder).
    static Defaults& standard();
    static void setStandardLocation(const QString& filePath);
    static QString defaultLocation();

    QString filePath() const { return path_; }
    // Path the unreadable file was moved to at load, empty when none was.
    QString movedAsidePath() const { return movedAside_; }

    bool contains(const QString& key) const;
    std::optional<DefaultsValue> value(const QString& key) const;
    // Typed reads: a value only when the key holds exactly that kind.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<int64_t> intValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;

    // Stores a value and writes the file. Returns false when the file could not
    // be written (the value is kept in memory all the same). A value the file
    // cannot hold exactly (an invalid date, a date outside years 0 to 9999)
    // is refused: false, and nothing changes.
    bool set(const QString& key, DefaultsValue value);
    // Removes a key and writes the file (nothing is written when it is absent).
    bool remove(const QString& key);

    // Called after every set or remove that changed the values in memory,
    // with the key, whether or not the file write succeeded.
    std::function<void(const QString& key)> onChange;

    // Parsing and serialising the file format, exposed for the fuzzer and tests.
    // parse returns no map when the bytes are not a valid defaults file.
    static std::optional<std::map<QString, DefaultsValue>> parse(const QByteArray& bytes);
    static QByteArray serialize(const std::map<QString, DefaultsValue>& values);
    // Exact sameness: doubles by bit pattern (so NaN equals itself and -0 is not
    // 0), dates by instant.
    static bool identical(const DefaultsValue& a, const DefaultsValue& b);
    static bool identical(const std::map<QString, DefaultsValue>& a, const std::map<QString, DefaultsValue>& b);
    // Whether the value survives a trip through the file unchanged.
    static bool storable(const DefaultsValue& value);

private:
    void load();
    void moveAside();
    bool write();

    QString path_;
    QString movedAside_;
    bool writable_ = true;  // false when an unreadable file could not be moved aside
    std::map<QString, DefaultsValue> values_;
};
