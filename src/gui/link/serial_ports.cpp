/*
 * Opens a serial port for reading and writing at a given speed with 8 data bits, no parity, one
 * stop bit and no flow control, and lists the serial devices present by their system paths.
 */
#include "gui/link/serial_ports.h"

#include <QSerialPortInfo>

namespace velmora {

bool openSerialPort(QSerialPort& port, const std::string& device, unsigned baud) {
    port.setPortName(QString::fromStdString(device));
    if (!port.open(QIODevice::ReadWrite)) {
        return false;
    }
    const bool set =
        port.setBaudRate(static_cast<qint32>(baud)) && port.setDataBits(QSerialPort::Data8) &&
        port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
        port.setFlowControl(QSerialPort::NoFlowControl);
    // Any setting the port refuses closes it again, so a false result always leaves the port
    // closed.
    if (!set) {
        port.close();
    }
    return set;
}

QStringList serialDevicesPresent() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        devices.append(info.systemLocation());
    }
    // Sorted, so the list does not follow the order in which the system reports the ports.
    devices.sort();
    return devices;
}

} // namespace velmora
