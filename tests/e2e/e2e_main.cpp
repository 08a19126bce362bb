// Entry point of each end-to-end test: a private network first, then the offscreen Qt
// application and the tests.
#include "direwolf_harness.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

int main(int argc, char** argv) {
    try {
        velmora::e2e::enterPrivateNetwork();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "end-to-end tests need a private network: %s\n", e.what());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
