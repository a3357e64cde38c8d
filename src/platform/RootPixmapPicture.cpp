/*
 * Paints the pictures of all screens into one pixmap the size of the X root window and makes it
 * the root's background. set() merges the new pictures with those recorded earlier, draws, waits
 * for the server to confirm, and only then replaces the old pixmap and publishes the new one in
 * root properties. A JSON record beside them ties the pixmap's id to the picture paths, and
 * current() answers from it. No state is kept between calls: each opens its own connection, and
 * the pixmap outlives it because its resources are retained. The last functions read the published
 * state and pixels back.
 */
#include "platform/RootPixmapPicture.h"

#include "platform/SpannedPicture.h"
#include "platform/XcbProperties.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Replies from xcb are allocated with malloc, so they need free() and not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A failed request gives a null reply; the result is then empty and nothing is freed.
template <typename T>
Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The pictures each screen got, kept on the root next to the pixmap so a later
// run can tell its own pixmap from another program's.
constexpr const char* recordName = "_TOBRENVALT_ROOT_PICTURES";
// Put requests stay well below the server's limit and bounded in memory.
constexpr uint32_t largestChunkBytes = 4u << 20;

// One connection per call. A null screen stands for every kind of failure, so ok() must be checked
// before anything else is used.
struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;

    explicit Connection(const QString& display) {
        // xcb_connect() would take an empty name to mean this process's own DISPLAY.
        if (display.isEmpty()) return;
        int number = 0;
        c = xcb_connect(display.toLocal8Bit().constData(), &number);
        // The failed connection stays in c so that the destructor still releases it.
        if (xcb_connection_has_error(c)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Steps to the screen the display name asks for: ":0.1" gives number 1, one step. A number
        // past the last screen leaves screen null.
        for (int i = 0; it.rem && i < number; ++i) xcb_screen_next(&it);
        if (it.rem) screen = it.data;
    }
    ~Connection() {
        if (c) xcb_disconnect(c);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return screen != nullptr; }
    xcb_window_t root() const { return screen->root; }

    xcb_atom_t atom(const char* name) const { return Xcb::internAtom(c, name); }

    std::optional<uint32_t> pixmapProperty(const char* name) const {
        const auto reply = own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root(), atom(name), XCB_ATOM_PIXMAP, 0, 1), nullptr));
        // A missing property also gets a reply, but with no type, so the type is compared and not
        // just the reply. The length is in bytes: one 32-bit id.
        if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    void setPixmapProperty(const char* name, uint32_t pixmap) const {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root(), atom(name), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }

    // A drawable that exists and is not a window.
    bool isPixmap(uint32_t id) const {
        // The geometry request works for windows and pixmaps, the attributes request for windows
        // only. Errors from both are dropped by the reply calls, so a later sync() doesn't count
        // them.
        const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        if (!geometry) return false;
        const auto window = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        return !window;
    }

    // Waits for the server to handle everything sent; false when any of it failed.
    bool sync() const {
        // The server handles requests in order, so once this reply is here, the errors of all
        // earlier requests have arrived too.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        bool failed = xcb_connection_has_error(c) != 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // Errors of requests without a reply come through the event queue with type 0. The
            // queue is emptied, so a second sync() reports only what failed since the first.
            failed |= event->response_type == 0;
            free(event);
        }
        return !failed;
    }
};

// How the root window's depth lays out a pixel in a Z pixmap.
struct PixelLayout {
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    bool lsbFirst = true;
    uint32_t red = 0, green = 0, blue = 0;

    // Pixels laid out exactly like QImage::Format_RGB32 in memory.
    bool matchesRgb32() const {
        const bool hostLsb = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        return bitsPerPixel == 32 && lsbFirst == hostLsb && red == 0xff0000 && green == 0xff00 && blue == 0xff;
    }
    // Bytes per row, rounded up to the pad, which is in bits. Five pixels of 24 bits padded to 32:
    // 120 bits become 128, so 16 bytes.
    int stride(int width) const { return (width * bitsPerPixel + scanlinePad - 1) / scanlinePad * scanlinePad / 8; }
};

// Bits per pixel come from the format listed for the root's depth, the colour masks from the
// root's visual.
std::optional<PixelLayout> layoutOf(const Connection& x) {
    PixelLayout layout;
    const xcb_setup_t* setup = xcb_get_setup(x.c);
    layout.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Depth and storage size differ: pixels of depth 24 often take 32 bits.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == x.screen->root_depth) {
            layout.bitsPerPixel = it.data->bits_per_pixel;
            layout.scanlinePad = it.data->scanline_pad;
        }
    for (auto depths = xcb_screen_allowed_depths_iterator(x.screen); depths.rem; xcb_depth_next(&depths))
        for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == x.screen->root_visual &&
                (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || visual.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)) {
                layout.red = visual.data->red_mask;
                layout.green = visual.data->green_mask;
                layout.blue = visual.data->blue_mask;
            }
    // Whole bytes are needed by packRows(), and nonzero masks by channel() and unchannel(), which
    // shift and divide by them. A root visual with a colour table leaves the masks at zero and is
    // turned down here.
    const bool supported = (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32) &&
                           layout.scanlinePad >= 8 && layout.red && layout.green && layout.blue;
    if (!supported) return std::nullopt;
    return layout;
}

// Scales 0 ... 255 to the mask's range, rounded, and moves it into place. For mask 0xf800 and
// value 200: shift 11, top 31, (6200 + 127) / 255 = 24, giving 0xc000.
uint32_t channel(uint32_t value8, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    return ((value8 * top + 127) / 255) << shift;
}

// The way back, also rounded: 0xc000 under mask 0xf800 holds 24, and (6120 + 15) / 31 = 197. Fine
// steps are lost on narrow channels, so 200 doesn't return as 200.
int unchannel(uint32_t pixel, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    return int((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// Rows [first, first + count) of an RGB32 image in the server's pixel layout.
QByteArray packRows(const QImage& image, int first, int count, const PixelLayout& layout) {
    const int stride = layout.stride(image.width());
    const int bytes = layout.bitsPerPixel / 8;
    // Zero-filled, so the padding at the end of each row has a defined value.
    QByteArray packed(qsizetype(stride) * count, '\0');
    for (int row = 0; row < count; ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(first + row));
        auto* out = reinterpret_cast<uchar*>(packed.data()) + qsizetype(row) * stride;
        for (int x = 0; x < image.width(); ++x, out += bytes) {
            const uint32_t pixel = channel(qRed(source[x]), layout.red) | channel(qGreen(source[x]), layout.green) |
                                   channel(qBlue(source[x]), layout.blue);
            // Written byte by byte in the server's order, whatever the host's: a 16-bit 0xc000
            // becomes 00 c0 for least significant first, else c0 00.
            for (int b = 0; b < bytes; ++b)
                out[b] = uchar(pixel >> (8 * (layout.lsbFirst ? b : bytes - 1 - b)));
        }
    }
    return packed;
}

// Draws an RGB32 image into the pixmap at `at`, in requests the server takes.
void putImage(const Connection& x, xcb_pixmap_t pixmap, xcb_gcontext_t gc, const QImage& image, QPoint at,
              const PixelLayout& layout) {
    // The limit is given in units of four bytes; 32 bytes are left for the request's header.
    const uint32_t requestBytes = xcb_get_maximum_request_length(x.c) * 4;
    const uint32_t room = std::min(requestBytes - 32, largestChunkBytes);
    const int stride = layout.stride(image.width());
    // With 4 MiB of room and 1920 pixels of 32 bits, a row is 7680 bytes and 546 rows fit, so 1080
    // rows go out as 546 and 534.
    const int rowsPerChunk = std::max(1, int(room / uint32_t(stride)));
    for (int first = 0; first < image.height(); first += rowsPerChunk) {
        const int count = std::min(rowsPerChunk, image.height() - first);
        QByteArray packed;
        const uint8_t* data = image.constScanLine(first);
        // The image's own memory can be sent only when both pixel format and row length match the
        // server's; otherwise the rows are repacked.
        if (!layout.matchesRgb32() || image.bytesPerLine() != stride) {
            packed = packRows(image, first, count, layout);
            data = reinterpret_cast<const uint8_t*>(packed.constData());
        }
        xcb_put_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(count),
                      int16_t(at.x()), int16_t(at.y() + first), 0, x.screen->root_depth, uint32_t(stride) * count, data);
    }
}

// Without a pixmap the other two fields keep their defaults.
struct RootState {
    std::optional<uint32_t> pixmap;  // _XROOTPMAP_ID
    bool ours = false;               // set by this program, with its pictures recorded
    std::vector<QString> pictures;
};

RootState readState(const Connection& x) {
    RootState state;
    state.pixmap = x.pixmapProperty("_XROOTPMAP_ID");
    if (!state.pixmap) return state;
    const auto reply = own(xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, x.root(), x.atom(recordName), x.atom("UTF8_STRING"), 0, 1u << 20), nullptr));
    if (!reply) return state;
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    const QJsonObject record = QJsonDocument::fromJson(bytes).object();
    // Another program replaces the pixmap id but leaves our record behind, so the record counts
    // only while it names the current pixmap. A double holds any 32-bit id exactly, and the
    // default -1 matches none.
    if (record.value(QStringLiteral("pixmap")).toDouble(-1) != double(*state.pixmap)) return state;
    state.ours = true;
    // The position in the array is the screen index.
    for (const QJsonValue& picture : record.value(QStringLiteral("pictures")).toArray())
        state.pictures.push_back(picture.toString());
    return state;
}

void writeRecord(const Connection& x, uint32_t pixmap, const std::vector<QString>& pictures) {
    QJsonArray list;
    for (const QString& picture : pictures) list.append(picture);
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("pixmap"), double(pixmap)}, {QStringLiteral("pictures"), list}})
            .toJson(QJsonDocument::Compact);
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.root(), x.atom(recordName), x.atom("UTF8_STRING"), 8,
                        uint32_t(bytes.size()), bytes.constData());
}
}  // namespace

RootPixmapPicture::RootPixmapPicture(DesktopSession session)
    : display_(session.environment.value(QStringLiteral("DISPLAY"))) {}

bool RootPixmapPicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                            QDeadlineTimer) {
    if (pictures.empty() || screens.empty()) return false;
    const Connection x(display_);
    if (!x.ok()) return false;
    const std::optional<PixelLayout> layout = layoutOf(x);
    if (!layout) return false;

    // Screens not in this call keep the pictures recorded with our pixmap.
    const RootState before = readState(x);
    // One path per screen; an empty one means black. Screens beyond the record start empty, and
    // recorded screens that no longer exist are dropped.
    std::vector<QString> wanted(screens.size());
    if (before.ours)
        std::copy_n(before.pictures.begin(), std::min(before.pictures.size(), wanted.size()), wanted.begin());
    // A false here doesn't stop the drawing; it only makes the final result false.
    bool complete = place(pictures, wanted);

    const QRect rootRect(0, 0, x.screen->width_in_pixels, x.screen->height_in_pixels);
    const xcb_pixmap_t pixmap = xcb_generate_id(x.c);
    // A background pixmap must have the same depth as its window.
    xcb_create_pixmap(x.c, x.screen->root_depth, pixmap, x.root(), uint16_t(rootRect.width()), uint16_t(rootRect.height()));
    const xcb_gcontext_t gc = xcb_generate_id(x.c);
    const uint32_t black = x.screen->black_pixel;
    xcb_create_gc(x.c, gc, pixmap, XCB_GC_FOREGROUND, &black);
    const xcb_rectangle_t everything{0, 0, uint16_t(rootRect.width()), uint16_t(rootRect.height())};
    // A new pixmap's contents are undefined. The fill also covers gaps between screens and screens
    // without a picture.
    xcb_poly_fill_rectangle(x.c, pixmap, gc, 1, &everything);

    for (size_t i = 0; i < screens.size(); ++i) {
        if (wanted[i].isEmpty()) continue;
        const QRect full = SpannedPicture::pixelRect(screens[i]);
        const QRect visible = full & rootRect;
        // Fitted to the full screen size and cut afterwards, so a screen partly outside the root
        // keeps its scale.
        QImage picture = visible.isEmpty() ? QImage() : SpannedPicture::loadFitted(wanted[i], full.size());
        if (picture.isNull()) {
            // A picture that failed to load counts as a failure, a screen wholly outside the root
            // does not. Both are cleared, so the record names only what was drawn.
            if (!visible.isEmpty()) complete = false;
            wanted[i].clear();
            continue;
        }
        // Moves the visible part into the picture's own coordinates: if the screen starts at x =
        // -100, the copy starts at column 100.
        if (visible != full) picture = picture.copy(visible.translated(-full.topLeft()));
        putImage(x, pixmap, gc, picture, visible.topLeft(), *layout);
    }
    xcb_free_gc(x.c, gc);
    // Nothing on the root has changed yet, so a failure up to here leaves the old background in
    // place.
    if (!x.sync()) {
        xcb_free_pixmap(x.c, pixmap);
        return false;
    }

    // The previous setter's pixmap lives on only in its retained client: free it.
    const std::optional<uint32_t> oldRoot = x.pixmapProperty("_XROOTPMAP_ID");
    const std::optional<uint32_t> oldEsetroot = x.pixmapProperty("ESETROOT_PMAP_ID");
    // Killing by id destroys everything its client owns. So both properties must agree, the usual
    // sign of a retained pixmap, and the id must still be a pixmap and not a window of a running
    // program.
    if (oldEsetroot && oldRoot == oldEsetroot && *oldEsetroot != pixmap && x.isPixmap(*oldEsetroot))
        xcb_kill_client(x.c, *oldEsetroot);

    // Both get the same id, so the next setter can recognise this pixmap and free it in the same
    // way.
    x.setPixmapProperty("_XROOTPMAP_ID", pixmap);
    x.setPixmapProperty("ESETROOT_PMAP_ID", pixmap);
    writeRecord(x, pixmap, wanted);
    xcb_change_window_attributes(x.c, x.root(), XCB_CW_BACK_PIXMAP, &pixmap);
    // Changing the background repaints nothing by itself; zero width and height clear the whole
    // window to it.
    xcb_clear_area(x.c, 0, x.root(), 0, 0, 0, 0);
    // Our pixmap must outlive this connection.
    xcb_set_close_down_mode(x.c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // The sync comes first so that it runs even when a picture failed: it sends the buffered
    // requests before the connection closes.
    return x.sync() && complete;
}

// Gives a path for a picture this program drew, an empty string for another program's background,
// and none when nothing is known.
std::optional<QString> RootPixmapPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer) {
    const Connection x(display_);
    if (!x.ok()) return std::nullopt;
    const RootState state = readState(x);
    if (!state.pixmap) return std::nullopt;
    if (!state.ours) return QString();  // another program's picture
    // A blank entry is a screen that was left black.
    if (screenIndex < 0 || size_t(screenIndex) >= state.pictures.size() || state.pictures[size_t(screenIndex)].isEmpty())
        return std::nullopt;
    return state.pictures[size_t(screenIndex)];
}

// None both when the display can't be opened and when the property is absent.
std::optional<uint32_t> RootPixmapPicture::rootPixmap(const QString& display) {
    const Connection x(display);
    return x.ok() ? x.pixmapProperty("_XROOTPMAP_ID") : std::nullopt;
}

std::optional<uint32_t> RootPixmapPicture::esetrootPixmap(const QString& display) {
    const Connection x(display);
    return x.ok() ? x.pixmapProperty("ESETROOT_PMAP_ID") : std::nullopt;
}

bool RootPixmapPicture::pixmapExists(const QString& display, uint32_t pixmap) {
    const Connection x(display);
    return x.ok() && x.isPixmap(pixmap);
}

QImage RootPixmapPicture::pixmapImage(const QString& display, uint32_t pixmap) {
    const Connection x(display);
    if (!x.ok()) return {};
    const std::optional<PixelLayout> layout = layoutOf(x);
    // Fails for an id that no longer exists, which gives a null image.
    const auto geometry = own(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, pixmap), nullptr));
    if (!layout || !geometry) return {};
    const auto reply = own(xcb_get_image_reply(
        x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, geometry->width, geometry->height, ~0u), nullptr));
    if (!reply) return {};
    // Points into the reply, which must stay alive while the pixels are read.
    const uint8_t* data = xcb_get_image_data(reply.get());
    // Rows are read with the root's layout, so the pixmap is taken to have the root's depth, as
    // those made by set() do.
    const int stride = layout->stride(geometry->width);
    QImage image(geometry->width, geometry->height, QImage::Format_RGB32);
    const int bytes = layout->bitsPerPixel / 8;
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* in = data + qsizetype(y) * stride;
        for (int x = 0; x < image.width(); ++x, in += bytes) {
            uint32_t pixel = 0;
            // Reverses the byte order used by packRows(): 00 c0 with least significant first is
            // 0xc000 again.
            for (int b = 0; b < bytes; ++b) pixel |= uint32_t(in[b]) << (8 * (layout->lsbFirst ? b : bytes - 1 - b));
            out[x] = qRgb(unchannel(pixel, layout->red), unchannel(pixel, layout->green), unchannel(pixel, layout->blue));
        }
    }
    return image;
}
