// The conversations behind the Action menu's Messages item: the threads fed by reception and by
// the outgoing messages, the Messages window, the notice (and sound) for each message to the own
// callsign, the unread count in the main window's title, and the message number kept from run
// to run.
#pragma once

#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/messaging/conversations.h"
#include "gui/messaging/messages_window.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QMdiArea;
class QMainWindow;
class QTimer;

namespace velmora {

class MessageWindows;

class ConversationWindows : public QObject {
    Q_OBJECT
public:
    // `remember` writes one key of the configuration file (the main window's quiet changeConfig).
    using Remember = std::function<void(const std::string& key, std::string value)>;
    // Shows a desktop notice (summary, body); the program's goes to the session bus.
    using Notify = std::function<void(const QString& summary, const QString& body)>;

    ConversationWindows(QMdiArea& area, QMainWindow& mainWindow, const Clock& clock,
                        MessageWindows& messages, const Settings& settings, Remember remember);
    ~ConversationWindows() override;

    // What reception tells of each message it records.
    Conversations& book() { return book_; }

    void menuMessages_Click();
    MessagesWindow* window() const { return window_; }

    // Start-up has read the settings: the first time, numbering goes on from the kept number.
    void settingsLoaded();
    // Writes the next message number when it changed since it was last written; the program
    // does it once a minute and when it ends.
    void saveMessageNumber();
    static constexpr int kSaveMilliseconds = 60'000;

    void setNotify(Notify notify) { notify_ = std::move(notify); }
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // "Velmora", or "Velmora - 2 unread messages".
    static QString mainTitle(int unread);

private:
    void conversationsChanged(const ConversationChange& change);
    void sentRowsChanged(int first, int last);
    void messageToMe(std::size_t thread);
    void reply(const QString& addressee, const QString& text);

    QMdiArea& area_;
    QMainWindow& mainWindow_;
    const Clock& clock_;
    MessageWindows& messages_;
    const Settings& settings_;
    Remember remember_;
    Conversations book_;
    Notify notify_;
    std::function<void()> beep_;
    QPointer<MessagesWindow> window_;
    QTimer* tick_;
    QTimer* save_;
    bool numberRestored_ = false;
    int savedNumber_ = 0;
};

} // namespace velmora
