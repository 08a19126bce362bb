// Winsock1: the TCP connection to the engine (AGW or KISS), or the serial port of a KISS TNC;
// their events, and SendAGW.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/prompt.h"
#include "core/app/settings.h"
#include "core/link/agw_frame.h"
#include "core/link/agw_stream.h"
#include "core/link/kiss_engine.h"
#include "core/link/link_supervisor.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <deque>
#include <string>

namespace velmora {

inline constexpr const char* kAgwLostText = "Warning: Connection to AGW System losted";
inline constexpr const char* kAgwFailedText =
    "Error: Attempt to connect to AGW System failed\rPlease try again or check details in "
    "Setup -> Station Setup";
inline constexpr const char* kKissLostText = "Warning: Connection to KISS TNC lost";
inline constexpr const char* kKissFailedText =
    "Error: Attempt to connect to KISS TNC failed\rPlease try again or check details in "
    "Setup -> Station Setup";

// Bytes waiting for the engine to read them; past this SendAGW refuses frames until it reads
// again, so an engine that stops reading cannot make the program grow.
inline constexpr qint64 kAgwSendBufferLimit = qint64{1024} * 1024;
// Received bytes the socket holds before it stops reading, so that a flood waits in the
// engine's connection instead of in memory.
inline constexpr qint64 kAgwReadBufferLimit = qint64{1024} * 1024;
// Frames are delivered in slices of about this long; between slices the other events run.
inline constexpr int kAgwSliceMilliseconds = 5;

// The connection stays up by itself: LinkSupervisor tries again after a loss or a failed
// attempt, and the texts above come as one notice per outage that does not wait for a click (at
// most one in LinkSupervisor::kNoticePause; the indicator counts the reconnections).
// A KISS engine's frames come out as the AGW engine's would (KissEngineReader), so the rest of
// the program does not know which kind it speaks to. A KISS TNC on a serial port is the same
// KISS engine on another device: a port that cannot be opened is a failed attempt, one that
// fails while open (unplugged) a lost connection, tried again until it is back.
class EngineLink : public QObject, public AgwSender, private LinkDriver {
    Q_OBJECT
public:
    EngineLink(const Settings& settings, const Clock& clock, Prompt& prompt,
               QObject* parent = nullptr);
    ~EngineLink() override;
    // Connects to settings.agwWinsockIP and settings.agwPort, or opens settings.kissDevice at
    // settings.kissBaud, as settings.engineKind says (read at each attempt), and keeps
    // connecting until closeLink().
    void connectAgw();
    void closeLink(); // closes silently and stops trying (start-up step 1, Setup)
    // The program's end: what waits to be sent goes to the engine first, for at most `wait`,
    // then the link closes as closeLink() does.
    void finish(std::chrono::milliseconds wait);
    bool isOpen() const;
    const LinkStatus& linkStatus() const { return supervisor_.status(); }
    QString indicatorText() const;
    bool SendAGW(const std::string& strData) override; // false when not sent
    qint64 bytesWaiting() const;                       // sent, not yet taken by the engine

signals:
    void frameReceived(const velmora::AgwFrame& frame); // every whole frame, once, in order
    void statusText(const QString& text);               // notes for the main window's status line
    // The connection's state changed: the indicator's text and the status line's (empty while
    // connecting or off).
    void linkStatusChanged(const QString& indicator, const QString& statusLine);

private:
    bool openConnection() override;
    void closeConnection() override;
    bool sendConnectRequests() override;
    void startTimer(std::chrono::milliseconds delay) override;
    void stopTimer() override;
    std::chrono::milliseconds steadyNow() const override;
    std::string address() const;
    std::string engineName() const; // "AGW System", "KISS TNC"
    bool speaksKiss() const { return kind_ != EngineKind::Agw; }
    QIODevice* device() const; // the socket or the serial port, as kind_ says
    bool openSerial();
    void onSerialError(QSerialPort::SerialPortError error);
    AgwParseResult nextFrame();
    bool sendKiss(const std::string& strData);
    void onStatusChanged(const LinkStatus& status);
    void onNotice(LinkNotice notice);

    void onConnected();
    void onDisconnected();
    void onErrorOccurred(QAbstractSocket::SocketError error);
    void onReadyRead();
    void deliverSlice();
    void dropOutOfStep(std::uint32_t announced);
    void closeSilently();
    bool sendAgwFrame(const std::string& frame);
    void reportNotSent(const std::string& reason, const std::string& strData);

    const Settings& settings_;
    const Clock& clock_;
    Prompt& prompt_;
    QTcpSocket* Winsock1;
    QSerialPort* serial_;
    QTimer* serialOpened_; // tells the supervisor of an opened port once the opening returned
    QTimer* timer_;
    EngineKind kind_ = EngineKind::Agw; // of the current connection
    AgwStreamReader reader_;
    KissEngineReader kissReader_;
    std::deque<AgwFrame> sentReports_; // what a KISS engine sent, reported as the AGW engine does
    LinkSupervisor supervisor_;
    QTimer* nextSlice_; // the rest of what has arrived, after the events waiting meanwhile
    bool closingOnPurpose_ = false;
    bool delivering_ = false;
    bool peerClosed_ = false; // the engine closed; the loss waits for what it sent before
    LinkState lastState_ = LinkState::Off; // the status line tells changes of the state alone
};

} // namespace velmora
