// The connection to the engine on QTcpSocket or QSerialPort: connect, the requests, frames in,
// unproto frames out; the supervisor's socket and timer, and its notices of a lost or failed
// connection.
#include "gui/link/engine_link.h"

#include "core/app/setup_fields.h"
#include "core/link/agw_requests.h"
#include "gui/link/serial_ports.h"

#include <QElapsedTimer>

namespace velmora {

namespace {

// What one read takes from the socket: a few hundred frames.
constexpr qint64 kAgwReadChunk = qint64{64} * 1024;

} // namespace

EngineLink::EngineLink(const Settings& settings, const Clock& clock, Prompt& prompt,
                       QObject* parent)
    : QObject(parent), settings_(settings), clock_(clock), prompt_(prompt),
      Winsock1(new QTcpSocket(this)), serial_(new QSerialPort(this)),
      serialOpened_(new QTimer(this)), timer_(new QTimer(this)), kissReader_(clock),
      supervisor_(*this, {[this](const LinkStatus& status) { onStatusChanged(status); },
                          [this](LinkNotice notice) { onNotice(notice); }}),
      nextSlice_(new QTimer(this)) {
    Winsock1->setObjectName("Winsock1");
    Winsock1->setReadBufferSize(kAgwReadBufferLimit);
    serial_->setObjectName("serialTnc");
    serial_->setReadBufferSize(kAgwReadBufferLimit);
    serialOpened_->setSingleShot(true);
    serialOpened_->setInterval(0);
    connect(serialOpened_, &QTimer::timeout, this, &EngineLink::onConnected);
    connect(serial_, &QSerialPort::readyRead, this, &EngineLink::onReadyRead);
    connect(serial_, &QSerialPort::errorOccurred, this, &EngineLink::onSerialError);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { supervisor_.timerFired(); });
    nextSlice_->setSingleShot(true);
    nextSlice_->setInterval(0);
    connect(nextSlice_, &QTimer::timeout, this, &EngineLink::deliverSlice);
    connect(Winsock1, &QTcpSocket::connected, this, &EngineLink::onConnected);
    connect(Winsock1, &QTcpSocket::disconnected, this, &EngineLink::onDisconnected);
    connect(Winsock1, &QTcpSocket::errorOccurred, this, &EngineLink::onErrorOccurred);
    connect(Winsock1, &QTcpSocket::readyRead, this, &EngineLink::onReadyRead);
}

EngineLink::~EngineLink() {
    closeSilently();
}

void EngineLink::connectAgw() {
    supervisor_.start();
}

void EngineLink::closeLink() {
    supervisor_.stop();
}

void EngineLink::finish(std::chrono::milliseconds wait) {
    QElapsedTimer waited;
    waited.start();
    while (isOpen() && device()->bytesToWrite() > 0) {
        const qint64 left = wait.count() - waited.elapsed();
        if (left <= 0 || !device()->waitForBytesWritten(static_cast<int>(left))) {
            break;
        }
    }
    closeLink();
}

bool EngineLink::openConnection() {
    closeSilently();
    kind_ = settings_.engineKind;
    if (kind_ == EngineKind::KissSerial) {
        return openSerial();
    }
    const auto port = agwTcpPort(settings_.agwPort);
    if (!port) {
        return false;
    }
    Winsock1->connectToHost(QString::fromStdString(settings_.agwWinsockIP), *port);
    return true;
}

// The port opens at once or not at all; the supervisor hears of it as of a socket's connection,
// once it has the attempt under way.
bool EngineLink::openSerial() {
    closingOnPurpose_ = true; // a refused opening is this attempt's failure, not a loss
    const bool opened = openSerialPort(*serial_, settings_.kissDevice, settings_.kissBaud);
    closingOnPurpose_ = false;
    if (opened) {
        serialOpened_->start();
    }
    return opened;
}

// An unplugged device fails its reads (a resource error); what it sent before is delivered
// first, as for an engine that closed its connection.
void EngineLink::onSerialError(QSerialPort::SerialPortError error) {
    if (closingOnPurpose_ || error == QSerialPort::NoError || error == QSerialPort::TimeoutError) {
        return;
    }
    onDisconnected();
}

QIODevice* EngineLink::device() const {
    return kind_ == EngineKind::KissSerial ? static_cast<QIODevice*>(serial_)
                                           : static_cast<QIODevice*>(Winsock1);
}

void EngineLink::closeConnection() {
    closeSilently();
}

void EngineLink::startTimer(std::chrono::milliseconds delay) {
    timer_->start(delay);
}

void EngineLink::stopTimer() {
    timer_->stop();
}

std::chrono::milliseconds EngineLink::steadyNow() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::string EngineLink::address() const {
    if (kind_ == EngineKind::KissSerial) {
        return settings_.kissDevice;
    }
    return settings_.agwWinsockIP + ":" + settings_.agwPort;
}

std::string EngineLink::engineName() const {
    return speaksKiss() ? "KISS TNC" : "AGW System";
}

QString EngineLink::indicatorText() const {
    return QString::fromStdString(
        linkIndicator(supervisor_.status(), engineKindText(kind_), address()));
}

// The status line tells the connection's outcomes; an attempt under way, and a change of the
// count of reconnections alone, show in the indicator alone.
void EngineLink::onStatusChanged(const LinkStatus& status) {
    const bool changed = status.state != lastState_;
    lastState_ = status.state;
    const bool outcome = changed && (status.state == LinkState::Connected ||
                                     status.state == LinkState::WaitingToRetry);
    emit linkStatusChanged(indicatorText(), outcome ? QString::fromStdString(linkStatusLine(
                                                          status, engineName(), address()))
                                                    : QString());
}

void EngineLink::onNotice(LinkNotice notice) {
    if (speaksKiss()) {
        prompt_.showNotice(notice == LinkNotice::Lost ? kKissLostText : kKissFailedText);
    } else {
        prompt_.showNotice(notice == LinkNotice::Lost ? kAgwLostText : kAgwFailedText);
    }
}

bool EngineLink::isOpen() const {
    if (kind_ == EngineKind::KissSerial) {
        return serial_->isOpen();
    }
    return Winsock1->state() == QAbstractSocket::ConnectedState;
}

bool EngineLink::SendAGW(const std::string& strData) {
    if (!isOpen()) {
        reportNotSent(engineName() + " not connected", strData);
        return false;
    }
    if (speaksKiss()) {
        return sendKiss(strData);
    }
    const auto frame = unprotoFrame(settings_, strData);
    if (!frame) {
        reportNotSent("does not fit an AGW frame", strData);
        return false;
    }
    if (bytesWaiting() + static_cast<qint64>(frame->size()) > kAgwSendBufferLimit) {
        reportNotSent("AGW System is not reading", strData);
        return false;
    }
    if (!sendAgwFrame(*frame)) {
        reportNotSent("the connection refused it", strData);
        return false;
    }
    return true;
}

// The KISS engine says nothing of what it sent: the link reports it as the AGW engine would,
// after the caller has returned, as if it had come back from the engine.
bool EngineLink::sendKiss(const std::string& strData) {
    auto sent = kissUnprotoFrame(settings_, strData, clock_);
    if (!sent) {
        reportNotSent("does not fit a KISS frame", strData);
        return false;
    }
    if (bytesWaiting() + static_cast<qint64>(sent->bytes.size()) > kAgwSendBufferLimit) {
        reportNotSent("KISS TNC is not reading", strData);
        return false;
    }
    if (!sendAgwFrame(sent->bytes)) {
        reportNotSent("the connection refused it", strData);
        return false;
    }
    sentReports_.push_back(std::move(sent->report));
    if (!delivering_ && !nextSlice_->isActive()) {
        nextSlice_->start();
    }
    return true;
}

qint64 EngineLink::bytesWaiting() const {
    return device()->bytesToWrite();
}

void EngineLink::onConnected() {
    reader_.clear();
    kissReader_.clear();
    supervisor_.connected();
}

bool EngineLink::sendConnectRequests() {
    if (speaksKiss()) {
        return false; // a KISS engine has no requests: it sends what it hears
    }
    const auto requests = connectRequests(settings_.unprotoPort);
    if (requests.empty()) {
        emit statusText(QStringLiteral("Requests to AGW System not sent: TX port %1 is over 255")
                            .arg(settings_.unprotoPort));
    }
    for (const std::string& frame : requests) {
        sendAgwFrame(frame);
    }
    return true;
}

// What the engine sent before it closed is still delivered, in slices; the loss is reported
// once it is all out.
void EngineLink::onDisconnected() {
    if (closingOnPurpose_) {
        return;
    }
    peerClosed_ = true;
    if (!delivering_ && !nextSlice_->isActive()) {
        deliverSlice();
    }
}

void EngineLink::onErrorOccurred(QAbstractSocket::SocketError error) {
    // The engine closing the connection is reported by the disconnected event alone.
    if (error == QAbstractSocket::RemoteHostClosedError || closingOnPurpose_) {
        return;
    }
    supervisor_.connectionLost();
}

// A receiver that lets events run must not start a second round of delivery inside the first:
// what arrives meanwhile follows from the outer round, in order.
void EngineLink::onReadyRead() {
    if (!delivering_ && !nextSlice_->isActive()) {
        deliverSlice();
    }
}

// Delivers whole frames, reading the socket as the reader runs dry, for about
// kAgwSliceMilliseconds; what is left waits for the next slice, after the events that came
// meanwhile (timers, painting, the user), so that no flood can hold the window.
void EngineLink::deliverSlice() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    QElapsedTimer slice;
    slice.start();
    bool more = false;
    bool drained = false;
    for (;;) {
        if (slice.elapsed() >= kAgwSliceMilliseconds) {
            more = true;
            break;
        }
        AgwParseResult result = nextFrame();
        if (result.status == AgwParseStatus::Complete) {
            if (result.frame.kind == 'R') {
                // Direwolf answers with AGWPE's numbers (2005.127), not its own: the answer
                // shows that the engine reads our requests, and its numbers are not shown.
                supervisor_.versionAnswered({});
            }
            emit frameReceived(result.frame);
            continue;
        }
        if (result.status == AgwParseStatus::Bad) {
            dropOutOfStep(result.dataLength);
            break;
        }
        const QByteArray bytes = device()->read(kAgwReadChunk);
        if (bytes.isEmpty()) {
            drained = true;
            break;
        }
        const std::string_view read(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (speaksKiss()) {
            kissReader_.append(read);
        } else {
            reader_.append(read);
        }
    }
    delivering_ = false;
    if (more) {
        nextSlice_->start();
    } else if (drained && peerClosed_) {
        peerClosed_ = false;
        supervisor_.connectionLost();
    }
}

AgwParseResult EngineLink::nextFrame() {
    if (kind_ == EngineKind::Agw) {
        return reader_.next();
    }
    AgwParseResult result;
    if (!sentReports_.empty()) {
        result.frame = std::move(sentReports_.front());
        sentReports_.pop_front();
    } else if (auto frame = kissReader_.next()) {
        result.frame = std::move(*frame);
    } else {
        return result;
    }
    result.status = AgwParseStatus::Complete;
    return result;
}

void EngineLink::dropOutOfStep(std::uint32_t announced) {
    emit statusText(
        QStringLiteral("AGW System frame announced %1 bytes of data; connection dropped")
            .arg(announced));
    supervisor_.connectionLost();
}

void EngineLink::closeSilently() {
    closingOnPurpose_ = true;
    Winsock1->abort();
    serialOpened_->stop();
    serial_->close();
    serial_->clearError();
    closingOnPurpose_ = false;
    nextSlice_->stop();
    reader_.clear();
    kissReader_.clear();
    sentReports_.clear();
    peerClosed_ = false;
}

bool EngineLink::sendAgwFrame(const std::string& frame) {
    const auto size = static_cast<qint64>(frame.size());
    return device()->write(frame.data(), size) == size;
}

void EngineLink::reportNotSent(const std::string& reason, const std::string& strData) {
    emit statusText(
        QStringLiteral("Not sent, %1: %2")
            .arg(QString::fromStdString(reason),
                 QString::fromLatin1(strData.data(), static_cast<qsizetype>(strData.size()))));
}

} // namespace velmora
