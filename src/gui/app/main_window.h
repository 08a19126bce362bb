// MDIForm1: the main window: the menus, the windows inside it, the status line, the splash,
// About and Station Setup, over the station session that runs the station.
#pragma once

#include "gui/app/station_setup_dialog.h"

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;

namespace velmora {

class Clock;
class StationSession;
class StatusLine;
class SubWindowPlacement;
class WindowGroups;
class frmSplash;

class MDIForm1 : public QMainWindow, public StationSetupHost {
    Q_OBJECT
public:
    // `home` is where the program keeps its files (applicationDir); `defaultMapsDir` goes into a
    // newly created configuration file. `prompt` shows message and input boxes, `clock` times
    // the splash.
    MDIForm1(std::filesystem::path home, std::string defaultMapsDir, Prompt& prompt, Clock& clock,
             QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up sequence: at the first opening and again after Station Setup OK. Run again, it
    // shows no splash and keeps each link whose connection the new settings leave as it was.
    void MDIForm_Load() override;
    bool changeConfigKeys(std::vector<ConfigChange>& changes) override;
    void showStatusNote(const QString& text) override;
    Prompt& prompt() override;

    StationSession& session() { return *session_; }
    WindowGroups& groups() { return *groups_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    // Label1: the texts that pass (each frame heard, the link's outcomes) and the notes for the
    // user that stay.
    StatusLine& statusLine() { return *statusLine_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusLine();
    void buildMenus();
    void buildActionMenu();
    void showSplash();
    void showAbout();
    void openStationSetup();

    QMdiArea* mdiArea_;
    StationSession* session_; // a child after the area, so it outlives the windows in it
    SubWindowPlacement* placement_;
    StatusLine* statusLine_ = nullptr;
    QMenu* menuWindow_ = nullptr;
    std::unique_ptr<WindowGroups> groups_; // released before the session
    QPointer<Form6> form6_;
    QPointer<frmSplash> aboutBox_;
};

} // namespace velmora
