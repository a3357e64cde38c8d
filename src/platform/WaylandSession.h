#pragma once

// Whether the user's session is a Wayland one (the program itself then runs
// on XWayland, where X11 desktop-level windows are not kept behind the
// desktop's own surfaces).
bool isWaylandSession();
