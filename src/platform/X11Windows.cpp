/*
 * Controls and inspects the program's windows at the X11 level, where Qt has no call of its own
 * for the job. Most functions take Qt's connection and the native window id, then write
 * properties, send the window manager a message or set a shape; without a connection they do
 * nothing or return an empty answer. Properties written directly serve windows not yet mapped,
 * while mapped ones are changed by request. A shared event filter keeps the attention state off
 * chosen windows. The search for other programs' desktop windows also works on a separately opened
 * display.
 */
#include "platform/X11Windows.h"

#include "platform/XcbProperties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QtMath>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Qt's xcb platform sets _NET_WM_WINDOW_TYPE from this dynamic property; the
// value 2 stands for a desktop window.
constexpr const char* qtWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int qtDesktopWindowType = 0x000002;
// Qt's xcb platform maps a window with this property set with a user time of
// 0 (do not focus it on map), as a widget with WA_ShowWithoutActivating.
constexpr const char* qtShowWithoutActivatingProperty = "_q_showWithoutActivating";

// Owns a reply from xcb, which is allocated with malloc and left to the caller to free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) { return Reply<T>(r, &std::free); }

// Null before the application object exists and on platforms without the X11 interface, so callers
// need only this one test.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t* defaultScreen(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    return Xcb::readCardinals(c, w, property, 4096, type);
}

// Replaces the whole list, so atoms that are not named here are lost; addStates is the variant
// that keeps them.
void setAtoms(xcb_connection_t* c, xcb_window_t w, const char* property, std::initializer_list<const char*> names) {
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        atoms.push_back(Xcb::internAtom(c, name));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Xcb::internAtom(c, property), XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

// Adds state atoms to those the window already holds.
void addStates(xcb_connection_t* c, xcb_window_t w, std::initializer_list<const char*> names) {
    const xcb_atom_t property = Xcb::internAtom(c, "_NET_WM_STATE");
    std::vector<uint32_t> atoms = cardinals(c, w, property, XCB_ATOM_ATOM);
    for (const char* name : names) {
        const xcb_atom_t a = Xcb::internAtom(c, name);
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
}

std::vector<xcb_rectangle_t> nativeRects(QWindow* window, const QRegion& region) {
    const qreal scale = window->devicePixelRatio();
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region) {
        // Rounds outwards so that no partly covered pixel is lost. With a scale of 1.5, x 1 and
        // width 2 span 1.5 to 4.5, which becomes pixels 1 to 4, a width of 4. The 1 is taken off
        // because QRect's second corner is inclusive.
        const QRect n(QPoint(qFloor(r.x() * scale), qFloor(r.y() * scale)),
                      QPoint(qCeil((r.x() + r.width()) * scale) - 1, qCeil((r.y() + r.height()) * scale) - 1));
        rects.push_back({int16_t(n.x()), int16_t(n.y()), uint16_t(n.width()), uint16_t(n.height())});
    }
    return rects;
}

// A failed request gives the same empty list as a shape without any area, so callers cannot tell
// the two apart.
std::vector<QRect> shapeRects(xcb_connection_t* c, xcb_window_t w, xcb_shape_kind_t kind) {
    auto r = reply(xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, kind), nullptr));
    std::vector<QRect> out;
    if (!r)
        return out;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i)
        out.emplace_back(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return out;
}

bool isOurs(xcb_connection_t* c, xcb_window_t w) {
    // A window that states no process id counts as another program's.
    const auto pid = cardinals(c, w, Xcb::internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return !pid.empty() && pid.front() == uint32_t(getpid());
}

bool hasDesktopType(xcb_connection_t* c, xcb_window_t w, xcb_atom_t desktopType) {
    // The property is a list in order of preference, so the desktop type counts at any position.
    for (uint32_t a : cardinals(c, w, Xcb::internAtom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM))
        if (a == desktopType)
            return true;
    return false;
}

std::vector<uint32_t> foreignDesktopWindowsOn(xcb_connection_t* c) {
    std::vector<uint32_t> found;
    const xcb_window_t root = defaultScreen(c)->root;
    const xcb_atom_t desktopType = Xcb::internAtom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    std::vector<uint32_t> candidates = cardinals(c, root, Xcb::internAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // Without a window manager's client list, look at the root's children.
    if (candidates.empty()) {
        auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    // The type is tested first, so the process id is read just for the few windows that are
    // desktops.
    for (uint32_t w : candidates)
        if (hasDesktopType(c, w, desktopType) && !isOurs(c, w))
            found.push_back(w);
    return found;
}

QByteArray textProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    return Xcb::readBytes(c, w, property, XCB_ATOM_STRING, 1024);
}

// WM_CLASS (instance and class), then the name of the process behind
// _NET_WM_PID when the window says it runs on this machine.
QStringList ownerNames(xcb_connection_t* c, xcb_window_t w) {
    QStringList names;
    // Both strings end in a zero byte, so the split leaves an empty last part, which is skipped.
    for (const QByteArray& part : textProperty(c, w, XCB_ATOM_WM_CLASS).split('\0'))
        if (!part.isEmpty())
            names << QString::fromLatin1(part);
    // Zero-filled, with the last byte held back below, so the name stays terminated even if it is
    // cut short.
    char host[256] = {};
    const QByteArray machine = textProperty(c, w, XCB_ATOM_WM_CLIENT_MACHINE);
    const auto pid = cardinals(c, w, Xcb::internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    // A process id means something only on its own machine; looked up here for a remote client, it
    // could name an unrelated process.
    if (!pid.empty() && !machine.isEmpty() && ::gethostname(host, sizeof host - 1) == 0 && machine == host) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid.front()));
        // The process may have ended by now, in which case the names from WM_CLASS stand alone.
        // The trim removes the newline that ends the file.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.read(64).trimmed());
    }
    return names;
}

// Asks the window manager to remove (0) or add (1) a state of a mapped window.
void changeState(xcb_connection_t* c, xcb_window_t w, uint32_t action, const char* name) {
    const xcb_window_t root = defaultScreen(c)->root;
    constexpr uint32_t sourceApplication = 1;
    // Sent to the root with the masks that reach the window manager, which owns the state of a
    // mapped window. One message can change two states; the 0 says there is no second one.
    Xcb::sendClientMessage(c, root, w, Xcb::internAtom(c, "_NET_WM_STATE"),
                           {action, Xcb::internAtom(c, name), 0, sourceApplication},
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void removeState(xcb_connection_t* c, xcb_window_t w, const char* name) { changeState(c, w, 0, name); }

bool demandsAttention(xcb_connection_t* c, xcb_window_t w) {
    const xcb_atom_t attention = Xcb::internAtom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    const auto states = cardinals(c, w, Xcb::internAtom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), attention) != states.end();
}

// Watches the _NET_WM_STATE of the windows that must never ask for attention
// (Qt's windows already listen to their property changes).
class AttentionFilter final : public QAbstractNativeEventFilter {
public:
    static AttentionFilter& shared() {
        // Created and installed once, on the first window to be watched, and never deleted, so the
        // list lasts as long as the program.
        static AttentionFilter* filter = [] {
            auto* f = new AttentionFilter;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }
    void watch(xcb_connection_t* c, xcb_window_t w) {
        // Keeps one entry per window when it is prepared more than once.
        if (std::find(windows_.begin(), windows_.end(), w) == windows_.end())
            windows_.push_back(w);
        // The state may have been set before watching began, and no event would report it any
        // more.
        check(c, w);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        // The server can hand out the id of a destroyed window again, so a stale entry could make
        // the filter act on a different window.
        if (kind == XCB_DESTROY_NOTIFY) {
            std::erase(windows_, reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            return false;
        }
        if (kind != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (std::find(windows_.begin(), windows_.end(), property->window) == windows_.end())
            return false;
        if (xcb_connection_t* c = connection(); c && property->atom == Xcb::internAtom(c, "_NET_WM_STATE"))
            check(c, property->window);
        // False in every branch: the filter only listens, and Qt must still handle the event.
        return false;
    }

private:
    static void check(xcb_connection_t* c, xcb_window_t w) {
        // The removal changes the property again and so brings another event. That second check
        // finds the state gone and sends nothing, which ends the exchange.
        if (demandsAttention(c, w)) {
            removeState(c, w, "_NET_WM_STATE_DEMANDS_ATTENTION");
            xcb_flush(c);
        }
    }
    std::vector<xcb_window_t> windows_;
};

}  // namespace

namespace X11Windows {

bool available() { return connection() != nullptr; }

void prepareDesktopWindow(QWindow* window) {
    // Flags and dynamic properties come before create(), so that Qt has them when it makes the
    // native window. They are set on every platform; the steps after the connection test need X11.
    window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus |
                     Qt::WindowTransparentForInput);
    window->setProperty(qtWindowTypeProperty, qtDesktopWindowType);
    window->setProperty(qtShowWithoutActivatingProperty, true);
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // Makes the native window without showing it. The property writes need its id, and
    // setInputRegion and refuseAttention return early without a handle.
    window->create();
    const xcb_window_t w = xcb_window_t(window->winId());
    // Written before the window is mapped: the window manager reads them then,
    // and Qt keeps state atoms it does not manage itself.
    setAtoms(c, w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    setAtoms(c, w, "_NET_WM_STATE",
             {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    // The value EWMH reserves for all desktops, in place of an index.
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Xcb::internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // An empty region takes no pointer input, so presses reach whatever lies below.
    setInputRegion(window, QRegion());
    refuseAttention(window);
    xcb_flush(c);
}

void preparePanelWindow(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window->handle())
        return;
    const xcb_window_t w = xcb_window_t(window->winId());
    // Adds to the list instead of replacing it, so states Qt has already written survive. As these
    // are direct writes, the call belongs after the native window is created and before it is
    // mapped.
    addStates(c, w, {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Xcb::internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(c);
}

void keepAbove(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->handle() || !window->isVisible())
        return;
    const auto w = xcb_window_t(window->winId());
    // Adding a state the window already has changes nothing, so it is removed first; the add is
    // then a real change for the window manager to act on. The order matters, as the reverse would
    // leave the window without the state.
    changeState(c, w, 0, "_NET_WM_STATE_ABOVE");
    changeState(c, w, 1, "_NET_WM_STATE_ABOVE");
    xcb_flush(c);
}

void setInputRegion(QWindow* window, const QRegion& region) {
    xcb_connection_t* c = connection();
    if (!c || !window->handle())
        return;
    // An empty region gives zero rectangles, which sets an empty input shape and lets all input
    // through. It does not bring back the default shape.
    const auto rects = nativeRects(window, region);
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window->winId()), 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(c);
}

void setBoundingRegion(QWindow* window, const std::optional<QRegion>& region) {
    xcb_connection_t* c = connection();
    if (!c || !window->handle())
        return;
    const auto w = xcb_window_t(window->winId());
    // No region and an empty region are opposites here: a mask of none removes the shape and
    // restores the full rectangle, while zero rectangles leave nothing of the window visible.
    if (!region) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_PIXMAP_NONE);
    } else {
        const auto rects = nativeRects(window, *region);
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             uint32_t(rects.size()), rects.data());
    }
    xcb_flush(c);
}

void refuseAttention(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->handle())
        return;
    AttentionFilter::shared().watch(c, xcb_window_t(window->winId()));
}

void takeFocusAfterPress(QWindow* window, unsigned long pressTime) {
    xcb_connection_t* c = connection();
    // Zero is X's value for the current time, which would skip the ordering check that the press
    // time is there for.
    if (!c || !window || !window->handle() || pressTime == 0)
        return;
    // The server ignores the request if the focus has changed since the given time, so a late call
    // cannot take the focus back from a newer choice. If the window later becomes unviewable, the
    // focus goes to its parent.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), xcb_timestamp_t(pressTime));
    xcb_flush(c);
}

QString windowManagerName() {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_atom_t check = Xcb::internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    // The root names a helper window, and that window must name itself through the same property.
    // If the root says 77, window 77 must also say 77 before its name is read.
    const auto wm = cardinals(c, defaultScreen(c)->root, check, XCB_ATOM_WINDOW);
    // A stale property names a window that is gone or no longer points to itself.
    if (wm.empty() || cardinals(c, wm.front(), check, XCB_ATOM_WINDOW) != wm)
        return {};
    return QString::fromUtf8(Xcb::readBytes(c, wm.front(), Xcb::internAtom(c, "_NET_WM_NAME"),
                                            Xcb::internAtom(c, "UTF8_STRING"), 256));
}

bool compositorActive() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const int screen = 0;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_atom_t selection = Xcb::internAtom(c, name.constData());
    // A compositing manager announces itself by owning the selection named for its screen, here
    // _NET_WM_CM_S0. No owner, or no reply, means none is active.
    auto r = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

bool foreignDesktopWindowPresent() { return !foreignDesktopWindows().empty(); }

std::vector<uint32_t> foreignDesktopWindows() {
    xcb_connection_t* c = connection();
    return c ? foreignDesktopWindowsOn(c) : std::vector<uint32_t>{};
}

std::vector<DesktopWindowOwner> foreignDesktopOwners(const QString& display) {
    std::vector<DesktopWindowOwner> owners;
    if (display.isEmpty())
        return owners;
    // A connection of its own, because the display asked about need not be the one Qt is using.
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object is disconnected in both cases.
    if (!xcb_connection_has_error(c)) {
        for (uint32_t w : foreignDesktopWindowsOn(c))
            owners.push_back({w, ownerNames(c, w)});
    }
    xcb_disconnect(c);
    return owners;
}


// Tells whether a press at this point would land in one of the program's windows. It follows the
// window tree down from the root, so another program's window on top leads the search into that
// window and the answer is false.
bool ownWindowAt(const QPoint& at) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    std::vector<xcb_window_t> ours;
    // Windows without a handle are left out, since winId() would create a native window for them.
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            ours.push_back(xcb_window_t(window->winId()));
    const qreal scale = qGuiApp->devicePixelRatio();
    const xcb_window_t root = defaultScreen(c)->root;
    // Turns Qt's logical position into server pixels: 100 at a scale of 1.5 becomes 150.
    const auto x = int16_t(qRound(at.x() * scale));
    const auto y = int16_t(qRound(at.y() * scale));
    // Down the tree: each step names the child of the last window that holds
    // the point, as the server finds it for a press.
    xcb_window_t current = root;
    // One step is seldom enough, as a window manager may wrap a window in a frame of its own. The
    // limit ends the search even if the tree changes while it is being walked.
    for (int depth = 0; depth < 64; ++depth) {
        // The source stays the root at each step because x and y are root coordinates; only the
        // window whose child is wanted changes.
        auto r = reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, root, current, x, y), nullptr));
        if (!r || r->child == XCB_WINDOW_NONE)
            return false;
        current = r->child;
        if (std::find(ours.begin(), ours.end(), current) != ours.end())
            return true;
    }
    return false;
}

// Reads back what the server holds for a window, one property at a time. A property that is
// missing or too short leaves its field at the default in WindowInfo, so a partial answer is still
// returned.
std::optional<WindowInfo> inspect(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window->handle())
        return std::nullopt;
    const auto w = xcb_window_t(window->winId());
    WindowInfo info;
    for (uint32_t a : cardinals(c, w, Xcb::internAtom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM))
        info.types << Xcb::atomName(c, a);
    for (uint32_t a : cardinals(c, w, Xcb::internAtom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM))
        info.states << Xcb::atomName(c, a);
    const auto desktop = cardinals(c, w, Xcb::internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (!desktop.empty())
        info.desktop = desktop.front();
    const auto hints = cardinals(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    // The first value holds flags that say which later fields count. Flags of 1 with a second
    // value of 0 mean the window declines focus; without that flag the second value is ignored.
    if (hints.size() >= 2 && (hints[0] & 1u))  // InputHint flag
        info.acceptsFocus = hints[1] != 0;
    info.urgent = !hints.empty() && (hints[0] & 256u);  // XUrgencyHint
    const xcb_atom_t userTime = Xcb::internAtom(c, "_NET_WM_USER_TIME");
    // A client may keep its user time on a separate window and name it here; otherwise the time is
    // on the window itself.
    const auto timeWindow = cardinals(c, w, Xcb::internAtom(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
    const auto time = cardinals(c, timeWindow.empty() ? w : timeWindow.front(), userTime, XCB_ATOM_CARDINAL);
    if (!time.empty())
        info.userTime = time.front();
    // The position is relative to the parent, so inside a window manager's frame it is the offset
    // within that frame and not the place on the screen.
    if (auto g = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr)))
        info.geometry = QRect(g->x, g->y, g->width, g->height);
    // Viewable requires every ancestor to be mapped too, so a window inside an unmapped frame
    // reads as not mapped.
    if (auto a = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)))
        info.mapped = a->map_state == XCB_MAP_STATE_VIEWABLE;
    info.inputRects = shapeRects(c, w, XCB_SHAPE_SK_INPUT);
    info.boundingRects = shapeRects(c, w, XCB_SHAPE_SK_BOUNDING);
    const xcb_atom_t motif = Xcb::internAtom(c, "_MOTIF_WM_HINTS");
    // This property uses its own atom as its type. It starts with flags, functions and
    // decorations: the values 2, 0, 0 set the decorations to 0 and leave the functions unset.
    const auto mwm = cardinals(c, w, motif, motif);
    if (mwm.size() >= 3) {
        if (mwm[0] & 1u)  // MWM_HINTS_FUNCTIONS
            info.motifFunctions = mwm[1];
        if (mwm[0] & 2u)  // MWM_HINTS_DECORATIONS
            info.motifDecorations = mwm[2];
    }
    // WM_SIZE_HINTS: flags, then x, y, width, height, min, max (PMinSize 16, PMaxSize 32).
    const auto size = cardinals(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    // Nine values reach index 8, the maximum height. Flags of 48 (16 + 32) fill both sizes, while
    // flags of 16 take the minimum from indexes 5 and 6 and leave the maximum alone.
    if (size.size() >= 9) {
        if (size[0] & 16u)
            info.minSize = QSize(int(size[5]), int(size[6]));
        if (size[0] & 32u)
            info.maxSize = QSize(int(size[7]), int(size[8]));
    }
    return info;
}

}  // namespace X11Windows
