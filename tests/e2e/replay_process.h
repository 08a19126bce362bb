// velmora-replay in a process of its own: started with its arguments, up and listening once
// constructed (listening() says whether it came up), ended when it goes.
#pragma once

#include "support/temp_dir.h"

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <string>

namespace velmora::e2e {

class ReplayProcess {
public:
    explicit ReplayProcess(const QStringList& arguments, int waitMs = 10000) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral(VELMORA_REPLAY_PROGRAM), arguments);
        listening_ = QTest::qWaitFor(
            [&] { return log().find("listening on") != std::string::npos; }, waitMs);
    }
    ~ReplayProcess() { stop(); }
    ReplayProcess(const ReplayProcess&) = delete;
    ReplayProcess& operator=(const ReplayProcess&) = delete;

    void stop() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // Everything it has printed so far.
    std::string log() {
        output_ += process_.readAll().toStdString();
        return output_;
    }
    bool running() const { return process_.state() == QProcess::Running; }
    bool listening() const { return listening_; }

private:
    QProcess process_;
    std::string output_;
    bool listening_ = false;
};

// A traffic text in a file of its own, for a replay to play.
class TrafficFile {
public:
    explicit TrafficFile(const std::string& traffic) { dir_.write("traffic.txt", traffic); }
    QString trafficPath() const {
        return QString::fromStdString((dir_.path() / "traffic.txt").string());
    }

private:
    testing::TempDir dir_;
};

} // namespace velmora::e2e
