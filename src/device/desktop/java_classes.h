// The desktop stand-ins of the small Java classes that the base libraries call, registered on the bridge:
// the log-watch switch, off, the debug switch, as the launch option says, and the font scale, 1. The application calls
// RegisterDeviceClasses at start; a phone build registers nothing here.
#pragma once

namespace device {

void RegisterDeviceClasses(bool debugMode = false);

}  // namespace device
