// The GPS: gpsd over TCP or a receiver writing NMEA on a serial port, read line by line into
// reports. It stays connected as the engine's link does (LinkSupervisor's back-off) and tells
// its state for the status line: "GPS: 3D fix, 7 satellites", "GPS: no fix", "GPS: gpsd not
// reachable, retrying in 8 s".
#pragma once

#include "core/app/settings.h"
#include "core/gps/gps_line_splitter.h"
#include "core/gps/gps_report.h"
#include "core/gps/gps_status.h"
#include "core/link/link_supervisor.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velmora {

class GpsSource : public QObject, private LinkDriver {
    Q_OBJECT
public:
    // Turns the supervisor's pauses into the timer's; tests shorten them.
    using TimerDelays = std::function<std::chrono::milliseconds(std::chrono::milliseconds)>;

    explicit GpsSource(const Settings& settings, QObject* parent = nullptr);
    ~GpsSource() override;

    // Starts reading the source the settings name (settings.gps, read now), and keeps at it
    // until stop(); with the GPS off it only stops.
    void start();
    void stop();
    [[nodiscard]] QString statusLine() const { return statusLine_; }
    void setTimerDelays(TimerDelays delays) { timerDelays_ = std::move(delays); }

signals:
    void report(const velmora::GpsReport& report); // every line that gave one, in order
    void statusChanged(const QString& text);       // the status line's text, when it changes

private:
    bool openConnection() override;
    void closeConnection() override;
    bool sendConnectRequests() override;
    void startTimer(std::chrono::milliseconds delay) override;
    void stopTimer() override;
    std::chrono::milliseconds steadyNow() const override;

    bool openGpsd();
    bool openSerial();
    void onLinkStatus(const LinkStatus& status);
    void onReadyRead();
    void readLine(const std::string& line);
    void lost();
    void say(const std::string& text);

    const Settings& settings_;
    GpsSourceKind kind_ = GpsSourceKind::Off;
    QTcpSocket* socket_;
    QSerialPort* serial_;
    QTimer* timer_;
    QTimer* serialOpened_; // tells the supervisor of an opened port once the opening returned
    GpsLineSplitter splitter_;
    GpsStatus status_;
    LinkSupervisor supervisor_;
    QString statusLine_;
    TimerDelays timerDelays_ = [](std::chrono::milliseconds delay) { return delay; };
    bool quiet_ = false; // closing or opening on purpose: the device's events are not losses
};

} // namespace velmora
