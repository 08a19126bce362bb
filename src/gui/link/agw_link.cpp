// The connection to the AGW engine on QTcpSocket: connect, the requests, frames in, unproto
// frames out; the supervisor's socket and timer, and its notices of a lost or failed connection.
#include "gui/link/agw_link.h"

#include "core/link/agw_requests.h"

#include <QElapsedTimer>

namespace velmora {

namespace {

// What one read takes from the socket: a few hundred frames.
constexpr qint64 kAgwReadChunk = 64 * 1024;

} // namespace

AgwLink::AgwLink(const Settings& settings, Prompt& prompt, QObject* parent)
    : QObject(parent), settings_(settings), prompt_(prompt), Winsock1(new QTcpSocket(this)),
      timer_(new QTimer(this)),
      supervisor_(*this, {[this](const LinkStatus& status) { onStatusChanged(status); },
                          [this](LinkNotice notice) { onNotice(notice); }}),
      nextSlice_(new QTimer(this)) {
    Winsock1->setObjectName("Winsock1");
    Winsock1->setReadBufferSize(kAgwReadBufferLimit);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { supervisor_.timerFired(); });
    nextSlice_->setSingleShot(true);
    nextSlice_->setInterval(0);
    connect(nextSlice_, &QTimer::timeout, this, &AgwLink::deliverSlice);
    connect(Winsock1, &QTcpSocket::connected, this, &AgwLink::onConnected);
    connect(Winsock1, &QTcpSocket::disconnected, this, &AgwLink::onDisconnected);
    connect(Winsock1, &QTcpSocket::errorOccurred, this, &AgwLink::onErrorOccurred);
    connect(Winsock1, &QTcpSocket::readyRead, this, &AgwLink::onReadyRead);
}

AgwLink::~AgwLink() {
    closeSilently();
}

void AgwLink::connectAgw() {
    supervisor_.start();
}

void AgwLink::closeLink() {
    supervisor_.stop();
}

bool AgwLink::openConnection() {
    closeSilently();
    const auto port = agwTcpPort(settings_.agwPort);
    if (!port) {
        return false;
    }
    Winsock1->connectToHost(QString::fromStdString(settings_.agwWinsockIP), *port);
    return true;
}

void AgwLink::closeConnection() {
    closeSilently();
}

void AgwLink::startTimer(std::chrono::milliseconds delay) {
    timer_->start(delay);
}

void AgwLink::stopTimer() {
    timer_->stop();
}

std::string AgwLink::address() const {
    return settings_.agwWinsockIP + ":" + settings_.agwPort;
}

QString AgwLink::indicatorText() const {
    return QString::fromStdString(linkIndicator(supervisor_.status(), "AGW", address()));
}

// The status line tells the connection's outcomes; an attempt under way shows in the indicator
// alone, so that a start-up note stays readable.
void AgwLink::onStatusChanged(const LinkStatus& status) {
    const bool outcome =
        status.state == LinkState::Connected || status.state == LinkState::WaitingToRetry;
    emit linkStatusChanged(indicatorText(), outcome ? QString::fromStdString(linkStatusLine(
                                                          status, "AGW System", address()))
                                                    : QString());
}

void AgwLink::onNotice(LinkNotice notice) {
    prompt_.showNotice(notice == LinkNotice::Lost ? kAgwLostText : kAgwFailedText);
}

bool AgwLink::isOpen() const {
    return Winsock1->state() == QAbstractSocket::ConnectedState;
}

bool AgwLink::SendAGW(const std::string& strData) {
    if (!isOpen()) {
        reportNotSent("AGW System not connected", strData);
        return false;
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

qint64 AgwLink::bytesWaiting() const {
    return Winsock1->bytesToWrite();
}

void AgwLink::onConnected() {
    reader_.clear();
    supervisor_.connected();
}

void AgwLink::sendConnectRequests() {
    const auto requests = connectRequests(settings_.unprotoPort);
    if (requests.empty()) {
        emit statusText(QStringLiteral("Requests to AGW System not sent: TX port %1 is over 255")
                            .arg(settings_.unprotoPort));
    }
    for (const std::string& frame : requests) {
        sendAgwFrame(frame);
    }
}

// What the engine sent before it closed is still delivered, in slices; the loss is reported
// once it is all out.
void AgwLink::onDisconnected() {
    if (closingOnPurpose_) {
        return;
    }
    peerClosed_ = true;
    if (!delivering_ && !nextSlice_->isActive()) {
        deliverSlice();
    }
}

void AgwLink::onErrorOccurred(QAbstractSocket::SocketError error) {
    // The engine closing the connection is reported by the disconnected event alone.
    if (error == QAbstractSocket::RemoteHostClosedError || closingOnPurpose_) {
        return;
    }
    supervisor_.connectionLost();
}

// A receiver that lets events run must not start a second round of delivery inside the first:
// what arrives meanwhile follows from the outer round, in order.
void AgwLink::onReadyRead() {
    if (!delivering_ && !nextSlice_->isActive()) {
        deliverSlice();
    }
}

// Delivers whole frames, reading the socket as the reader runs dry, for about
// kAgwSliceMilliseconds; what is left waits for the next slice, after the events that came
// meanwhile (timers, painting, the user), so that no flood can hold the window.
void AgwLink::deliverSlice() {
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
        AgwParseResult result = reader_.next();
        if (result.status == AgwParseStatus::Complete) {
            if (result.frame.kind == 'R') {
                supervisor_.versionAnswered(agwVersionText(result.frame.data));
            }
            emit frameReceived(result.frame);
            continue;
        }
        if (result.status == AgwParseStatus::Bad) {
            dropOutOfStep(result.dataLength);
            break;
        }
        const QByteArray bytes = Winsock1->read(kAgwReadChunk);
        if (bytes.isEmpty()) {
            drained = true;
            break;
        }
        reader_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    delivering_ = false;
    if (more) {
        nextSlice_->start();
    } else if (drained && peerClosed_) {
        peerClosed_ = false;
        supervisor_.connectionLost();
    }
}

void AgwLink::dropOutOfStep(std::uint32_t announced) {
    emit statusText(
        QStringLiteral("AGW System frame announced %1 bytes of data; connection dropped")
            .arg(announced));
    supervisor_.connectionLost();
}

void AgwLink::closeSilently() {
    closingOnPurpose_ = true;
    Winsock1->abort();
    closingOnPurpose_ = false;
    nextSlice_->stop();
    reader_.clear();
    peerClosed_ = false;
}

bool AgwLink::sendAgwFrame(const std::string& frame) {
    const auto size = static_cast<qint64>(frame.size());
    return Winsock1->write(frame.data(), size) == size;
}

void AgwLink::reportNotSent(const char* reason, const std::string& strData) {
    emit statusText(
        QStringLiteral("Not sent, %1: %2")
            .arg(QLatin1String(reason),
                 QString::fromLatin1(strData.data(), static_cast<qsizetype>(strData.size()))));
}

} // namespace velmora
