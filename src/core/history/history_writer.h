// The history's own thread: it owns the database and runs what the program hands it (writes,
// retention, the exports' lookups) in order, so that a slow disk never holds up the user
// interface.
#pragma once

#include "core/history/history_database.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace velmora {

class HistoryWriter {
public:
    using Task = std::function<void(HistoryDatabase&)>;

    explicit HistoryWriter(std::unique_ptr<HistoryDatabase> database);
    // Cuts long work short (HistoryDatabase::requestStop), runs what is queued, then ends the
    // thread and closes the database.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Runs `task` on the writer's thread after what is queued; returns at once.
    void post(Task task);
    // The same, returning when it has run.
    void runAndWait(const Task& task);
    // Tasks queued or running.
    std::size_t pending() const;

private:
    void run();

    std::unique_ptr<HistoryDatabase> database_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Task> tasks_;
    std::size_t running_ = 0;
    bool ending_ = false;
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace velmora
