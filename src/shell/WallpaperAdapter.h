#pragma once

// Makes the desktop wallpaper the shell's WallpaperService. Call once at
// launch, before the first refresh.
void installWallpaperService();
