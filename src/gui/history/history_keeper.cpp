// The station history in the program: restore, collecting and writing, retention and exports.
#include "gui/history/history_keeper.h"

#include "core/app/ascii_text.h"
#include "core/history/history_export.h"
#include "core/history/history_restore.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

namespace velmora {

namespace {

// Adds the item with an object name, so each export item can be found by name.
QAction* exportAction(QMenu& menu, const QString& text, const QString& name) {
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    return action;
}

// "2026-12-13 14:03:22" (the seconds may be left out) as local seconds.
std::optional<long long> readDateTime(std::string_view text) {
    const std::string trimmed(trimBlanks(text));
    LocalDateTime t;
    char separator = ' ';
    // %c takes the separator between date and time. Six parts means the seconds were left out:
    // "2026-12-13 14:03" reads as 14:03:00. "2026-12-13T14:03:22" is accepted too.
    int parts = std::sscanf(trimmed.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &t.year, &t.month, &t.day,
                            &separator, &t.hour, &t.minute, &t.second);
    if (parts == 6) {
        t.second = 0;
    } else if (parts != 7) {
        return std::nullopt;
    }
    // Only the range of each field is checked; the day is not checked against the length of its
    // month.
    if ((separator != ' ' && separator != 'T') || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 ||
        t.second < 0) {
        return std::nullopt;
    }
    return secondsSinceEpoch(t);
}

} // namespace

HistoryKeeper::HistoryKeeper(std::filesystem::path home, HistoryServices services)
    : home_(std::move(home)), services_(std::move(services)),
      recorder_(services_.stations, services_.clock) {
    // The timers are made here but started only by watch(true).
    writeTimer_ = new QTimer(this);
    connect(writeTimer_, &QTimer::timeout, this, &HistoryKeeper::write);
    pruneTimer_ = new QTimer(this);
    connect(pruneTimer_, &QTimer::timeout, this, &HistoryKeeper::prune);
}

HistoryKeeper::~HistoryKeeper() {
    // Queues what is pending and then detaches the recorder, so nothing recorded afterwards is
    // lost unqueued.
    write();
    watch(false);
    writer_.reset(); // what is queued is written first
}

long long HistoryKeeper::now() const {
    return secondsSinceEpoch(services_.clock.now());
}

void HistoryKeeper::tell(const std::string& note) {
    // Empty notes, and notes that come when no showNote service is set, are dropped silently.
    if (!note.empty() && services_.showNote) {
        services_.showNote(QString::fromStdString(note));
    }
}

// Opening and restoring run here, before the first frame; then the history's thread takes the
// database.
void HistoryKeeper::start() {
    // Runs once only; a second call does nothing, even when the first found the history off.
    if (started_) {
        return;
    }
    started_ = true;
    if (!services_.settings.keepHistory) {
        return;
    }
    // The retention days are read from the settings only here.
    retention_.days = services_.settings.historyDays;
    HistoryOpening opening =
        HistoryDatabase::open(home_ / kHistoryFileName, services_.clock.now(), maxPages_);
    tell(opening.note);
    if (!opening.database) {
        return;
    }
    // Restored on this thread before the writer takes the database.
    const HistoryResult restored = restore(*opening.database);
    writer_ = std::make_unique<HistoryWriter>(std::move(opening.database));
    // handle is false for any failure. For a corrupt file it opens a new one and sets writer_
    // again, so the start goes on. For any other failure writer_ is null and the start ends here.
    if (!handle(restored) && !writer_) {
        return;
    }
    if (opening.setAside) {
        // A file set aside while opening passes on only its traffic; one set aside by handle
        // passes on all its records.
        carryOver(*opening.setAside, CarriedRecords::Traffic);
    }
    // Steps run in the order they are posted: check, then the first prune. Watching starts last,
    // so the recorder listens only to a running history.
    post([](HistoryDatabase& database) { return database.check(); });
    prune();
    watch(true);
}

HistoryResult HistoryKeeper::restore(HistoryDatabase& database) {
    RestoredHistory restored;
    // A failed restore leaves the tables and outbox untouched.
    if (HistoryResult result = database.restore({}, restored); !result.ok()) {
        return result;
    }
    restoreTables(restored, services_.stations, services_.messages, services_.settings.ownCallsign);
    MessageOutbox& outbox = services_.outbox;
    restoredNextNumber_ = restored.nextMessageNumber;
    // The higher of the two numbers wins: stored 41 against the outbox's 12 gives 41. The outbox's
    // own messages are restored only when it holds none.
    const int next = std::max(restored.nextMessageNumber.value_or(0), outbox.nextNumber());
    if (outbox.messages().empty()) {
        outbox.restore({restored.sentMessages.begin(), restored.sentMessages.end()}, next);
    }
    if (services_.conversations) {
        restoreConversations(restored, outbox.messages(), services_.settings.ownCallsign,
                             *services_.conversations);
    }
    // The restored outbox is noted and the batch taken at once, so the restored records are not
    // written back.
    recorder_.noteOutbox(outbox.messages(), outbox.nextNumber());
    (void)recorder_.take(); // what was restored is stored already
    return {};
}

void HistoryKeeper::watch(bool on) {
    // Both tables feed the same recorder; null detaches it.
    services_.stations.setListener(on ? &recorder_ : nullptr);
    services_.messages.setListener(on ? &recorder_ : nullptr);
    if (on) {
        writeTimer_->start(kWriteMilliseconds);
        pruneTimer_->start(kPruneMilliseconds);
    } else {
        writeTimer_->stop();
        pruneTimer_->stop();
    }
}

void HistoryKeeper::frameHandled(const AgwFrame& frame, HeardThrough through) {
    // Frames are not recorded while the history is off.
    if (writer_) {
        recorder_.frameHandled(frame, through);
    }
}

// A step that fails stops the steps after it; the failure is handled on this thread.
void HistoryKeeper::post(std::function<HistoryResult(HistoryDatabase&)> step) {
    // Dereferences writer_, so callers post only while a writer exists. Each step runs on the
    // history's thread.
    writer_->post([this, step = std::move(step)](HistoryDatabase& database) {
        // Once a step fails, later steps are skipped until handle opens a new writer and clears
        // failed_.
        if (failed_) {
            return;
        }
        HistoryResult result = step(database);
        if (result.ok()) {
            return;
        }
        failed_ = true;
        {
            const std::lock_guard lock(failureMutex_);
            failure_ = std::move(result);
        }
        // Queued, so handle runs on this object's thread, not on the history's.
        QMetaObject::invokeMethod(this, &HistoryKeeper::takeFailure, Qt::QueuedConnection);
    });
}

void HistoryKeeper::takeFailure() {
    std::optional<HistoryResult> failure;
    {
        const std::lock_guard lock(failureMutex_);
        // The swap empties failure_, so each failure is handled once, whether the queued call or
        // flush takes it first.
        failure.swap(failure_);
    }
    if (failure) {
        handle(*failure);
    }
}

void HistoryKeeper::write() {
    if (!writer_) {
        return;
    }
    // The outbox is noted on every tick, since its changes reach the recorder only this way.
    recorder_.noteOutbox(services_.outbox.messages(), services_.outbox.nextNumber());
    if (!recorder_.hasPending()) {
        return;
    }
    // The batch is taken now, on this thread, and the cap is copied, so the step reads nothing of
    // this object's state but writeTimes_. The timings include keepWithin.
    post([this, batch = recorder_.take(), cap = retention_.maxBytes](HistoryDatabase& database) {
        QElapsedTimer took;
        took.start();
        HistoryResult result = database.write(batch);
        if (result.ok()) {
            result = database.keepWithin(cap);
        }
        const double milliseconds = static_cast<double>(took.nsecsElapsed()) / 1e6;
        ++writeTimes_.writes;
        writeTimes_.totalMilliseconds += milliseconds;
        writeTimes_.longestMilliseconds = std::max(writeTimes_.longestMilliseconds, milliseconds);
        return result;
    });
}

void HistoryKeeper::flush() {
    write();
    // An empty task run and waited for, so the steps queued before it, the write included, are
    // through. takeFailure then handles their failure at once instead of waiting for the queued
    // call.
    withDatabase([](HistoryDatabase&) {});
    takeFailure();
}

void HistoryKeeper::withDatabase(const HistoryWriter::Task& task) {
    if (writer_) {
        writer_->runAndWait(task);
    }
}

void HistoryKeeper::prune() {
    if (writer_) {
        // The time and the limits are taken when the step is posted, not when it runs.
        post([now = now(), limits = retention_](HistoryDatabase& database) {
            return database.prune(now, limits);
        });
    }
}

// A corrupt file goes aside and a new history starts; any other failure ends the history for
// this run, with one note, and the tables go on in memory.
bool HistoryKeeper::handle(const HistoryResult& result) {
    if (result.ok()) {
        return true;
    }
    // Full and Locked get a plain reason; any other failure but Corrupt gives its own error text.
    if (result.failure != HistoryFailure::Corrupt) {
        std::string why = result.error;
        if (result.failure == HistoryFailure::Full) {
            why = "the disk is full";
        } else if (result.failure == HistoryFailure::Locked) {
            why = "the file is in use by another program";
        }
        stop("History off: " + why + "; the tables are kept in memory only");
        return false;
    }
    const std::filesystem::path file = home_ / kHistoryFileName;
    // The writer is reset to close the file before it is moved aside.
    writer_.reset(); // closes the file
    const auto aside = HistoryDatabase::setAside(file, services_.clock.now());
    if (!aside) {
        stop("History off: " + file.string() + " is damaged and cannot be set aside");
        return false;
    }
    HistoryOpening opening = HistoryDatabase::open(file, services_.clock.now(), maxPages_);
    if (!opening.database) {
        stop(opening.note);
        return false;
    }
    // The new writer starts with no failure. The result is still false, so a caller treats the
    // step that failed as not done.
    failed_ = false;
    writer_ = std::make_unique<HistoryWriter>(std::move(opening.database));
    tell(HistoryDatabase::setAsideNote(file, *aside));
    carryOver(*aside, CarriedRecords::All);
    return false;
}

// On the history's thread: a damaged file can be big, and the program must be able to end.
void HistoryKeeper::carryOver(const std::filesystem::path& aside, CarriedRecords which) {
    // The note is sent back queued, so tell runs on this object's thread.
    writer_->post([this, aside, which](HistoryDatabase& database) {
        if (database.carryOver(aside, which)) {
            const std::string note = "History: the records of " + aside.filename().string() +
                                     " that still read were carried into the new history";
            QMetaObject::invokeMethod(
                this, [this, note] { tell(note); }, Qt::QueuedConnection);
        }
    });
}

void HistoryKeeper::stop(const std::string& note) {
    // Watching stops first, so nothing is recorded once the writer is gone. What the recorder held
    // is dropped.
    watch(false);
    writer_.reset();
    (void)recorder_.take();
    tell(note);
}

void HistoryKeeper::addExportActions(QMenu& file) {
    connect(exportAction(file, QStringLiteral("Export &Stations (CSV)\u2026"),
                         QStringLiteral("menuExportStations")),
            &QAction::triggered, this, &HistoryKeeper::exportStations);
    connect(exportAction(file, QStringLiteral("Export &Track (GPX)\u2026"),
                         QStringLiteral("menuExportTrack")),
            &QAction::triggered, this, &HistoryKeeper::exportTrack);
    connect(exportAction(file, QStringLiteral("Export T&raffic\u2026"),
                         QStringLiteral("menuExportTraffic")),
            &QAction::triggered, this, &HistoryKeeper::exportTraffic);
}

std::optional<std::filesystem::path> HistoryKeeper::choose(const QString& caption, const char* name,
                                                           const QString& filter) {
    const std::filesystem::path suggested = home_ / name;
    // A chooseFile service, when set, replaces the dialog; an empty name from the dialog means
    // cancelled.
    if (services_.chooseFile) {
        return services_.chooseFile(caption, suggested, filter);
    }
    const QString chosen = QFileDialog::getSaveFileName(
        services_.dialogParent, caption, QString::fromStdString(suggested.string()), filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.toStdString());
}

void HistoryKeeper::report(const char* what, const Result& result,
                           const std::filesystem::path& file) {
    if (result.ok) {
        tell(std::string(what) + " exported to " + file.string());
    } else {
        // The \r separates the heading from the error, as in the other messages.
        services_.prompt.showMessage(std::string("Error: ") + what + " not exported\r" +
                                     result.error);
    }
}

void HistoryKeeper::exportStations() {
    // Each export checks for a writer before asking anything, so no dialog opens when the history
    // is off.
    if (!writer_) {
        services_.prompt.showMessage(kHistoryOffNote);
        return;
    }
    if (const auto file = choose(QStringLiteral("Export Stations"), "stations.csv",
                                 QStringLiteral("CSV files (*.csv)"))) {
        report("Stations", exportStationsTo(*file), *file);
    }
}

// The station chosen last is proposed; a callsign with no track kept is said before the file is
// asked for.
void HistoryKeeper::exportTrack() {
    if (!writer_) {
        services_.prompt.showMessage(kHistoryOffNote);
        return;
    }
    // Without a selectedStation service the prompt starts empty.
    const std::string proposed = services_.selectedStation ? services_.selectedStation() : "";
    const auto typed =
        services_.prompt.askText("Callsign of the station whose track to export:", "Export Track",
                                 std::string(trimBlanks(proposed)));
    // A cancelled or blank answer ends the export quietly.
    if (!typed || trimBlanks(*typed).empty()) {
        return;
    }
    KeptTrack track;
    // The track is read before the file is asked for, so an unknown or empty track is reported
    // without a dialog.
    if (const Result read = readTrack(*typed, track); !read.ok) {
        services_.prompt.showMessage("Error: Track not exported\r" + read.error);
        return;
    }
    std::string name = track.callsign;
    // '/' cannot stand in a file name: "A/B" is proposed as "A_B.gpx".
    std::replace(name.begin(), name.end(), '/', '_');
    if (const auto file = choose(QStringLiteral("Export Track"), (name + ".gpx").c_str(),
                                 QStringLiteral("GPX files (*.gpx)"))) {
        report("Track", exportTrackTo(track.callsign, *file), *file);
    }
}

void HistoryKeeper::exportTraffic() {
    if (!writer_) {
        services_.prompt.showMessage(kHistoryOffNote);
        return;
    }
    const long long end = now();
    const auto from =
        services_.prompt.askText("Export the traffic from (YYYY-MM-DD hh:mm:ss):", "Export Traffic",
                                 formatDateTime(dateTimeOfSeconds(end - 3600)));
    if (!from) {
        return;
    }
    const auto to = services_.prompt.askText("to (YYYY-MM-DD hh:mm:ss):", "Export Traffic",
                                             formatDateTime(dateTimeOfSeconds(end)));
    if (!to) {
        return;
    }
    const auto first = readDateTime(*from);
    const auto last = readDateTime(*to);
    if (!first || !last || *last < *first) {
        services_.prompt.showMessage("Error: Traffic not exported\rThe times must read as "
                                     "YYYY-MM-DD hh:mm:ss, the first before the second");
        return;
    }
    if (const auto file = choose(QStringLiteral("Export Traffic"), "traffic.txt",
                                 QStringLiteral("Traffic files (*.txt)"))) {
        report("Traffic", exportTrafficTo(*first, *last, *file), *file);
    }
}

Result HistoryKeeper::exportStationsTo(const std::filesystem::path& file) {
    flush(); // the export holds what the tables hold now
    if (!writer_) {
        return Result::failure(kHistoryOffNote);
    }
    std::vector<StoredStation> stations;
    // The initial failure stands if the task never runs.
    HistoryResult read{HistoryFailure::Unavailable, "off"};
    withDatabase([&](HistoryDatabase& database) { read = database.stations(stations); });
    if (!handle(read)) {
        return Result::failure("The history cannot be read");
    }
    return writeExportFile(file, stationsCsv(stations));
}

Result HistoryKeeper::readTrack(const std::string& typed, KeptTrack& track) {
    flush();
    if (!writer_) {
        return Result::failure(kHistoryOffNote);
    }
    const std::string wanted(trimBlanks(typed));
    std::vector<StoredStation> stations;
    HistoryResult read{HistoryFailure::Unavailable, "off"};
    withDatabase([&](HistoryDatabase& database) { read = database.stations(stations); });
    if (!handle(read)) {
        return Result::failure("The history cannot be read");
    }
    // The exact spelling first: callsigns that differ only in case are different stations.
    const auto same = [&](const StoredStation& station) { return station.key == wanted; };
    // The first station in the stored order that matches is used.
    auto found = std::find_if(stations.begin(), stations.end(), same);
    if (found == stations.end()) {
        found = std::find_if(stations.begin(), stations.end(), [&](const StoredStation& station) {
            return equalsNoCase(station.key, wanted);
        });
    }
    if (found == stations.end()) {
        return Result::failure(wanted + " has not been heard");
    }
    // The stored spelling is used for the track and the file name.
    track.callsign = found->key;
    withDatabase(
        [&](HistoryDatabase& database) { read = database.track(track.callsign, track.points); });
    if (!handle(read)) {
        return Result::failure("The history cannot be read");
    }
    if (track.points.empty()) {
        return Result::failure("No position of " + track.callsign + " is kept");
    }
    return {};
}

Result HistoryKeeper::exportTrackTo(const std::string& callsign,
                                    const std::filesystem::path& file) {
    KeptTrack track;
    // Reads the track itself, flush included, so it can be called without exportTrack.
    if (Result read = readTrack(callsign, track); !read.ok) {
        return read;
    }
    // Local time minus UTC, in seconds. With local time an hour ahead, the offset is 3600.
    const long long offset =
        secondsSinceEpoch(services_.clock.now()) - secondsSinceEpoch(services_.clock.utcNow());
    return writeExportFile(file, trackGpx(track.callsign, track.points, offset));
}

Result HistoryKeeper::exportTrafficTo(long long from, long long to,
                                      const std::filesystem::path& file) {
    // Flushed first so the range includes traffic not yet written.
    flush();
    if (!writer_) {
        return Result::failure(kHistoryOffNote);
    }
    std::vector<TrafficRecord> traffic;
    HistoryResult read{HistoryFailure::Unavailable, "off"};
    withDatabase([&](HistoryDatabase& database) { read = database.traffic(from, to, traffic); });
    if (!handle(read)) {
        return Result::failure("The history cannot be read");
    }
    return writeExportFile(file, trafficFileText(traffic));
}

} // namespace velmora
