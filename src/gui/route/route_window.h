// Form4: the route window, listing a route with its distances and playing it back live.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/prompt.h"
#include "core/app/settings.h"
#include "core/route/playback.h"
#include "core/route/playback_control.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace velmora {

// What the route window uses of the main window around it.
struct RouteWindowServices {
    const Clock& clock;
    AgwSender& link; // SendAGW
    const Settings& settings;
    Prompt& prompt;
    std::function<std::filesystem::path()> wayPointDir;
    // The window opening (true, with itself) and closing (false, null).
    std::function<void(bool, PlaybackControl*)> setPlayRemote;
    DateTimeFormatter formatDateTime;
    int minuteMilliseconds = kPlaybackTickMilliseconds; // a playback minute
};

// The arrival times as the user's locale writes them: short date, blank, time to the second.
std::string localeDateTime(const LocalDateTime& time);

class Form4 : public QWidget, public PlaybackControl {
    Q_OBJECT
public:
    explicit Form4(RouteWindowServices services, QWidget* parent = nullptr);
    ~Form4() override;

    // Load: remote control goes to this window. Unload (closing) takes it back.
    void Form_Load();

    // The route's setters and getter; they change the route and list nothing.
    void setDestinationName(const std::string& destinationName, std::int16_t index);
    void setWayCount(std::int16_t in_wayCount);
    // Every field of every entry of `route` in use, as the setters above would set them.
    void setEntries(const Route& route);
    std::optional<std::string> getDestinationName(int index) const override;

    // A route being clicked can be saved but not played; a route opened from a file the reverse.
    void hidePlaybackButtons();
    void hideSaveButton();

    // The caption and both lists from the route.
    void populateList1();

    // PlaybackControl: the buttons exactly as clicked, and Timer1.
    bool isPlayEnabled() const override { return playback_.isPlayEnabled(); }
    bool isPauseEnabled() const override { return playback_.isPauseEnabled(); }
    bool isReverseEnabled() const override { return playback_.isReverseEnabled(); }
    void play() override;
    void stop() override;
    void reverse() override;
    int timerInterval() const override { return playback_.timerInterval(); }
    void setTimerInterval(int milliseconds) override;
    int selectedLineIndex() const override { return playback_.selectedLineIndex(); }

    // One playback minute, as Timer1 runs it.
    void Timer1_Timer();

    const Playback& playback() const { return playback_; }

signals:
    void unloaded(); // closed, with its playback ended

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void placeHeadingsOverColumns();
    void pause();
    void here();
    void saveWayPoints();
    void closeWindow();
    void listRowChosen(int row);
    void showState();
    void showSelection();
    void followTimer();

    RouteWindowServices services_;
    Playback playback_;
    bool loaded_ = false;

    std::array<QLabel*, 5> list1Headings_{}; // Label1, 2, 3, 4, 8 over List1's columns
    std::array<QLabel*, 3> list2Headings_{}; // Label5, 7, 6 over List2's
    QLabel* Label9;
    QListWidget* List1;
    QListWidget* List2;
    QToolButton* Command3;
    QToolButton* Command4;
    QToolButton* Command6;
    QPushButton* Command5;
    QPushButton* Command7;
    QPushButton* Command1;
    QPushButton* Command2;
    QTimer* Timer1;
};

} // namespace velmora
