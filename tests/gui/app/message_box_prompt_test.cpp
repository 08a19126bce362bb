// The message boxes: a station's details line up in a fixed-pitch font and do not wait.
#include "gui/app/message_box_prompt.h"
#include "support/even_columns.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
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

QMessageBox* shownBox(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return qobject_cast<QMessageBox*>(widget);
        }
    }
    return nullptr;
}

// A notice must not hide behind the dialog the user is in, nor go with it; the details asked
// for by a click take the focus, so that Enter closes them.
TEST(MessageBoxPrompt, BoxesGoAboveTheUsersDialogAndDetailsTakeTheFocus) {
    QWidget main;
    MessageBoxPrompt prompt;
    prompt.setParentWidget(&main);
    main.show();
    QDialog dialog(&main);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));

    prompt.showNotice("Error: Attempt to connect to AGW System failed");
    QMessageBox* notice = shownBox(QStringLiteral("noticeBox"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), &main);
    EXPECT_EQ(notice->windowHandle()->transientParent(), dialog.windowHandle());

    prompt.showAlignedDetails("\rCallsign:  AB1CD-9");
    QMessageBox* details = shownBox(QStringLiteral("detailsBox"));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == details; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBox(QStringLiteral("detailsBox")) == nullptr; }));
    notice->close();
}

} // namespace
} // namespace velmora
