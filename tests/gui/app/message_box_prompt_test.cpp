// The message boxes: a station's details line up in a fixed-pitch font and do not wait.
#include "gui/app/message_box_prompt.h"
#include "support/even_columns.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QList<QMessageBox*> shownDetailsBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("detailsBox") && widget->isVisible()) {
            boxes << qobject_cast<QMessageBox*>(widget);
        }
    }
    return boxes;
}

TEST(MessageBoxPrompt, DetailsShowInAFixedPitchBoxThatDoesNotWait) {
    MessageBoxPrompt prompt;
    prompt.showAlignedDetails("\rCallsign:  AB1CD-9\rLatitude:  5130.12N");
    prompt.showAlignedDetails("\rCallsign:  EF2GH\rLatitude:  4807.38N"); // returns at once too

    QApplication::processEvents();
    const QList<QMessageBox*> boxes = shownDetailsBoxes();
    ASSERT_EQ(boxes.size(), 1);
    QMessageBox* box = boxes.front();
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->text(), QStringLiteral("\nCallsign:  EF2GH\nLatitude:  4807.38N"));
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(testing::charactersAdvanceAlike(label->font()));
    box->close();
}

} // namespace
} // namespace velmora
