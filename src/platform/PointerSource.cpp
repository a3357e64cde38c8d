/*
 * Turns what the pointer does anywhere on an X display into the signals moved, pressed and
 * released. A caller gets the one shared source, or the source installed in its place. The system
 * source first tries XInput2 raw events on a private X connection; each time that socket becomes
 * readable, a whole batch is drained and folded into a few signals. When raw input can't be set
 * up, or the connection dies later, a timer compares positions instead and moved is then the only
 * signal.
 */
#include "platform/PointerSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <vector>

namespace {

// Not owned; while it is null, shared() answers with the system source.
PointerSource* installedSource = nullptr;

constexpr uint32_t leftButton = 1;
constexpr uint32_t rightButton = 3;

}  // namespace

PointerSource& PointerSource::shared() {
    // Checked before the static below, so a source installed early keeps the system one from being
    // built and from opening an X connection.
    if (installedSource)
        return *installedSource;
    static SystemPointerSource* system = new SystemPointerSource(qApp);
    return *system;
}

// Affects later shared() calls only: connections already made to the previous source stay with
// that source.
void PointerSource::setShared(PointerSource* source) { installedSource = source; }

struct SystemPointerSource::RawInput {
    xcb_connection_t* connection = nullptr;
    uint8_t opcode = 0;
    QSocketNotifier* notifier = nullptr;
    // The notifier goes first because it watches the socket that xcb_disconnect() closes.
    ~RawInput() {
        delete notifier;
        if (connection)
            xcb_disconnect(connection);
    }
};

SystemPointerSource::SystemPointerSource(QObject* parent) : PointerSource(parent) {
    if (!startRawInput())
        startPolling();
}

// Defined here, where RawInput is complete, because unique_ptr must see its destructor.
SystemPointerSource::~SystemPointerSource() = default;

QPoint SystemPointerSource::position() const { return QCursor::pos(); }

bool SystemPointerSource::startRawInput() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto raw = std::make_unique<RawInput>();
    raw->connection = xcb_connect(nullptr, nullptr);
    xcb_connection_t* c = raw->connection;
    // xcb_connect() returns an object even on failure, and it still has to be disconnected;
    // RawInput's destructor does that on each early return.
    if (xcb_connection_has_error(c))
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    raw->opcode = extension->major_opcode;
    // Raw events need XInput 2.0; delivery during other clients' grabs 2.1.
    auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
    const bool recent = version && version->major_version >= 2;
    std::free(version);
    if (!recent)
        return false;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The request reads mask_len 32-bit words straight after the head, so bits must follow it
    // directly.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    // Master devices only, so a click isn't reported for the physical device and again for its
    // master.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    xcb_generic_error_t* error = xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &mask.head));
    if (error) {
        std::free(error);
        return false;
    }
    raw->notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(raw->notifier, &QSocketNotifier::activated, this, &SystemPointerSource::readRawEvents);
    // Must be set before the call below, since readRawEvents() returns at once without it.
    raw_ = std::move(raw);
    // Events may already wait in the connection's queue.
    readRawEvents();
    // Still true if that first read lost the connection: it has then started polling itself, and
    // false would make the constructor start it again.
    return true;
}

void SystemPointerSource::readRawEvents() {
    if (!raw_)
        return;
    xcb_connection_t* c = raw_->connection;
    bool motion = false;
    std::vector<uint32_t> presses;
    int releases = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
            auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            // All extensions share the generic event type; the opcode tells XInput's apart.
            if (generic->extension == raw_->opcode) {
                switch (generic->event_type) {
                case XCB_INPUT_RAW_MOTION:
                    motion = true;
                    break;
                case XCB_INPUT_RAW_BUTTON_PRESS: {
                    const uint32_t button = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event)->detail;
                    if (button == leftButton || button == rightButton)
                        presses.push_back(button);
                    break;
                }
                case XCB_INPUT_RAW_BUTTON_RELEASE: {
                    const uint32_t button = reinterpret_cast<xcb_input_raw_button_release_event_t*>(event)->detail;
                    // A left release also counts as motion, so listeners get moved at the end of a
                    // drag even if nothing else moved.
                    if (button == leftButton)
                        motion = true;
                    if (button == leftButton || button == rightButton)
                        ++releases;
                    break;
                }
                default:
                    break;
                }
            }
        }
        std::free(event);
    }
    if (xcb_connection_has_error(c)) {
        // The display went away: poll instead of spinning on a dead socket.
        raw_.reset();
        startPolling();
        return;
    }
    if (presses.empty() && !motion && !releases)
        return;
    // Raw events carry no desktop position, so it is asked once for the batch. Order within a
    // batch is not kept: press, three motions and a left release give pressed, released and one
    // moved.
    const QPoint at = position();
    for (size_t i = 0; i < presses.size(); ++i)
        Q_EMIT pressed(at);
    for (int i = 0; i < releases; ++i)
        Q_EMIT released();
    if (motion)
        Q_EMIT moved();
}

void SystemPointerSource::startPolling() {
    // Taken first, so the first tick reports a move only if the pointer really moved since.
    lastPolled_ = position();
    pollTimer_.setInterval(pollIntervalMs);
    pollTimer_.setTimerType(Qt::CoarseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &SystemPointerSource::poll, Qt::UniqueConnection);
    pollTimer_.start();
}

void SystemPointerSource::poll() {
    const QPoint now = position();
    if (now == lastPolled_)
        return;
    lastPolled_ = now;
    Q_EMIT moved();
}
