// The station history in the program: start-up restores the tables from it, what reception records
// is collected and written at most once a second and the size cap is kept at each write, the
// file is checked at start and old records are pruned at start and every hour,
// and the File menu exports from it. When it cannot be written the program goes on without it.
#pragma once

#include "core/app/clock.h"
#include "core/app/prompt.h"
#include "core/app/result.h"
#include "core/app/settings.h"
#include "core/history/history_database.h"
#include "core/history/history_recorder.h"
#include "core/history/history_writer.h"
#include "core/link/agw_frame.h"
#include "core/messaging/conversations.h"
#include "core/messaging/message_outbox.h"
#include "core/station/heard_through.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QMenu;
class QTimer;
class QWidget;

namespace velmora {

// A file name chosen to save an export under (caption, suggested path, filter); nullopt when
// cancelled.
using ExportFileChooser = std::function<std::optional<std::filesystem::path>(
    const QString& caption, const std::filesystem::path& suggested, const QString& filter)>;

struct HistoryServices {
    const Settings& settings; // keepHistory and historyDays, read at start()
    const Clock& clock;
    StationTable& stations;
    MessageTable& messages;
    MessageOutbox& outbox;
    std::function<void(const QString&)> showNote; // the status line's notes
    Prompt& prompt;
    QWidget* dialogParent = nullptr;
    ExportFileChooser chooseFile = {};      // empty: a file dialog
    Conversations* conversations = nullptr; // rebuilt from what is restored, when given
    // The callsign of the station the user chose last (in the Stations window or on a map);
    // Export Track proposes it. Empty when none.
    std::function<std::string()> selectedStation = {};
};

class HistoryKeeper : public QObject {
    Q_OBJECT
public:
    HistoryKeeper(std::filesystem::path home, HistoryServices services);
    ~HistoryKeeper() override; // what waits is written first

    // Start-up, before the engine connects: with KEEP_HISTORY on, opens velmora.db, restores the
    // tables, the outgoing messages and the conversations, prunes and starts collecting. Only the
    // first call does anything: start-up runs again after Station Setup, and the tables stay as
    // they are.
    void start();

    // After reception has handled `frame`.
    void frameHandled(const AgwFrame& frame, HeardThrough through);
    // Hands what was collected to the history's thread, which writes it in one transaction (the
    // timer's step).
    void write();
    // Writes what was collected and waits until it and everything before it is written; a
    // failure is handled before it returns.
    void flush();
    // Deletes what the retention limits no longer keep (on the history's thread).
    void prune();

    bool isOn() const { return writer_ != nullptr; }
    // Runs `task` on the database after what is queued, and waits for it (nothing when off).
    void withDatabase(const HistoryWriter::Task& task);
    // How long the writes took, for the benchmarks.
    struct WriteTimes {
        int writes = 0;
        double totalMilliseconds = 0;
        double longestMilliseconds = 0;
    };
    const WriteTimes& writeTimes() const { return writeTimes_; }
    // The next outgoing message number the history held at start-up, if any.
    std::optional<int> restoredNextNumber() const { return restoredNextNumber_; }

    void setRetention(const RetentionLimits& limits) { retention_ = limits; }
    // Limits the file's size in pages, as a full disk would (0: no limit); for tests.
    void setMaxPages(long long pages) { maxPages_ = pages; }

    // How an export asks for its file (tests answer without a dialog).
    void setFileChooser(ExportFileChooser chooser) { services_.chooseFile = std::move(chooser); }

    // File menu: Export Stations..., Export Track..., Export Traffic...
    void addExportActions(QMenu& file);
    void exportStations();
    void exportTrack();
    void exportTraffic();
    [[nodiscard]] Result exportStationsTo(const std::filesystem::path& file);
    // The callsign may be typed in any case.
    [[nodiscard]] Result exportTrackTo(const std::string& callsign,
                                       const std::filesystem::path& file);
    [[nodiscard]] Result exportTrafficTo(long long from, long long to,
                                         const std::filesystem::path& file);

    static constexpr int kWriteMilliseconds = 1000;
    static constexpr int kPruneMilliseconds = 3600 * 1000;
    static constexpr const char* kHistoryOffNote = "History off: export needs KEEP_HISTORY=ON";

private:
    HistoryResult restore(HistoryDatabase& database);
    void watch(bool on);
    void post(std::function<HistoryResult(HistoryDatabase&)> step);
    void takeFailure();
    bool handle(const HistoryResult& result);
    void stop(const std::string& note);
    void carryOver(const std::filesystem::path& aside, CarriedRecords which);
    std::optional<std::filesystem::path> choose(const QString& caption, const char* name,
                                                const QString& filter);
    // The track of the station `typed` names, with its callsign as the history holds it; the
    // failure says why there is none.
    struct KeptTrack {
        std::string callsign;
        std::vector<StoredPosition> points;
    };
    [[nodiscard]] Result readTrack(const std::string& typed, KeptTrack& track);
    long long now() const;
    void tell(const std::string& note);
    void report(const char* what, const Result& result, const std::filesystem::path& file);

    std::filesystem::path home_;
    HistoryServices services_;
    HistoryRecorder recorder_;
    std::unique_ptr<HistoryWriter> writer_;
    // Set by the history's thread when a step failed; later steps are skipped until the failure
    // is handled here.
    std::atomic<bool> failed_{false};
    std::mutex failureMutex_;
    std::optional<HistoryResult> failure_;
    std::optional<int> restoredNextNumber_;
    RetentionLimits retention_;
    long long maxPages_ = 0;
    bool started_ = false;
    WriteTimes writeTimes_;
    QTimer* writeTimer_ = nullptr;
    QTimer* pruneTimer_ = nullptr;
};

} // namespace velmora
