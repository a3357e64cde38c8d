#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <initializer_list>
#include <optional>
#include <vector>

// Small synchronous X11 requests shared by the platform's xcb code.
namespace Xcb {
// The atom named `name`; XCB_ATOM_NONE when it cannot be had (or, with
// `onlyIfExists`, when no client has made it yet).
xcb_atom_t internAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false);
// A window's 32-bit property of one value, none when it is missing or malformed.
std::optional<quint32> readCardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type = XCB_ATOM_CARDINAL);
// A window's 32-bit property of up to `maxCount` values; empty when missing.
std::vector<quint32> readCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, uint32_t maxCount,
                                   xcb_atom_t type = XCB_ATOM_CARDINAL);
// A window's 8-bit property (a string) of up to `maxLength` bytes; empty when
// missing or of another type or format.
QByteArray readBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     uint32_t maxLength = 1024);
// The name of an atom; empty when the server knows none.
QString atomName(xcb_connection_t* c, xcb_atom_t atom);
// Sends a 32-bit client message about `window` to `destination` (with
// `eventMask` 0, to the client that made it).
void sendClientMessage(xcb_connection_t* c, xcb_window_t destination, xcb_window_t window, xcb_atom_t type,
                       std::initializer_list<quint32> data, uint32_t eventMask);
}  // namespace Xcb
