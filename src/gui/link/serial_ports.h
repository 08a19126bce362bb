// Serial ports: opening one as a GPS receiver or a KISS TNC wants it, and the devices present.
#pragma once

#include <QSerialPort>
#include <QStringList>
#include <string>

namespace velmora {

// Opens `port` on `device` (a path, "/dev/ttyUSB0") at `baud`, 8 data bits, no parity, one stop
// bit, no flow control, for reading and writing. False when it cannot be opened.
bool openSerialPort(QSerialPort& port, const std::string& device, unsigned baud);

// The serial devices present now, as paths ("/dev/ttyUSB0", "/dev/rfcomm0"), sorted.
[[nodiscard]] QStringList serialDevicesPresent();

} // namespace velmora
