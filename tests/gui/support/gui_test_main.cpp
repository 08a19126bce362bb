// Entry point of the GUI tests: one offscreen QApplication for the whole run, which reads map
// pictures up to the program's limit as the program does.
#include "gui/maps/map_picture_file.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmora::allowMapPicturesUpToTheLimit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
