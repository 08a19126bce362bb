// The internet source: the TCP connection to an APRS-IS server, its timers, and the station's
// packets sent there.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/link/agw_frame.h"
#include "core/link/aprs_is_client.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

namespace velmora {

// Received bytes the socket holds before it stops reading: a flood waits in the connection.
inline constexpr qint64 kAprsIsReadBufferLimit = qint64{256} * 1024;
// Lines are handled in slices of about this long; between slices the other events run.
inline constexpr int kAprsIsSliceMilliseconds = 5;

// The connection stays up by itself as the engine's does (AprsIsClient over LinkSupervisor); a
// loss is told once per outage on the status line. The passcode goes into the login line and
// nowhere else.
class AprsIsLink : public QObject, public AgwSender, private AprsIsTransport {
    Q_OBJECT
public:
    AprsIsLink(const Settings& settings, const Clock& clock, QObject* parent = nullptr);
    ~AprsIsLink() override;

    // Connects when the settings turn the internet source on (read now), and keeps connecting
    // until closeLink().
    void connectAprsIs(const QString& version);
    void closeLink();
    bool isOn() const { return on_; }
    // Logged in with our passcode, accepted for our callsign: the station may send there.
    bool verified() const { return client_.verified(); }
    // Verified, with sending on: what SendAGW needs.
    bool maySend() const { return on_ && settings_.aprsIsSend && verified(); }
    const LinkStatus& linkStatus() const { return client_.status(); }
    QString indicatorText() const;
    // A message or ack of the station, as CALL>DEST,TCPIP*:strData; only while verified and
    // with sending on. False when not sent.
    bool SendAGW(const std::string& strData) override;

signals:
    // Each packet heard, as the monitor frame an engine would report for it.
    void frameReceived(const velmora::AgwFrame& frame);
    void statusText(const QString& text); // notes for the status line
    void linkStatusChanged(const QString& indicator);

private:
    bool open(const AprsIsServerAddress& server) override;
    void close() override;
    bool write(const std::string& bytes) override;
    void startTimer(std::chrono::milliseconds delay) override { timer_->start(delay); }
    void stopTimer() override { timer_->stop(); }
    void startSilenceTimer(std::chrono::milliseconds delay) override { silence_->start(delay); }
    void stopSilenceTimer() override { silence_->stop(); }
    std::chrono::milliseconds steadyNow() const override;
    std::string address() const;
    void onPacket(const std::string& line);
    void onStatusChanged(const LinkStatus& status);
    void onNotice(LinkNotice notice);
    void onReadyRead();
    void readSlice();
    void onDisconnected();

    const Settings& settings_;
    const Clock& clock_;
    QTcpSocket* socket_;
    QTimer* timer_;
    QTimer* silence_;
    QTimer* nextSlice_;
    AprsIsClient client_;
    bool on_ = false;
    bool closingOnPurpose_ = false;
    LinkState lastState_ = LinkState::Off;
};

} // namespace velmora
