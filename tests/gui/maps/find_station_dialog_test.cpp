// The Find Station box from the keyboard, and its ring round the station found.
#include "gui/maps/find_station_dialog.h"
#include "gui/maps/ring_overlay.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A key as the screen delivers it: to the open completion list, else to the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
        target = QApplication::focusWidget();
    }
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
}

// Return finds, as the keypad's Enter and the Find button do, once, with the completion list
// open or not: the callsign picked from the list, else the only one it offers, else the text.
TEST(FindStationDialog, ReturnFindsWhatTheBoxHolds) {
    const struct {
        const char* typed;
        bool pickFirst; // Down into the completion list first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* found;
    } cases[] = {
        {"K2XYZ", false, Qt::Key_Return, Qt::NoModifier, "K2XYZ"},
        {"n0ne", false, Qt::Key_Return, Qt::NoModifier, "n0ne"},
        {"g4", true, Qt::Key_Return, Qt::NoModifier, "G4ABC-9"},
        {"g4", false, Qt::Key_Return, Qt::NoModifier, "g4"},
        {"xyz", false, Qt::Key_Return, Qt::NoModifier, "K2XYZ"}, // the only one offered
        {"K2XYZ", false, Qt::Key_Enter, Qt::KeypadModifier, "K2XYZ"},
    };
    for (const auto& c : cases) {
        FindStationDialog dialog;
        QStringList found;
        QObject::connect(&dialog, &FindStationDialog::findRequested,
                         [&found](const QString& callsign) { found << callsign; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.start({"G4ABC-9", "G4DEF", "K2XYZ"});
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("callsign")),
                         QLatin1String(c.typed));
        if (c.pickFirst) {
            press(Qt::Key_Down);
        }
        press(c.key, c.modifiers);
        EXPECT_EQ(found.join(',').toStdString(), c.found) << c.typed;
        EXPECT_TRUE(dialog.isVisible()); // open for the next search
    }
}

// The ring round the station leaves the start of its label, just right of its symbol, clear.
TEST(FindStationDialog, TheRingLeavesTheLabelClear) {
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    RingOverlay ring;
    const MapTransform transform;
    ring.show({1500, 1500}, transform); // (100, 100) in pixels
    QPainter painter(&picture);
    ring.paint(painter, transform, picture.rect());
    painter.end();
    const auto painted = [&picture](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(painted(70, 90, 95, 105));    // left of the symbol
    EXPECT_TRUE(painted(95, 105, 75, 90));    // above it
    EXPECT_FALSE(painted(111, 140, 93, 107)); // where the label begins
}

} // namespace
} // namespace velmora
