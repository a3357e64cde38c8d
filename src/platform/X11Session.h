#pragma once

#include <QtGlobal>

#include <optional>

class QWindow;

// Small window-manager requests on the program's own X11 connection (Qt's
// xcb platform). Everything does nothing where the platform is not xcb.
namespace X11Session {
bool available();
// The root window's _NET_ACTIVE_WINDOW, none when unknown.
std::optional<quint32> activeWindow();
// Asks the window manager to activate a window (as a pager would).
void activate(quint32 window);
// Puts a window on every workspace: the property before it is mapped, the
// window manager's request after.
void setOnAllWorkspaces(QWindow* window);
}  // namespace X11Session
