// A one-off connection to an engine, to tell the user whether an address and port reach one.
#pragma once

#include "core/app/settings.h"
#include "core/link/agw_stream.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

namespace velmora {

class EngineProbe : public QObject {
    Q_OBJECT
public:
    // An engine that takes the connection must answer (an AGW engine its version) within this.
    static constexpr int kAnswerMilliseconds = 5000;

    explicit EngineProbe(QObject* parent = nullptr);

    // Starts a try, ending one still under way; finished() tells its outcome.
    void probe(EngineKind kind, const QString& host, quint16 port);
    void setAnswerMilliseconds(int milliseconds) { answerMilliseconds_ = milliseconds; }

signals:
    // "Connected: AGW engine", "Refused: …", "Host not found: …", "No answer …".
    void finished(const QString& outcome);

private:
    void connected();
    void readAnswer();
    void socketError(QAbstractSocket::SocketError error);
    void finish(const QString& outcome);

    QTcpSocket socket_;
    QTimer answerTimer_;
    AgwStreamReader reader_;
    int answerMilliseconds_ = kAnswerMilliseconds;
    EngineKind kind_ = EngineKind::Agw;
    QString host_;
    QString address_; // "host:port"
};

} // namespace velmora
