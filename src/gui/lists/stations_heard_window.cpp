// Form1: the Stations Heard window.
#include "gui/lists/stations_heard_window.h"

#include "core/lists/list_lines.h"
#include "gui/lists/list_window_layout.h"

#include <algorithm>

namespace velmora {

namespace {

// The first size of the window and of its parts, in twips. stretchList measures later growth
// against these three values.
const QSize kStationsWindowSize(twipsToPixels(14895), twipsToPixels(3555));
const QRect kStationsListRect = twipRect(120, 240, 14655, 2760);
const QRect kStationsCloseRect = twipRect(120, 3120, 1695, 375);

} // namespace

// The prompt is held by reference and used only for the details box, so it must outlive the
// window.
Form1::Form1(Prompt& prompt, QWidget* parent)
    : QWidget(parent), prompt_(prompt), stationList_(kStationSlots) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Stations Heard"));
    // The window opens at its first size and may grow; the list grows with it.
    setMinimumSize(kStationsWindowSize);
    resize(kStationsWindowSize);
    List1 = lists::addFixedPitchList(this, kStationsListRect);
    const QString headings[] = {QStringLiteral("Station"), QStringLiteral("Received Path"),
                                QStringLiteral("Status")};
    for (int i = 0; i < 3; ++i) {
        // These headings sit at the very top (0 twips), since this list starts 240 twips down,
        // higher than the Messages list does.
        lists::placeOverColumn(lists::addHeading(this, headings[i], 0, 0), *List1,
                               kStationListColumns[i]);
    }
    Command1 = lists::addCloseButton(this, kStationsCloseRect);
    // A double-click opens the details of the current row; showDetails reads List1's current row,
    // not the item that the signal passes.
    connect(List1, &QListWidget::itemDoubleClicked, this, &Form1::showDetails);
    connect(Command1, &QPushButton::clicked, this, [this] { lists::closeListWindow(this); });
}

// Any index from the vector's size upward returns null, and the setter that called it then changes
// nothing.
StationRecord* Form1::entry(std::uint16_t index) {
    return index < stationList_.size() ? &stationList_[index] : nullptr;
}

void Form1::setCallsign(const std::string& callsign, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->callsign = callsign;
    }
}

void Form1::setLat(const std::string& Lat, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->Lat = Lat;
    }
}

void Form1::setLon(const std::string& Lon, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->Lon = Lon;
    }
}

void Form1::setStatus(const std::string& status, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->status = status;
    }
}

void Form1::setPath(const std::string& path, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->path = path;
    }
}

void Form1::setComment(const std::string& comment, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->comment = comment;
    }
}

void Form1::setFacts(const StationFacts& facts, std::uint16_t index) {
    if (auto* station = entry(index)) {
        station->facts = facts;
    }
}

void Form1::setBcount(std::uint16_t count) {
    // A count above kStationSlots is cut down to it, so populateList1 and showDetails never index
    // past the end of the copy.
    count_ = std::min<std::uint16_t>(count, kStationSlots);
}

void Form1::populateList1() {
    // The list is cleared first, so that a refill replaces the lines rather than appending to
    // them.
    List1->clear();
    for (std::uint16_t i = 0; i < count_; ++i) {
        List1->addItem(lists::shownLine(stationListLine(stationList_[i])));
    }
    setWindowTitle(QString::fromStdString(stationsHeardCaption(List1->count())));
}

void Form1::showDetails() {
    // The value is -1 when no row is current. The upper bound guards against a row that is not
    // backed by an entry of the copy.
    const int row = List1->currentRow();
    if (row < 0 || row >= count_) {
        return;
    }
    // The details are bytes from the air, one Latin-1 character each; the message box takes
    // UTF-8 like every other text of the program.
    const std::string details = stationDetailsText(stationList_[static_cast<std::size_t>(row)]);
    // The same record supplies the raw text and its detailLines, and detailsForBox combines the
    // two before the prompt shows them.
    prompt_.showAlignedDetails(
        detailsForBox(details, stationList_[static_cast<std::size_t>(row)].facts.detailLines));
}

void Form1::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, then the list and the Close button are laid out again from the
    // form's new size.
    QWidget::resizeEvent(event);
    lists::stretchList(*this, kStationsWindowSize, *List1, kStationsListRect, *Command1,
                       kStationsCloseRect);
}

} // namespace velmora
