// Opening and filling the two list windows.
#include "gui/lists/list_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace velmora {

ListWindows::ListWindows(QMdiArea& area, Prompt& prompt, const StationTable& stations,
                         const MessageTable& messages)
    : area_(area), prompt_(prompt), stations_(stations), messages_(messages) {}

// A form that is already inside the area has a QMdiSubWindow as its parent, so a later call skips
// the setup below and only shows and activates that frame, which stays where the user left it.
void ListWindows::showInArea(QWidget* form, QPoint loadPosition) {
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (frame == nullptr) {
        // A fixed border with a close button only: the window is as large as its list needs.
        frame =
            area_.addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // Closing the frame deletes it together with the form inside it; the QPointer members then
        // read null, so the next menu click builds a new form.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->move(loadPosition);
    }
    frame->show();
    area_.setActiveSubWindow(frame);
}

// Every click refills the window's copy from the table as it is now. The count is set before the
// entries, and populateList1 comes last because it builds the lines only from that copy.
void ListWindows::menuStationList_Click() {
    if (!form1_) {
        form1_ = new Form1(prompt_);
    }
    showInArea(form1_, Form1::loadPosition());
    const std::uint16_t count = stations_.stationCount();
    form1_->setBcount(count);
    // The index is 16 bits wide, like the count, so it can never wrap before reaching a count of
    // that same type.
    for (std::uint16_t i = 0; i < count; ++i) {
        const StationRecord& station = stations_[i];
        form1_->setCallsign(station.callsign, i);
        form1_->setLat(station.Lat, i);
        form1_->setLon(station.Lon, i);
        form1_->setStatus(station.status, i);
        form1_->setPath(station.path, i);
        form1_->setComment(station.comment, i);
        form1_->setFacts(station.facts, i);
    }
    form1_->populateList1();
}

void ListWindows::menuMessagesReceived_Click() {
    if (!form7_) {
        form7_ = new Form7();
    }
    showInArea(form7_, Form7::loadPosition());
    const std::uint16_t count = messages_.messageCount();
    form7_->setMcount(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const MessageRecord& message = messages_[i];
        form7_->setFrom(message.from, i);
        form7_->setTo(message.to, i);
        form7_->setMessage(message.message, i);
    }
    form7_->populateList1();
}

} // namespace velmora
