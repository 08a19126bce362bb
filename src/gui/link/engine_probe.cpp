// The connection test of the first start: connect, ask an AGW engine its version, and say what
// happened in words.
#include "gui/link/engine_probe.h"

#include "core/link/agw_frame.h"

namespace velmora {

EngineProbe::EngineProbe(QObject* parent) : QObject(parent) {
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        finish(QStringLiteral("No answer from %1 in %2 s")
                   .arg(address_)
                   .arg(static_cast<double>(answerMilliseconds_) / 1000.0));
    });
    connect(&socket_, &QTcpSocket::connected, this, &EngineProbe::connected);
    connect(&socket_, &QTcpSocket::readyRead, this, &EngineProbe::readAnswer);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &EngineProbe::socketError);
}

void EngineProbe::probe(EngineKind kind, const QString& host, quint16 port) {
    socket_.abort();
    reader_.clear();
    kind_ = kind;
    host_ = host;
    address_ = QStringLiteral("%1:%2").arg(host).arg(port);
    answerTimer_.start(answerMilliseconds_);
    socket_.connectToHost(host, port);
}

// A KISS TNC says nothing of itself: taking the connection is all it can show.
void EngineProbe::connected() {
    if (kind_ == EngineKind::Kiss) {
        finish(QStringLiteral("Connected: a KISS TNC answers at %1").arg(address_));
        return;
    }
    if (const auto request = writeAgwFrame(0, 'R', "", "", "")) {
        socket_.write(request->data(), static_cast<qint64>(request->size()));
    }
}

void EngineProbe::readAnswer() {
    const QByteArray bytes = socket_.readAll();
    reader_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    for (AgwParseResult next = reader_.next(); next.status == AgwParseStatus::Complete;
         next = reader_.next()) {
        // The answer's numbers are not the engine's release (Direwolf 1.6 answers 2005.127),
        // so only the answer itself is told.
        if (next.frame.kind == 'R' && kind_ == EngineKind::Agw) {
            finish(QStringLiteral("Connected: AGW engine"));
            return;
        }
    }
}

void EngineProbe::socketError(QAbstractSocket::SocketError error) {
    if (!answerTimer_.isActive()) {
        return; // the try has ended; closing it makes errors of its own
    }
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        finish(QStringLiteral("Refused: nothing listens at %1").arg(address_));
        return;
    case QAbstractSocket::HostNotFoundError:
        finish(QStringLiteral("Host not found: %1").arg(host_));
        return;
    default:
        finish(QStringLiteral("Not connected to %1: %2").arg(address_, socket_.errorString()));
    }
}

void EngineProbe::finish(const QString& outcome) {
    answerTimer_.stop();
    socket_.abort();
    emit finished(outcome);
}

} // namespace velmora
