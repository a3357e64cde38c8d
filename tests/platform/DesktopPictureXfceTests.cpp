/*
 * Checks the XFCE side of DesktopPicture against a shell script that plays xfconf-query and keeps
 * each property as a file in a temporary folder. The fixture writes the script and hands its
 * folder, the store and the log to the backend through the session's environment, so the test
 * process's own environment stays as it is. A test seeds the store with put, calls set or current,
 * then reads the outcome with get and the exact arguments with calls. The environment is handed
 * over when backend() runs, so a change to it needs a new backend.
 */
#include "DesktopPictureTestSupport.h"

#include "platform/DesktopPicture.h"

#include <gtest/gtest.h>

using namespace desktop_picture_test;

namespace {

// Milliseconds for a single set or current call: each call builds its own QDeadlineTimer, so the
// time is not shared across a test.
constexpr int generousMs = 20000;

// A stand-in for xfconf-query keeping the xfce4-desktop channel in a folder,
// one file per property. Like the real one it refuses to set a property that
// does not exist unless asked to create it with a type. Every call's
// arguments go to the log.
const QByteArray fakeXfconfQuery = logArguments + R"SH(channel= prop= value= new=0 type= list=0 set=0
while [ $# -gt 0 ]; do
  case "$1" in
    -c) channel=$2; shift 2;;
    -p) prop=$2; shift 2;;
    -s) value=$2; set=1; shift 2;;
    -n) new=1; shift;;
    -t) type=$2; shift 2;;
    -l) list=1; shift;;
    *) echo "unknown option $1" >&2; exit 2;;
  esac
done
[ "$channel" = xfce4-desktop ] || exit 1
if [ $list = 1 ]; then (cd "$FAKE_XFCONF_STORE" && find . -type f | sed 's|^\.||' | sort); exit 0; fi
case "$prop" in /*) ;; *) exit 1;; esac
case "$prop" in *..*) exit 1;; esac
file="$FAKE_XFCONF_STORE$prop"
if [ $set = 1 ]; then
  if [ ! -f "$file" ] && [ $new = 0 ]; then echo "Property \"$prop\" does not exist" >&2; exit 1; fi
  if [ $new = 1 ] && [ -z "$type" ]; then exit 1; fi
  mkdir -p "$(dirname "$file")" && printf '%s' "$value" > "$file"
  exit
fi
[ -f "$file" ] || exit 1
cat "$file"; echo
)SH";

// GoogleTest builds a new fixture for each test, so each starts with an empty store and no log,
// and the folder goes when the fixture does.
class XfceBackend : public testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(bin());
        QDir().mkpath(store());
        writeScript(QDir(bin()).filePath(QStringLiteral("xfconf-query")), fakeXfconfQuery);
        environment.insert(QStringLiteral("PATH"), bin() + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("FAKE_XFCONF_STORE"), store());
        environment.insert(QStringLiteral("ARGUMENT_LOG"), dir.filePath(QStringLiteral("log")));
    }
    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString store() const { return dir.filePath(QStringLiteral("store")); }

    std::unique_ptr<DesktopPicture> backend() const {
        DesktopSession session;
        session.environment = environment;
        return DesktopPicture::forDesktop(QStringLiteral("XFCE"), session);
    }
    // Seeds a property without going through the script, so nothing reaches the log. The property
    // starts with a slash, which makes plain joining give a path inside the store.
    void put(const QString& property, const QByteArray& value) {
        const QString file = store() + property;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(value);
    }
    // No value means the property was never set, which differs from an empty one. The script
    // stores values without a newline, so the text compares exactly.
    std::optional<QString> get(const QString& property) const {
        QFile in(store() + property);
        if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(in.readAll());
    }
    // For example, "HDMI-1" and 2 give /backdrop/screen0/monitorHDMI-1/workspace2/last-image.
    static QString image(const char* monitor, int workspace) {
        return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/last-image").arg(QLatin1String(monitor)).arg(workspace);
    }
    static QString style(const char* monitor, int workspace) {
        return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/image-style").arg(QLatin1String(monitor)).arg(workspace);
    }
    std::vector<QStringList> calls() const { return loggedCalls(dir.filePath(QStringLiteral("log"))); }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    // The position in this list is the number that set and current take: 0 is eDP-1, 1 is HDMI-1,
    // 2 is DP-2.
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 100, 100), 1, QStringLiteral("eDP-1")},
                                          {QRect(100, 0, 100, 100), 1, QStringLiteral("HDMI-1")},
                                          {QRect(200, 0, 100, 100), 1, QStringLiteral("DP-2")}};
};

// The three monitors start out differently: HDMI-1 has four workspaces, eDP-1 has one and DP-2 has
// none.
TEST_F(XfceBackend, EveryWorkspaceOfEachMonitorGetsItsPicture) {
    for (int w = 0; w < 4; ++w) put(image("HDMI-1", w), "/old/hdmi.png");
    // Only this style exists beforehand, so it must be set without -n while workspaces 1 to 3 need
    // theirs created.
    put(style("HDMI-1", 0), "1");
    put(image("eDP-1", 0), "/old/edp.png");
    // A neighbouring property that set has no business with; it must still be 0 afterwards.
    put(QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/color-style"), "0");
    const QString a = writeSolid(dir.filePath(QStringLiteral("a.png")), {4, 4}, Qt::red);
    const QString b = writeSolid(dir.filePath(QStringLiteral("b.png")), {4, 4}, Qt::blue);
    const QString c = writeSolid(dir.filePath(QStringLiteral("c.png")), {4, 4}, Qt::green);
    const auto xfce = backend();

    ASSERT_TRUE(xfce->set({{0, a}, {1, b}, {2, c}}, screens, QDeadlineTimer(generousMs)));
    EXPECT_EQ(get(image("eDP-1", 0)), a);
    EXPECT_EQ(get(image("eDP-1", 1)), std::nullopt) << "a monitor with workspaces keeps their number";
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(get(image("HDMI-1", w)), b) << w;
        EXPECT_EQ(get(style("HDMI-1", w)), QStringLiteral("5")) << w;
        // A monitor new to xfconf gets every workspace the others have.
        EXPECT_EQ(get(image("DP-2", w)), c) << w;
    }
    EXPECT_EQ(get(QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/color-style")), QStringLiteral("0"));
    const QString expected[] = {a, b, c};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(xfce->current(i, screens[size_t(i)], QDeadlineTimer(generousMs)), expected[i]);

    // New properties are created with their type; existing ones are only set.
    for (const QStringList& call : calls()) {
        // Listing and reading calls carry no -s and are passed over, leaving only the writes.
        const qsizetype p = call.indexOf(QStringLiteral("-p"));
        if (p < 0 || !call.contains(QStringLiteral("-s"))) continue;
        const QString property = call[p + 1];
        const bool created = call.contains(QStringLiteral("-n"));
        // Worked out from the seeds above: for eDP-1 workspace 0, last-image was there and is only
        // set, but image-style was not and must be created.
        const bool isNew = property.contains(QLatin1String("DP-2")) ||
                           (property.endsWith(QLatin1String("image-style")) && property != style("HDMI-1", 0));
        EXPECT_EQ(created, isNew) << property.toStdString();
        if (created) {
            const QString type = property.endsWith(QLatin1String("last-image")) ? QStringLiteral("string") : QStringLiteral("int");
            EXPECT_EQ(call[call.indexOf(QStringLiteral("-t")) + 1], type);
        }
    }
}

// The pictures are never written to disk, so set has to succeed on the path alone. The store is
// empty at first, so HDMI-1 gets just workspace 0, and each later name overwrites the one before.
TEST_F(XfceBackend, HostilePathsArriveAsTheyAreAndNothingElseRuns) {
    const auto xfce = backend();
    for (const HostileName& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        const QString path = dir.filePath(hostile.name);
        ASSERT_TRUE(xfce->set({{1, path}}, screens, QDeadlineTimer(generousMs)));
        EXPECT_EQ(get(image("HDMI-1", 0)), path);
        // The script ends its output with one newline of its own. Only that one may be dropped, as
        // one of the names has newlines inside it.
        EXPECT_EQ(xfce->current(1, screens[1], QDeadlineTimer(generousMs)), path);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(marker)));
        // The touch commands name a relative file, which would land in the working folder of
        // whatever ran them, so the process's own folder is checked too.
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(marker)));
    }
}

TEST_F(XfceBackend, UnsafeOrMissingPiecesSetNothing) {
    const auto xfce = backend();
    // A monitor name that would reach into other properties.
    const std::vector<ScreenInfo> odd{{QRect(0, 0, 10, 10), 1, QStringLiteral("../../evil")}};
    EXPECT_FALSE(xfce->set({{0, dir.filePath(QStringLiteral("a.png"))}}, odd, QDeadlineTimer(generousMs)));
    EXPECT_FALSE(xfce->set({{0, QStringLiteral("-relative.png")}}, screens, QDeadlineTimer(generousMs)));
    // Has to come before the unnamed screen below, whose set does write to the store.
    EXPECT_TRUE(QDir(store()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(xfce->current(0, screens[0], QDeadlineTimer(generousMs)), std::nullopt);

    // A screen without a name stands for its index, as older XFCE names them.
    const std::vector<ScreenInfo> unnamed{{QRect(0, 0, 10, 10), 1, {}}};
    ASSERT_TRUE(xfce->set({{0, dir.filePath(QStringLiteral("a.png"))}}, unnamed, QDeadlineTimer(generousMs)));
    EXPECT_EQ(get(image("0", 0)), dir.filePath(QStringLiteral("a.png")));

    // This folder does not exist, so no xfconf-query can be found. The earlier backend was given
    // the old PATH, hence the new one on the next line.
    environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("nothing")));
    EXPECT_FALSE(backend()->set({{0, dir.filePath(QStringLiteral("a.png"))}}, screens, QDeadlineTimer(generousMs)));
}

}  // namespace
