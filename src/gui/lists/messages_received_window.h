// Form7: the Messages Received window, a snapshot of the message table.
#pragma once

#include "core/station/message_table.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace velmora {

class Form7 : public QWidget {
    Q_OBJECT
public:
    explicit Form7(QWidget* parent = nullptr);

    // Fill the window's own copy entry by entry; an index outside the copy is ignored.
    void setFrom(const std::string& from, std::uint16_t index);
    void setTo(const std::string& too, std::uint16_t index);
    void setMessage(const std::string& message, std::uint16_t index);
    void setMcount(std::uint16_t count);

    // Rebuilds List1 and the caption from the copy.
    void populateList1();

    // Where the window opens in the main window's client area: 400 twips down.
    static QPoint loadPosition();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MessageRecord* entry(std::uint16_t index);

    std::vector<MessageRecord> messageList_;
    std::uint16_t count_ = 0;
    QListWidget* List1;
    QPushButton* Command1;
};

} // namespace velmora
