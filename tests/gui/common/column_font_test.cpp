// The lists' font: the system's fixed font when its characters line up, else DejaVu Sans Mono;
// of several fonts, the first whose characters line up.
#include "gui/common/column_font.h"
#include "support/even_columns.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

TEST(ColumnFont, LinesUpEveryPrintableCharacter) {
    const QFont font = columnFont();
    EXPECT_TRUE(charactersAdvanceAlike(font));
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (charactersAdvanceAlike(system)) {
        EXPECT_EQ(font, system) << "the system's own whenever it lines up";
    } else {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Mono"));
    }
}

TEST(ColumnFont, PassesOverAFontWhoseCharactersDoNotLineUp) {
    const QFont proportional = QApplication::font();
    if (charactersAdvanceAlike(proportional)) {
        GTEST_SKIP() << "no proportional font on this machine";
    }
    const QFont even = columnFont();
    EXPECT_FALSE(advancesAlike(proportional));
    EXPECT_TRUE(advancesAlike(even));
    EXPECT_EQ(firstEvenFont({proportional, even}), even);
    EXPECT_EQ(firstEvenFont({even, proportional}), even);
    EXPECT_EQ(firstEvenFont({proportional}), proportional) << "none lines up: the first";
}

} // namespace
} // namespace velmora::testing
