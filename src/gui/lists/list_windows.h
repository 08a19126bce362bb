// The Action menu's Station List and Messages Received items: each opens its window (or brings
// it forward) and fills it with a copy of the table as it is at that moment.
#pragma once

#include "core/app/prompt.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"
#include "gui/lists/messages_received_window.h"
#include "gui/lists/stations_heard_window.h"

#include <QPointer>

class QMdiArea;

namespace velmora {

class ListWindows {
public:
    ListWindows(QMdiArea& area, Prompt& prompt, const StationTable& stations,
                const MessageTable& messages);

    void menuStationList_Click();
    void menuMessagesReceived_Click();

    Form1* stationsHeard() const { return form1_; }
    Form7* messagesReceived() const { return form7_; }

private:
    void showInArea(QWidget* form, QPoint loadPosition);

    QMdiArea& area_;
    Prompt& prompt_;
    const StationTable& stations_;
    const MessageTable& messages_;
    QPointer<Form1> form1_;
    QPointer<Form7> form7_;
};

} // namespace velmora
