/*
 * The reading helpers each send one request and wait for its reply, so a call costs a full round
 * trip to the server. They pass no error pointer, so a failed request comes back as a null reply
 * and ends as the empty answer of the return type. xcb hands over each reply as malloc'd memory,
 * so the value is copied out before the reply is freed. sendClientMessage differs: it only queues
 * an event, which leaves when the connection is next flushed.
 */
#include "platform/XcbProperties.h"

#include <cstdlib>
#include <cstring>

xcb_atom_t Xcb::internAtom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::optional<quint32> Xcb::readCardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1), nullptr);
    std::optional<quint32> value;
    // When the property has another type than asked, the server still reports its format but sends
    // no value, so the length has to be checked as well as the format.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

std::vector<quint32> Xcb::readCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        uint32_t maxCount, xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, maxCount), nullptr);
    std::vector<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        // The length counts bytes: 12 bytes give three values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

QByteArray Xcb::readBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          uint32_t maxLength) {
    // The length is asked in 32-bit units.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, (maxLength + 3) / 4), nullptr);
    QByteArray bytes;
    // Asking in whole units can return more than wanted: a limit of 10 asks for 3 units, up to 12
    // bytes, and the result is cut back to 10.
    if (reply && reply->format == 8 && reply->type == type)
        bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           qMin<int>(xcb_get_property_value_length(reply), int(maxLength)));
    std::free(reply);
    return bytes;
}

QString Xcb::atomName(xcb_connection_t* c, xcb_atom_t atom) {
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    QString name;
    if (reply)
        name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

void Xcb::sendClientMessage(xcb_connection_t* c, xcb_window_t destination, xcb_window_t window, xcb_atom_t type,
                            std::initializer_list<quint32> data, uint32_t eventMask) {
    xcb_client_message_event_t event;
    // Data words that the caller leaves out are sent as zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    int i = 0;
    // The event has room for five 32-bit words; further values are dropped.
    for (quint32 value : data)
        if (i < 5)
            event.data.data32[i++] = value;
    xcb_send_event(c, 0, destination, eventMask, reinterpret_cast<const char*>(&event));
}
