// Form6: the Station Setup dialog, which edits the settings kept in the configuration file.
#pragma once

#include "core/app/config_file.h"
#include "core/app/setup_fields.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QScrollArea;
class QLineEdit;
class QPushButton;

namespace velmora {

class Prompt;

// What a locator box takes, said when it holds anything else.
inline constexpr const char* kLocatorRule =
    "Maidenhead locator must be 4 or 6 characters (IO91 or IO91wm), or empty";

// What the dialog needs from the main window: a key saved, the status line, message boxes, and
// start-up run anew after OK.
class StationSetupHost {
public:
    // Saves the keys in one rewrite of the file. False when they could not be saved; the user
    // has been told and the file is as it was.
    virtual bool changeConfigKeys(std::vector<ConfigChange>& changes) = 0;
    virtual void showStatusNote(const QString& text) = 0;
    virtual Prompt& prompt() = 0;
    virtual void MDIForm_Load() = 0;

protected:
    ~StationSetupHost() = default;
};

class Form6 : public QDialog {
    Q_OBJECT
public:
    Form6(StationSetupHost& host, QWidget* parent);

    void setCallsign(const std::string& callsign);
    void setUnprotoAddress(const std::string& unprotoAddress);
    void setUnprotoPort(const std::string& unprotoPort);
    void setAGWwinsockIP(const std::string& agwWinsockIP);
    void setAGWport(const std::string& agwPort);
    void setBeaconText(const std::string& beaconText);
    void setBeaconInterval(const std::string& interval);
    void setMapDir(const std::string& mapDir);
    void setEngineKind(EngineKind kind);
    // The own position as the settings hold it; a position typed in later where none was set
    // turns a beacon that is off on (kNewPositionBeaconMinutes).
    void setOwnPosition(const std::string& lat, const std::string& lon);
    void setMySymbol(const std::string& symbol);
    void setPositionBeaconMinutes(const std::string& minutes);
    // What the own beacon says after its position: PHG digits (empty: none) and comment.
    void setOwnBeacon(const std::string& phg, const std::string& comment);
    // Where typing starts when the dialog opens.
    void focusCallsign();
    // Every field as `current` holds it, typing in the callsign box.
    void showSettings(const Settings& current);
    // The internet source (APRS-IS); an empty filter stands for the default one around the
    // position in the dialog.
    void setAprsIs(bool on, const std::string& server, const std::string& passcode,
                   const std::string& filter, bool send);
    // Whether a message to the own callsign also sounds.
    void setMessageSound(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    void fitScreen();
    void addLabelled(const QString& label, const QString& name, QWidget* control, int row,
                     int column);
    QLineEdit* addField(const QString& label, const QString& name, int row, int column);
    void addEngineKind(int row, int column);
    void addOwnPositionFields(int row);
    void addAprsIsSection(int row);
    QLineEdit* addAprsIsField(const QString& label, const QString& name);
    void showDefaultFilter();
    void appendAprsIsChanges(std::vector<ConfigChange>& changes) const;
    void locatorChanged();
    void positionChanged();
    // A value OK must not save: the box that holds it and what the box takes.
    struct Refused {
        QLineEdit* field = nullptr;
        std::string text;
    };
    std::optional<Refused> refusal() const;
    void refuse(const Refused& refused);
    bool confirmOwnPosition();
    EngineKind engineKind() const;
    void engineKindChanged();
    void callsignLostFocus();
    void mapDirectoryLostFocus();
    void checkMapDirectory();
    void saveAndRestart();
    bool saveFields();
    QLineEdit* box(SetupField field) const;

    StationSetupHost& mainWindow_;
    QScrollArea* scroll_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QComboBox* engineKind_;
    QLineEdit* myLat_;
    QLineEdit* myLon_;
    QLineEdit* locator_;
    QLineEdit* mySymbol_;
    QLineEdit* positionBeaconMinutes_;
    QLineEdit* myPhg_;
    QLineEdit* myComment_;
    QLabel* locatorNote_; // shown while the locator box holds what cannot become one
    bool positionWasSet_ = false;
    QGroupBox* aprsIs_;
    QLineEdit* aprsIsServer_;
    QLineEdit* aprsIsPasscode_;
    QLineEdit* aprsIsFilter_;
    QLabel* aprsIsFilterNote_; // what an empty filter hears, and why
    QCheckBox* aprsIsSend_;
    QCheckBox* messageSound_;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace velmora
