#pragma once

// Installs the device drivers: the CD-audio driver on libcdio and the system's sound output.
void registerDeviceDrivers();
