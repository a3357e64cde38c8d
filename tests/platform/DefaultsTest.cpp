/*
 * Tests a typed key-value store against real files in temporary folders. Values are written, read
 * back from disk and compared by kind and exact bits, with one table of cases serving both the
 * file test and the parse and serialize test. Other tests put damaged content, special files or
 * links at the path before the store opens it, then check what was moved aside and that a fresh
 * file can be started. The clock is virtual there, because the moved file's name carries the time
 * to the second.
 */
#include "platform/Defaults.h"
#include "platform/VirtualTime.h"
#include "support/TempDefaults.h"
#include "support/Unblocking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <functional>
#include <cmath>
#include <limits>

namespace {

// A file that cannot be opened reads as empty, so callers that care about the difference check for
// existence separately.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A failed assertion returns from this helper only; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden and system entries are included, so a leftover temporary with a leading dot would show up
// too.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Copies the bits unchanged, so that a NaN keeps its sign and payload.
double nanWithPayload(uint64_t bits) { return std::bit_cast<double>(bits); }

// The name is both the key in the file and the label of a failure.
struct RoundTripCase {
    const char* name;
    DefaultsValue value;
};

// Holds bytes that are not valid UTF-8 as well as zero, so the data survives only if it is encoded
// for a text file.
QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

const std::vector<RoundTripCase>& roundTripCases() {
    // The values sit where a careless format loses something. 2^53 + 1 would become 2^53 if it
    // passed through a double, 3.0 must not come back as an integer, and lone surrogates have no
    // valid UTF-8 form. The date at -86400001 ms is 1969-12-30 23:59:59.999, so both the negative
    // sign and the last millisecond must survive.
    static const std::vector<RoundTripCase> cases = {
        {"true", true},
        {"false", false},
        {"zero", int64_t(0)},
        {"minusOne", int64_t(-1)},
        {"int64Min", std::numeric_limits<int64_t>::min()},
        {"int64Max", std::numeric_limits<int64_t>::max()},
        {"beyondDoublePrecision", int64_t((1LL << 53) + 1)},
        {"tenth", 0.1},
        {"doubleZero", 0.0},
        {"negativeZero", -0.0},
        {"third", 1.0 / 3.0},
        {"doubleMax", std::numeric_limits<double>::max()},
        {"smallestSubnormal", std::numeric_limits<double>::denorm_min()},
        {"smallestNormalNegative", -std::numeric_limits<double>::min()},
        {"integralDouble", 3.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"negativeInfinity", -std::numeric_limits<double>::infinity()},
        {"quietNaN", std::numeric_limits<double>::quiet_NaN()},
        {"nanPayload", nanWithPayload(0x7ff0000000000001ULL)},
        {"negativeNaN", nanWithPayload(0xfff8000000000abcULL)},
        {"emptyString", QString()},
        {"unicodeString", QString::fromUtf8("Ember \u00e9 \u4e2d \U0001F600")},
        {"controlAndQuotes", QString::fromUtf8("a\"b\\c\n\t/\x01") + QChar(0) + QStringLiteral("end")},
        {"loneSurrogates", QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00)},
        {"emptyList", QStringList()},
        {"listWithEmpty", QStringList{QString(), QStringLiteral("a"), QStringLiteral("\u00fc")}},
        {"emptyData", QByteArray()},
        {"everyByte", everyByte()},
        {"epoch", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)},
        {"millisecondDate", QDateTime::fromMSecsSinceEpoch(1767268800123LL, Qt::UTC)},
        {"beforeEpoch", QDateTime::fromMSecsSinceEpoch(-86400001LL, Qt::UTC)},
        {"lastDate", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)},
        {"offsetDate", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::OffsetFromUTC, 3600 * 5)},
    };
    return cases;
}

TEST(DefaultsTest, EveryKindRoundTripsThroughTheFileExactly) {
    TempDefaults defaults;
    // The cases all go into one store, so they must also be able to share a file.
    for (const auto& c : roundTripCases())
        ASSERT_TRUE(defaults->set(QString::fromLatin1(c.name), c.value)) << c.name;
    defaults.reload();
    // One unreadable value makes the whole file move aside. Checking this first tells such a
    // failure apart from a single value that came back changed.
    ASSERT_TRUE(defaults->movedAsidePath().isEmpty());
    for (const auto& c : roundTripCases()) {
        auto back = defaults->value(QString::fromLatin1(c.name));
        ASSERT_TRUE(back.has_value()) << c.name;
        // Plain == would not do: a NaN never equals itself, and 0.0 equals -0.0.
        EXPECT_TRUE(Defaults::identical(*back, c.value)) << c.name << " read back as " << Defaults::serialize({{"v", *back}}).toStdString();
    }
    // Dates come back in UTC.
    EXPECT_EQ(defaults->dateValue("offsetDate")->timeSpec(), Qt::UTC);
    // 05:06:07.008 at five hours ahead of UTC is 00:06:07.008 in UTC. The loop above already
    // accepted this pair, so identical() compares dates by instant and not by offset.
    EXPECT_EQ(defaults->dateValue("offsetDate")->toMSecsSinceEpoch(),
              QDateTime(QDate(2026, 3, 4), QTime(0, 6, 7, 8), Qt::UTC).toMSecsSinceEpoch());
}

TEST(DefaultsTest, IdenticalTellsDoublesApartByBits) {
    EXPECT_FALSE(Defaults::identical(0.0, -0.0));
    EXPECT_TRUE(Defaults::identical(std::nan(""), std::nan("")));
    EXPECT_FALSE(Defaults::identical(nanWithPayload(0x7ff8000000000000ULL), nanWithPayload(0x7ff8000000000001ULL)));
    // The kind counts before the value: the integer 1 and the double 1.0 are different settings,
    // although C++ would call them equal.
    EXPECT_FALSE(Defaults::identical(int64_t(1), 1.0));
    EXPECT_FALSE(Defaults::identical(true, int64_t(1)));
}

TEST(DefaultsTest, TypedReadsAnswerOnlyForTheirOwnKind) {
    TempDefaults defaults;
    // The five values all resemble one, so a read that converted between kinds would find
    // something to return.
    defaults->set("flag", true);
    defaults->set("count", int64_t(1));
    defaults->set("ratio", 1.0);
    defaults->set("name", QStringLiteral("1"));
    defaults->set("bytes", QByteArray("1"));
    // After this the kinds have to come from the file and not from what set() was given.
    defaults.reload();
    EXPECT_EQ(defaults->boolValue("flag"), true);
    EXPECT_FALSE(defaults->intValue("flag"));
    EXPECT_FALSE(defaults->boolValue("count"));
    EXPECT_FALSE(defaults->doubleValue("count"));
    EXPECT_EQ(defaults->intValue("count"), 1);
    EXPECT_FALSE(defaults->intValue("ratio"));
    EXPECT_EQ(defaults->doubleValue("ratio"), 1.0);
    EXPECT_FALSE(defaults->dataValue("name"));
    EXPECT_FALSE(defaults->stringValue("bytes"));
    EXPECT_FALSE(defaults->stringListValue("name"));
    EXPECT_FALSE(defaults->dateValue("name"));
    EXPECT_FALSE(defaults->boolValue("missing"));
    EXPECT_FALSE(defaults->contains("missing"));
}

TEST(DefaultsTest, SetReplacesTheKindAndRemoveDeletesFromTheFile) {
    TempDefaults defaults;
    defaults->set("key", int64_t(5));
    // Setting an existing key replaces value and kind together, so the old integer is no longer
    // readable.
    defaults->set("key", QStringLiteral("five"));
    defaults->set("other", false);
    EXPECT_TRUE(defaults->remove("other"));
    // Removing a key that was never there succeeds, as the wanted state already holds.
    EXPECT_TRUE(defaults->remove("neverThere"));
    defaults.reload();
    EXPECT_EQ(defaults->stringValue("key"), QStringLiteral("five"));
    EXPECT_FALSE(defaults->intValue("key"));
    EXPECT_FALSE(defaults->contains("other"));
}

TEST(DefaultsTest, ValuesTheFileCannotHoldAreRefusedAndChangeNothing) {
    TempDefaults defaults;
    ASSERT_TRUE(defaults->set("date", QDateTime::fromMSecsSinceEpoch(5, Qt::UTC)));
    // Kept to show that a refused value does not touch the file, not even by rewriting it
    // differently.
    const QByteArray before = readFile(defaults.path());
    // The last millisecond of year 9999 is accepted in the round trip table, so the first moment
    // of year 10000 marks the other side of that limit.
    const std::vector<std::pair<const char*, DefaultsValue>> refused = {
        {"invalidDate", QDateTime()},
        {"yearTenThousand", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_FALSE(defaults->set(QString::fromLatin1(name), value)) << name;
        EXPECT_FALSE(defaults->contains(QString::fromLatin1(name))) << name;
    }
    // A refused value for an existing key leaves the earlier date, 5 ms after the epoch, in place.
    EXPECT_FALSE(defaults->set("date", QDateTime()));
    EXPECT_EQ(defaults->dateValue("date")->toMSecsSinceEpoch(), 5);
    EXPECT_EQ(readFile(defaults.path()), before);
}

TEST(DefaultsTest, ChangeHookHearsEveryChangeOfTheValuesAndNothingElse) {
    QTemporaryDir dir;
    // With a plain file where a folder is needed, the second store can never write, while the
    // first one can.
    writeFile(dir.filePath("blocker"), "");
    Defaults unwritable(dir.filePath("blocker/defaults.json"));
    TempDefaults writable;
    for (Defaults* defaults : {writable.defaults.get(), &unwritable}) {
        QStringList heard;
        // The hook refers to this round's list, so the store must not be changed again once the
        // round is over.
        defaults->onChange = [&](const QString& key) { heard.append(key); };
        defaults->set("a", true);
        defaults->set("a", true);
        defaults->set("bad", QDateTime());
        defaults->remove("absent");
        defaults->remove("a");
        // The three calls come from the first set, the second set of the same value and the
        // removal of "a". The refused date and the absent key are silent. Both stores must give
        // the same list, so the hook does not depend on the write succeeding.
        EXPECT_EQ(heard, (QStringList{"a", "a", "a"})) << defaults->filePath().toStdString();
    }
}

TEST(DefaultsTest, MissingFileIsEmptyAndNothingIsWrittenUntilASet) {
    TempDefaults defaults;
    EXPECT_FALSE(defaults->contains("look"));
    EXPECT_TRUE(defaults->movedAsidePath().isEmpty());
    // Opening the store and asking for a key must leave the folder empty.
    EXPECT_TRUE(folderEntries(defaults.dir.path()).isEmpty());
}

TEST(DefaultsTest, CreatesMissingFoldersOnFirstWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config/tobrenvalt/defaults.json");
    {
        // The inner scope ends the first store before the second opens, so the value can only come
        // from disk.
        Defaults defaults(path);
        ASSERT_TRUE(defaults.set("handleHidden", true));
    }
    Defaults again(path);
    EXPECT_EQ(again.boolValue("handleHidden"), true);
}

TEST(DefaultsTest, EveryWriteLeavesOneCompleteFileAndNoTemporaries) {
    TempDefaults defaults;
    std::map<QString, DefaultsValue> expected;
    // Twenty writes share seven keys, and as seven is odd, every reuse of a key switches its kind.
    // key0 is empty data at i = 0, the integer 7 at i = 7 and 1400 bytes of 'o' at i = 14.
    // Replacing large data with a small integer also makes the file shrink at times, which would
    // expose remains of a longer earlier version.
    for (int i = 0; i < 20; ++i) {
        const QString key = QStringLiteral("key%1").arg(i % 7);
        const DefaultsValue value = i % 2 ? DefaultsValue(int64_t(i)) : DefaultsValue(QByteArray(i * 100, char('a' + i)));
        expected.insert_or_assign(key, value);
        ASSERT_TRUE(defaults->set(key, value));
        EXPECT_EQ(folderEntries(defaults.dir.path()), QStringList{"defaults.json"});
        // The bytes are parsed straight from disk after every write, so the store's own memory
        // cannot hide an incomplete file.
        auto onDisk = Defaults::parse(readFile(defaults.path()));
        ASSERT_TRUE(onDisk.has_value()) << "write " << i;
        EXPECT_TRUE(Defaults::identical(*onDisk, expected)) << "write " << i;
    }
}

TEST(DefaultsTest, UnwritableLocationReturnsFalseAndKeepsTheValue) {
    QTemporaryDir dir;
    // A plain file where the folder should be: no user, not even root, can
    // create the defaults file below it.
    writeFile(dir.filePath("blocker"), "not a folder");
    Defaults defaults(dir.filePath("blocker/defaults.json"));
    // The result speaks of the write alone. The value still changes in memory, so the setting
    // holds for as long as this store lives.
    EXPECT_FALSE(defaults.set("motion", false));
    EXPECT_EQ(defaults.boolValue("motion"), false);
    // Removal follows the same rule: false for the file, yet the key is gone from memory.
    EXPECT_FALSE(defaults.remove("motion"));
    EXPECT_FALSE(defaults.contains("motion"));
    EXPECT_EQ(readFile(dir.filePath("blocker")), QByteArray("not a folder"));
}

struct UnreadableCase {
    const char* name;
    QByteArray bytes;
    // Lets the test library print the case's name in place of the raw bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsMovedAsideIntactAndValuesStartEmpty) {
    // The 700 milliseconds show that the time is cut and not rounded: 04:05:06.700 gives 040506 in
    // the name.
    VirtualTime time(0, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 700), Qt::UTC));
    // Must be in force before the store is built, because the constructor does the moving and
    // names the file.
    VirtualTime::Scope scope(time);
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    writeFile(path, GetParam().bytes);

    Defaults defaults(path);
    const QString aside = dir.filePath("defaults.json.unreadable-20260203-040506");
    EXPECT_EQ(defaults.movedAsidePath(), aside);
    EXPECT_FALSE(defaults.contains("motion"));
    // The file is moved and not copied, which leaves the path free for a fresh one.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readFile(aside), GetParam().bytes);

    // Writing starts a fresh file and leaves the moved file alone.
    ASSERT_TRUE(defaults.set("motion", false));
    EXPECT_EQ(readFile(aside), GetParam().bytes);
    // A second store opens the new file, proving that it reached the disk and is readable.
    EXPECT_EQ(Defaults(path).boolValue("motion"), false);
}

// The cases run from damage to the whole file down to one bad value, and each rejects the file as
// a whole. Values are read strictly: 9223372036854775808 is one more than the largest int64, 1e999
// is beyond the largest double, and nan:3ff0000000000000 holds the bits of 1.0, which is no NaN. A
// newer version or an extra member is refused too, so nothing unknown is dropped silently by a
// later write.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"empty", ""},
        UnreadableCase{"truncated", R"({"version":1,"values":{"motion":{"bool":true})"},
        UnreadableCase{"notJson", "motion = true\n"},
        UnreadableCase{"binary", QByteArray("\x00\xff\xfe\x01", 4)},
        UnreadableCase{"topLevelArray", R"([{"version":1}])"},
        UnreadableCase{"missingVersion", R"({"values":{}})"},
        UnreadableCase{"newerVersion", R"({"version":2,"values":{}})"},
        UnreadableCase{"extraTopLevelMember", R"({"version":1,"values":{},"x":0})"},
        UnreadableCase{"valuesNotObject", R"({"version":1,"values":[]})"},
        UnreadableCase{"untaggedValue", R"({"version":1,"values":{"motion":true}})"},
        UnreadableCase{"unknownTag", R"({"version":1,"values":{"motion":{"flag":true}}})"},
        UnreadableCase{"twoTags", R"({"version":1,"values":{"motion":{"bool":true,"int":"1"}}})"},
        UnreadableCase{"boolAsText", R"({"version":1,"values":{"motion":{"bool":"true"}}})"},
        UnreadableCase{"intAsNumber", R"({"version":1,"values":{"edge":{"int":1}}})"},
        UnreadableCase{"intFraction", R"({"version":1,"values":{"edge":{"int":"1.5"}}})"},
        UnreadableCase{"intOverflow", R"({"version":1,"values":{"edge":{"int":"9223372036854775808"}}})"},
        UnreadableCase{"intWithSpace", R"({"version":1,"values":{"edge":{"int":" 1"}}})"},
        UnreadableCase{"doubleWord", R"({"version":1,"values":{"phase":{"double":"abc"}}})"},
        UnreadableCase{"doubleOverflow", R"({"version":1,"values":{"phase":{"double":"1e999"}}})"},
        UnreadableCase{"nanNotNaN", R"({"version":1,"values":{"phase":{"double":"nan:3ff0000000000000"}}})"},
        UnreadableCase{"badBase64", R"({"version":1,"values":{"look":{"data":"**not base64**"}}})"},
        UnreadableCase{"listOfNumbers", R"({"version":1,"values":{"paths":{"strings":[1,2]}}})"},
        UnreadableCase{"badDate", R"({"version":1,"values":{"served":{"date":"yesterday"}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// What stands in place of the settings file, made under `dir` at `path`.
struct SpecialCase {
    const char* name;
    std::function<void(const QString& dir, const QString& path)> make;
    friend void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }
};

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {};

// Nothing but a regular file is read: a FIFO would block the launch for good,
// a device would never end. Each is moved aside as it is, and a fresh file
// starts in its place.
TEST_P(SpecialFileTest, IsMovedAsideWithoutBeingRead) {
    VirtualTime time(0, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC));
    VirtualTime::Scope scope(time);
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    GetParam().make(dir.path(), path);
    // Noted before the store opens, since afterwards nothing is left at the path to ask.
    const bool link = QFileInfo(path).isSymLink();

    // Held by pointer so that the store can be handed out of the callback and used below.
    const std::unique_ptr<Defaults> defaults = withoutBlockingOn(path, [&] { return std::make_unique<Defaults>(path); });
    const QString aside = dir.filePath("defaults.json.unreadable-20260203-040506");
    EXPECT_EQ(defaults->movedAsidePath(), aside);
    const QFileInfo moved(aside);
    // exists() follows a link to its target, so isSymLink() is needed to recognise a link whose
    // target is not found.
    EXPECT_TRUE(moved.exists() || moved.isSymLink());
    EXPECT_EQ(moved.isSymLink(), link);  // the link itself moves, not what it names
    EXPECT_TRUE(defaults->set("motion", false));
    EXPECT_EQ(Defaults(path).boolValue("motion"), false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialFileTest,
    ::testing::Values(
        SpecialCase{"fifo",
                    [](const QString&, const QString& path) {
                        // System calls take the path in the file system's own encoding, which
                        // encodeName() provides.
                        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                    }},
        SpecialCase{"linkToFifo",
                    [](const QString& dir, const QString& path) {
                        // The pipe sits under another name, so only the link stands at the
                        // settings path.
                        const QString fifo = dir + "/elsewhere";
                        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                        ASSERT_TRUE(QFile::link(fifo, path));
                    }},
        SpecialCase{"linkToEndlessDevice",
                    [](const QString&, const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        SpecialCase{"folder", [](const QString&, const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
        SpecialCase{"socket",
                    [](const QString&, const QString& path) {
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        ASSERT_GE(fd, 0);
                        sockaddr_un address = {};
                        address.sun_family = AF_UNIX;
                        const QByteArray native = QFile::encodeName(path);
                        // A socket address has room for a short path only. Strictly less leaves a
                        // byte for the closing zero, which the zeroed struct already holds.
                        ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
                        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
                        // Binding creates the socket's entry in the folder. It stays there after
                        // the descriptor is closed, so the store finds it.
                        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                        ::close(fd);
                    }},
        SpecialCase{"validButOverTheCap",
                    [](const QString&, const QString& path) {
                        // A readable file that only padding makes too large.
                        QByteArray bytes = Defaults::serialize({{QStringLiteral("motion"), true}});
                        // The padding alone equals the cap, so the JSON before it takes the file
                        // over: 60 bytes of JSON would give maxFileBytes + 60.
                        bytes.append(QByteArray(Defaults::maxFileBytes, ' '));
                        writeFile(path, bytes);
                        // parse() accepts these bytes, so the limit belongs to opening a file and
                        // not to parsing.
                        ASSERT_TRUE(Defaults::parse(bytes)) << "the padding alone must not make it unreadable";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultsTest, AFileJustWithinTheCapIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    QByteArray bytes = Defaults::serialize({{QStringLiteral("motion"), true}});
    // Pads to exactly maxFileBytes, which shows that the cap itself is still allowed.
    bytes.append(QByteArray(Defaults::maxFileBytes - bytes.size(), ' '));
    writeFile(path, bytes);
    Defaults defaults(path);
    EXPECT_TRUE(defaults.movedAsidePath().isEmpty());
    EXPECT_EQ(defaults.boolValue("motion"), true);
}

TEST(DefaultsTest, ALinkToARegularFileIsReadThroughIt) {
    QTemporaryDir dir;
    writeFile(dir.filePath("kept-elsewhere.json"), Defaults::serialize({{QStringLiteral("edge"), int64_t(1)}}));
    // What the link leads to decides: this target is a regular file, so the link is read and
    // stays, unlike the links to a pipe or a device.
    ASSERT_TRUE(QFile::link(dir.filePath("kept-elsewhere.json"), dir.filePath("defaults.json")));
    Defaults defaults(dir.filePath("defaults.json"));
    EXPECT_TRUE(defaults.movedAsidePath().isEmpty());
    EXPECT_EQ(defaults.intValue("edge"), 1);
}

TEST(DefaultsTest, SecondUnreadableFileInTheSameSecondGetsItsOwnName) {
    VirtualTime time(0, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC));
    VirtualTime::Scope scope(time);
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QString base = path + ".unreadable-20260203-040506";

    writeFile(path, "first broken file");
    // The temporary store moves the file while it is built, which frees the path for the next
    // broken one.
    EXPECT_EQ(Defaults(path).movedAsidePath(), base);
    writeFile(path, "second broken file");
    // The first file takes the plain name and numbering starts at 2, so a taken name is never
    // reused.
    EXPECT_EQ(Defaults(path).movedAsidePath(), base + "-2");
    // 04:05:06 becomes 04:05:06.5, so the stamp in the name does not change and the number has to
    // tell the files apart.
    time.advance(0.5);  // still the same second
    writeFile(path, "third broken file");
    EXPECT_EQ(Defaults(path).movedAsidePath(), base + "-3");

    // The contents are checked last, to show that no later move replaced an earlier file.
    EXPECT_EQ(readFile(base), "first broken file");
    EXPECT_EQ(readFile(base + "-2"), "second broken file");
    EXPECT_EQ(readFile(base + "-3"), "third broken file");
}

TEST(DefaultsTest, ParseAcceptsWhatSerializeWrites) {
    std::map<QString, DefaultsValue> values;
    // The same cases as in the file test, but without a file, so a failure here lies in the text
    // format and not in the writing or reading.
    for (const auto& c : roundTripCases())
        values.insert_or_assign(QString::fromLatin1(c.name), c.value);
    // Keys need the same escaping as text values, here for quotes and a character outside ASCII.
    values.insert_or_assign(QString::fromUtf8("key with \"quotes\" and \u00e9"), true);
    values.insert_or_assign(QString(), int64_t(7));
    auto back = Defaults::parse(Defaults::serialize(values));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Defaults::identical(*back, values));
}

}  // namespace
