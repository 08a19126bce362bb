// gpsd's socket or the receiver's serial port, the supervisor's timer, and the lines read.
#include "gui/link/gps_source.h"

#include "core/app/aprs_is_settings.h"
#include "core/gps/gpsd_reader.h"
#include "core/gps/nmea_reader.h"
#include "gui/link/serial_ports.h"

namespace velmora {

// The supervisor's notices are dropped: the GPS tells its state only through the status line that
// onLinkStatus and say() keep.
GpsSource::GpsSource(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings), socket_(new QTcpSocket(this)),
      serial_(new QSerialPort(this)), timer_(new QTimer(this)), serialOpened_(new QTimer(this)),
      supervisor_(*this,
                  {[this](const LinkStatus& status) { onLinkStatus(status); }, [](LinkNotice) {}}) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { supervisor_.timerFired(); });
    serialOpened_->setSingleShot(true);
    serialOpened_->setInterval(0);
    // An opened serial port reaches the supervisor from the event loop, after openConnection() has
    // returned to it, as a socket's connection would.
    connect(serialOpened_, &QTimer::timeout, this, [this] { supervisor_.connected(); });
    connect(socket_, &QTcpSocket::connected, this, [this] { supervisor_.connected(); });
    // A disconnection and any socket error both count as a loss; lost() ignores them while quiet_
    // is set.
    connect(socket_, &QTcpSocket::disconnected, this, &GpsSource::lost);
    connect(socket_, &QTcpSocket::errorOccurred, this, &GpsSource::lost);
    connect(socket_, &QTcpSocket::readyRead, this, &GpsSource::onReadyRead);
    connect(serial_, &QSerialPort::readyRead, this, &GpsSource::onReadyRead);
    // Any serial error but NoError and TimeoutError, such as an unplugged receiver, counts as a
    // loss.
    connect(serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
            lost();
        }
    });
}

// quiet_ is set first, so that closing the socket and port here does not report a loss to the
// supervisor.
GpsSource::~GpsSource() {
    quiet_ = true;
    socket_->abort();
    serial_->close();
}

// The supervisor is stopped first, so a call after the settings changed starts over with the new
// settings.gps; kind_ is read only here.
void GpsSource::start() {
    supervisor_.stop();
    kind_ = settings_.gps;
    if (kind_ != GpsSourceKind::Off) {
        supervisor_.start();
    }
}

void GpsSource::stop() {
    supervisor_.stop();
}

// status_ starts empty at each attempt, so the text shown on connecting does not carry a fix over
// from an earlier connection.
bool GpsSource::openConnection() {
    closeConnection();
    status_ = {};
    return kind_ == GpsSourceKind::Gpsd ? openGpsd() : openSerial();
}

// A server text that does not parse ends the attempt without touching the socket.
bool GpsSource::openGpsd() {
    const auto server = parseAprsIsServer(settings_.gpsdServer);
    if (!server) {
        return false;
    }
    socket_->connectToHost(QString::fromStdString(server->host), server->port);
    return true;
}

bool GpsSource::openSerial() {
    // A port refused while opening is this attempt's failure, told by the return value, not a lost
    // connection.
    quiet_ = true;
    const bool opened = openSerialPort(*serial_, settings_.gpsDevice, settings_.gpsBaud);
    quiet_ = false;
    if (opened) {
        serialOpened_->start();
    }
    return opened;
}

void GpsSource::closeConnection() {
    // Errors and disconnections raised by the closing itself are not losses.
    quiet_ = true;
    serialOpened_->stop();
    socket_->abort();
    serial_->close();
    serial_->clearError();
    quiet_ = false;
    // A line left unfinished by the old connection must not be joined to the new one's first line.
    splitter_ = {};
}

// gpsd reports nothing until asked; the watch is its only request and has no answer of its own.
bool GpsSource::sendConnectRequests() {
    if (kind_ == GpsSourceKind::Gpsd) {
        socket_->write(kGpsdWatchCommand.data(), static_cast<qint64>(kGpsdWatchCommand.size()));
    }
    return false;
}

void GpsSource::startTimer(std::chrono::milliseconds delay) {
    // The default delays return the pause unchanged: a pause of 8000 ms starts the timer at 8000
    // ms.
    timer_->start(timerDelays_(delay));
}

void GpsSource::stopTimer() {
    timer_->stop();
}

std::chrono::milliseconds GpsSource::steadyNow() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void GpsSource::onLinkStatus(const LinkStatus& status) {
    switch (status.state) {
    case LinkState::Connected:
        say(status_.text());
        break;
    case LinkState::WaitingToRetry:
        say(kind_ == GpsSourceKind::Gpsd
                ? gpsdUnreachableText(status.retrySeconds)
                : gpsDeviceUnreachableText(settings_.gpsDevice, status.retrySeconds));
        break;
    // Off clears the status line, while Connecting and AwaitingVersion keep whatever it said
    // before.
    case LinkState::Off:
        say("");
        break;
    case LinkState::Connecting:
    case LinkState::AwaitingVersion:
        break;
    }
}

void GpsSource::lost() {
    if (!quiet_) {
        supervisor_.connectionLost();
    }
}

void GpsSource::onReadyRead() {
    QIODevice* device = kind_ == GpsSourceKind::Gpsd ? static_cast<QIODevice*>(socket_)
                                                     : static_cast<QIODevice*>(serial_);
    // The splitter holds a line that has not ended until the rest of it arrives.
    const QByteArray bytes = device->readAll();
    splitter_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto line = splitter_.next()) {
        readLine(*line);
    }
}

void GpsSource::readLine(const std::string& line) {
    const GpsLineResult result =
        kind_ == GpsSourceKind::Gpsd ? readGpsdLine(line) : readNmeaSentence(line);
    // Lines that give no report change neither the status nor the status line.
    if (result.verdict != GpsLineVerdict::Report) {
        return;
    }
    status_.update(result.report);
    // statusChanged, when the text changed, is emitted before report for the same line.
    say(status_.text());
    emit report(result.report);
}

void GpsSource::say(const std::string& text) {
    const QString line = QString::fromStdString(text);
    // A report that leaves the text as it was emits nothing.
    if (line != statusLine_) {
        statusLine_ = line;
        emit statusChanged(line);
    }
}

} // namespace velmora
