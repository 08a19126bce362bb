// The list windows' headings stand over their columns as the list's fixed-pitch font draws them:
// the first ink of each field's text in a line starts where its heading starts (within the
// glyphs' own side bearings; the headings once stood 12 and 39 pixels off).
#include "gui/lists/messages_received_window.h"
#include "gui/lists/stations_heard_window.h"
#include "support/fakes.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <vector>

namespace velmora::testing {
namespace {

// The leftmost dark pixel of the list's first line between x0 and x1 (form coordinates), or -1.
int firstInk(QWidget& form, QListWidget& list, int x0, int x1) {
    const QImage image = form.grab().toImage();
    QRect row = list.visualItemRect(list.item(0));
    row.moveTopLeft(list.viewport()->mapTo(&form, row.topLeft()));
    for (int x = std::max(0, x0); x < x1; ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 110) {
                return x;
            }
        }
    }
    return -1;
}

void expectHeadingsOverTheirColumns(QWidget& form, const std::vector<QString>& headings) {
    auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    list->setCurrentRow(-1);
    const int charWidth = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0'));
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (std::find(headings.begin(), headings.end(), label->text()) == headings.end()) {
            continue;
        }
        const int ink = firstInk(form, *list, label->x() - 2 * charWidth, label->x() + charWidth);
        EXPECT_NEAR(ink, label->x(), 3) << label->text().toStdString();
    }
}

TEST(ColumnHeadings, StationsHeardHeadingsStandOverTheirFields) {
    ScriptedPrompt prompt;
    Form1 form(prompt);
    form.setBcount(1);
    form.setCallsign("M", 0);
    form.setPath("MM", 0);
    form.setStatus("MM", 0);
    form.populateList1();
    expectHeadingsOverTheirColumns(form, {"Station", "Received Path", "Status"});
}

TEST(ColumnHeadings, MessagesReceivedHeadingsStandOverTheirFields) {
    Form7 form;
    form.setMcount(1);
    form.setFrom("M", 0);
    form.setTo("MM", 0);
    form.setMessage("MM", 0);
    form.populateList1();
    expectHeadingsOverTheirColumns(form, {"From", "To", "Message"});
}

} // namespace
} // namespace velmora::testing
