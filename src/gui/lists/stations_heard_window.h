// Form1: the Stations Heard window, a snapshot of the station table.
#pragma once

#include "core/app/prompt.h"
#include "core/station/station_table.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace velmora {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Prompt& prompt, QWidget* parent = nullptr);

    // Fill the window's own copy entry by entry; an index outside the copy is ignored.
    void setCallsign(const std::string& callsign, std::uint16_t index);
    void setLat(const std::string& Lat, std::uint16_t index);
    void setLon(const std::string& Lon, std::uint16_t index);
    void setStatus(const std::string& status, std::uint16_t index);
    void setPath(const std::string& path, std::uint16_t index);
    void setComment(const std::string& comment, std::uint16_t index);
    // What the details add to the list's fields: the symbol and the report's details in words.
    void setFacts(const StationFacts& facts, std::uint16_t index);
    void setBcount(std::uint16_t count);

    // Rebuilds List1 and the caption from the copy.
    void populateList1();

    // Where the window opens in the main window's client area.
    static QPoint loadPosition() { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StationRecord* entry(std::uint16_t index);
    void showDetails();

    Prompt& prompt_;
    std::vector<StationRecord> stationList_;
    std::uint16_t count_ = 0;
    QListWidget* List1;
    QPushButton* Command1;
};

} // namespace velmora
