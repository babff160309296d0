// DESKTOP STAND-IN. The small Java classes that the base libraries call, registered on the bridge for the desktop
// build (there is no device/desktop on this side yet): the log-watch switch, off, and the font scale, 1. The
// application calls RegisterDesktopStandIns at start; a phone build registers nothing here.
#pragma once

namespace base {

void RegisterDesktopStandIns();

}  // namespace base
