// The APRS-IS connection on QTcpSocket.
#include "gui/link/aprs_is_link.h"

#include "core/link/agw_requests.h"
#include "core/link/aprs_is_login.h"
#include "core/link/aprs_is_monitor.h"

#include <QElapsedTimer>
#include <cstdio>

namespace velmora {

namespace {

// Each read takes at most 16 KiB, so a slice checks its time between chunks of that size.
constexpr qint64 kAprsIsReadChunk = qint64{16} * 1024;

// Formats the time as HH:MM:SS; the % 100 keeps each field to two digits, so the text always fits
// the buffer (9, 5, 30 gives "09:05:30").
std::string timeOfDay(const LocalDateTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100,
                  time.second % 100);
    return text;
}

QTimer* singleShotTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

// client_ is declared after the socket and timers, so they already exist when it is built with
// this object as its transport.
AprsIsLink::AprsIsLink(const Settings& settings, const Clock& clock, QObject* parent)
    : QObject(parent), settings_(settings), clock_(clock), socket_(new QTcpSocket(this)),
      timer_(singleShotTimer(this)), silence_(singleShotTimer(this)),
      nextSlice_(singleShotTimer(this)),
      client_(*this, {[this](const std::string& line) { onPacket(line); },
                      [this](const LinkStatus& status) { onStatusChanged(status); },
                      [this](LinkNotice notice) { onNotice(notice); }}) {
    socket_->setObjectName(QStringLiteral("AprsIsSocket"));
    // Past this many unread bytes the socket stops reading, so a flood waits in the TCP connection
    // rather than in memory.
    socket_->setReadBufferSize(kAprsIsReadBufferLimit);
    connect(timer_, &QTimer::timeout, this, [this] { client_.timerFired(); });
    connect(silence_, &QTimer::timeout, this, [this] { client_.silenceTimerFired(); });
    connect(nextSlice_, &QTimer::timeout, this, &AprsIsLink::readSlice);
    connect(socket_, &QTcpSocket::connected, this, [this] { client_.connected(); });
    connect(socket_, &QTcpSocket::readyRead, this, &AprsIsLink::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &AprsIsLink::onDisconnected);
    // A close by the server is left to onDisconnected, which handles the data sent before it; an
    // abort made here on purpose reports nothing.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!closingOnPurpose_ && error != QAbstractSocket::RemoteHostClosedError) {
            client_.connectionLost();
        }
    });
}

AprsIsLink::~AprsIsLink() {
    // Set before abort so that the signals abort raises reach no client callbacks during
    // destruction.
    closingOnPurpose_ = true;
    socket_->abort();
}

void AprsIsLink::connectAprsIs(const QString& version) {
    // Stops any earlier connection first, so a repeat call starts over with the settings as they
    // are now.
    closeLink();
    const auto server = parseAprsIsServer(settings_.aprsIsServer);
    // The source is on only when enabled and the server text parses; otherwise only the "off"
    // indicator is sent.
    on_ = settings_.aprsIsOn && server.has_value();
    if (!on_) {
        emit linkStatusChanged(indicatorText());
        return;
    }
    // An empty filter setting is replaced by a default built from the station's own latitude and
    // longitude.
    const std::string filter = settings_.aprsIsFilter.empty()
                                   ? defaultAprsIsFilter(settings_.myLat, settings_.myLon)
                                   : settings_.aprsIsFilter;
    client_.start(*server, aprsIsLoginLine(settings_.ownCallsign, settings_.aprsIsPasscode,
                                           version.toStdString(), filter));
}

void AprsIsLink::closeLink() {
    client_.stop();
}

std::string AprsIsLink::address() const {
    const auto server = parseAprsIsServer(settings_.aprsIsServer);
    // An unparseable server setting is shown as typed.
    return server ? server->host + ":" + std::to_string(server->port) : settings_.aprsIsServer;
}

QString AprsIsLink::indicatorText() const {
    if (!on_) {
        return QStringLiteral("APRS-IS: off");
    }
    return QString::fromStdString(aprsIsIndicator(client_.status(), address(), client_.login()));
}

// Each login's answer is told once on the status line, saying what it allows.
void AprsIsLink::onStatusChanged(const LinkStatus& status) {
    // True only on the change into Connected, so each login's note is shown once; lastState_ must
    // be updated before the next status arrives.
    const bool loggedIn =
        status.state == LinkState::Connected && lastState_ != LinkState::Connected;
    lastState_ = status.state;
    emit linkStatusChanged(indicatorText());
    if (loggedIn) {
        emit statusText(
            QString::fromStdString(aprsIsLoginNote(client_.login(), client_.loginCallsign())));
    }
}

bool AprsIsLink::open(const AprsIsServerAddress& server) {
    // connectToHost does not block; a failure arrives later through errorOccurred, so this always
    // reports success.
    socket_->connectToHost(QString::fromStdString(server.host), server.port);
    return true;
}

void AprsIsLink::close() {
    // The flag hides the signals abort emits, and stopping nextSlice_ keeps a scheduled slice from
    // reading after the close.
    closingOnPurpose_ = true;
    socket_->abort();
    closingOnPurpose_ = false;
    nextSlice_->stop();
}

bool AprsIsLink::write(const std::string& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    // False when not connected or when the socket takes fewer bytes than given.
    return socket_->state() == QAbstractSocket::ConnectedState &&
           socket_->write(bytes.data(), size) == size;
}

// Uses the steady clock, not the Clock service, so intervals do not jump when the wall clock
// changes.
std::chrono::milliseconds AprsIsLink::steadyNow() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

bool AprsIsLink::SendAGW(const std::string& strData) {
    if (!maySend()) {
        return false;
    }
    const auto packet = aprsIsOwnPacket(settings_.ownCallsign,
                                        unprotoDestination(settings_.unprotoAddress), strData);
    // False when the packet cannot be built or the client refuses it.
    return packet && client_.send(*packet);
}

void AprsIsLink::onPacket(const std::string& line) {
    // Lines that internetMonitorFrame turns into no frame are dropped.
    if (auto frame = internetMonitorFrame(line, timeOfDay(clock_.now()))) {
        emit frameReceived(*frame);
    }
}

void AprsIsLink::onNotice(LinkNotice notice) {
    // Any notice other than Lost or NoAnswer is told as a failure to connect.
    QString what = QStringLiteral("cannot connect");
    if (notice == LinkNotice::Lost) {
        what = QStringLiteral("connection lost");
    } else if (notice == LinkNotice::NoAnswer) {
        what = QStringLiteral("no answer to the login");
    }
    emit statusText(QStringLiteral("APRS-IS %1: %2; trying again")
                        .arg(QString::fromStdString(address()), what));
}

void AprsIsLink::onReadyRead() {
    // While a slice is scheduled, new bytes wait for it, keeping lines in arrival order.
    if (!nextSlice_->isActive()) {
        readSlice();
    }
}

// What has arrived is handled for about kAprsIsSliceMilliseconds; the rest after the events
// that came meanwhile, so that no flood can hold the window.
void AprsIsLink::readSlice() {
    QElapsedTimer slice;
    slice.start();
    while (socket_->bytesAvailable() > 0) {
        // The time is checked before each read, so every slice reads at least one chunk; the next
        // slice runs after the waiting events.
        if (slice.elapsed() >= kAprsIsSliceMilliseconds) {
            nextSlice_->start(0);
            return;
        }
        const QByteArray bytes = socket_->read(kAprsIsReadChunk);
        client_.received(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

// What the server sent before it closed is still handled; then the loss.
void AprsIsLink::onDisconnected() {
    if (closingOnPurpose_) {
        return;
    }
    // The remaining bytes are all handled at once, without slices, so the loss is reported only
    // after them.
    nextSlice_->stop();
    while (socket_->bytesAvailable() > 0) {
        const QByteArray bytes = socket_->read(kAprsIsReadChunk);
        client_.received(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    client_.connectionLost();
}

} // namespace velmora
