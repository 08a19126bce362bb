// A station's reception wired to a history recorder, in a fresh home, for the history's tests.
#pragma once

#include "core/history/history_database.h"
#include "core/history/history_recorder.h"
#include "core/history/history_restore.h"
#include "core/station/reception_handler.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace velmora::testing {

// The tables, the reception that fills them and the recorder that watches them.
struct RecordedStation {
    // The recorder is hooked as the listener of both tables, so every change that reception makes
    // reaches it.
    explicit RecordedStation(const Clock& clock) : clock(clock) {
        settings.ownCallsign = "N0CALL-9";
        stations.setListener(&recorder);
        messages.setListener(&recorder);
    }
    // The listeners are cleared in the destructor body, which runs before any member is destroyed.
    // The recorder is declared after the tables, so it is destroyed first, and the tables would
    // otherwise still hold its address.
    ~RecordedStation() {
        stations.setListener(nullptr);
        messages.setListener(nullptr);
    }
    // Copying is deleted because the tables point at this object's own recorder.
    RecordedStation(const RecordedStation&) = delete;
    RecordedStation& operator=(const RecordedStation&) = delete;

    // The frame goes to reception first, which fills the tables and, through the listeners, the
    // recorder. The recorder then gets the frame itself.
    void hear(const std::string& tnc2, HeardThrough through = HeardThrough::Radio) {
        const AgwFrame frame = monitorFrameOfTnc2(tnc2);
        reception.handleFrame(frame, through);
        recorder.frameHandled(frame, through);
    }

    // Only a reference is held, so the caller's clock must outlive this object.
    const Clock& clock;
    Settings settings;
    RecordingSender link;
    RecordingErrorLog errors;
    StationTable stations;
    MessageTable messages;
    // Declared after `stations` and `clock`, so both are built before the recorder takes them.
    HistoryRecorder recorder{stations, clock};
    ReceptionHandler reception{
        stations, messages,
        ReceptionServices{settings, link, errors, clock, [](const std::string&) {}}};
};

class HistoryTest : public ::testing::Test {
protected:
    TempDir home;
    FakeClock clock;

    std::filesystem::path file() const { return home.path() / kHistoryFileName; }

    // A fresh home has no file to set aside or migrate, so the note must be empty and a database
    // must come back.
    std::unique_ptr<HistoryDatabase> open() {
        HistoryOpening opening = HistoryDatabase::open(file(), clock.now());
        EXPECT_TRUE(opening.database) << opening.note;
        EXPECT_EQ(opening.note, "");
        return std::move(opening.database);
    }

    void advance(int seconds) { clock.time = later(clock.time, seconds); }

    // Seconds past 59 carry into whole minutes. For example, second 58 plus 5 gives a total of 63,
    // which becomes second 3 and one added minute.
    static LocalDateTime later(LocalDateTime time, int seconds) {
        const int total = time.second + seconds;
        time.second = total % 60;
        return addMinutes(time, total / 60);
    }
};

} // namespace velmora::testing
