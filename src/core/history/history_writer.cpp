// The history's thread and its queue of tasks.
#include "core/history/history_writer.h"

#include <utility>

namespace velmora {

HistoryWriter::HistoryWriter(std::unique_ptr<HistoryDatabase> database)
    : database_(std::move(database)), thread_([this] { run(); }) {}

// ending_ is set under the lock so run() sees it; run() still empties the queue before returning,
// and the join comes before the members, the database among them, are destroyed.
HistoryWriter::~HistoryWriter() {
    database_->requestStop(); // a long prune must not hold up the program's end
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HistoryWriter::post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

// The lambda holds task and ran by reference, which stay alive because this call waits; the
// predicate keeps the notifications for other tasks from ending the wait.
void HistoryWriter::runAndWait(const Task& task) {
    bool ran = false;
    post([&](HistoryDatabase& database) {
        task(database);
        const std::lock_guard lock(mutex_);
        ran = true;
    });
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return ran; });
}

std::size_t HistoryWriter::pending() const {
    const std::lock_guard lock(mutex_);
    // running_ keeps a task counted after it leaves the queue until it has finished.
    return tasks_.size() + running_;
}

// Tasks run one at a time in queue order; the lock is dropped while one runs so post() can queue
// more meanwhile.
void HistoryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return; // ending, and nothing left to run
        }
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        task(*database_);
        lock.lock();
        --running_;
        done_.notify_all();
    }
}

} // namespace velmora
