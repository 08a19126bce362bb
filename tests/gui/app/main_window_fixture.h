// A main window in a fresh home directory, with scripted boxes and a clock that never waits.
#pragma once

#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/status_line.h"
#include "gui/app/window_groups.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace velmora::testing {

// Moves on one second at every reading, so the splash's pause ends at the second reading.
// `onReading` lets a test look at the screen while the splash is up.
class TickingClock : public Clock {
public:
    mutable int readings = 0;
    std::function<void()> onReading;
    LocalDateTime now() const override {
        if (onReading) {
            onReading();
        }
        LocalDateTime t{2026, 12, 12, 14, 3, 0};
        t.second = readings++ % 60;
        return t;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    static constexpr const char* kDefaultMaps = "/usr/share/velmora/maps";

    TempDir home;
    ScriptedPrompt prompt;
    TickingClock clock;
    std::vector<int> endCodes;
    MDIForm1 window{home.path(), kDefaultMaps, prompt, clock};

    MainWindowTest() {
        window.session().setEndProgram([this](int code) { endCodes.push_back(code); });
    }

    // A configuration whose engine port nobody listens on, so start-up connects nowhere.
    void writeConfig(const std::string& lines) { home.write("velmora.ini", lines); }

    QAction* action(const char* name) { return window.findChild<QAction*>(name); }

    // What Label1 of the status bar shows, or shows within StatusLine::kRepaintMilliseconds when a
    // text waits for its repaint; the map windows have their own Label1.
    QString statusLine() {
        const QString shown =
            window.statusBar()->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        return window.statusLine().textWaiting() ? window.statusLine().text() : shown;
    }

    static void deleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace velmora::testing
