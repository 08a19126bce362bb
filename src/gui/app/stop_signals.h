// SIGTERM, SIGINT and SIGHUP as a Qt signal, so that a logout, a service stop or Ctrl+C ends the
// program as File > Exit does instead of killing it in the middle of a write.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora {

// The handler only writes the signal's number to a pipe; the event loop reads it and emits
// stopRequested. Each handler lasts for one signal: the same signal again ends the program at
// once, should the orderly end hang. One at a time; it restores the default handling when it
// goes.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe could not be made: the signals then keep their default handling.
    bool installed() const { return notifier_ != nullptr; }

signals:
    void stopRequested(int signal);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace velmora
