// The map legend: a label of each colour on black, as the maps draw them.
#include "gui/maps/map_legend.h"

#include "core/geo/station_plotting.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The colour holds red in its lowest byte, green in the next and blue in the third: 0x0000FF00
// becomes rgb(0, 255, 0).
QLabel* sample(QWidget* parent, const QString& text, std::uint32_t colour) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // The black background shows each colour as it looks on the maps.
    label->setStyleSheet(QStringLiteral("QLabel { background: black; color: rgb(%1, %2, %3); "
                                        "font-weight: bold; padding: 1px 6px; }")
                             .arg(colour & 0xFF)
                             .arg((colour >> 8) & 0xFF)
                             .arg((colour >> 16) & 0xFF));
    return label;
}

} // namespace

MapLegend::MapLegend(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mapLegend"));
    setWindowTitle(QStringLiteral("Map Legend"));
    auto* grid = new QGridLayout;
    // One entry per legend row: the sample text, the colour it is drawn in, and what that colour
    // means.
    const struct {
        const char* sampleText;
        std::uint32_t colour;
        const char* meaning;
    } rows[] = {
        {"N0CALL", kHeardDirectColour, "Heard direct"},
        {"N0CALL", kDigipeatedColour, "Heard through digipeaters"},
        {"N0CALL", kInternetColour, "Heard through the internet"},
        {"+7", kDigipeatedColour, "Seven more stations crowd here: zoom in to see them"},
    };
    int row = 0;
    for (const auto& entry : rows) {
        // The sample goes in column 0 and its meaning in column 1 of the same row; row advances
        // only after both are placed.
        grid->addWidget(sample(this, QLatin1String(entry.sampleText), entry.colour), row, 0);
        auto* meaning = new QLabel(QLatin1String(entry.meaning), this);
        meaning->setWordWrap(true);
        grid->addWidget(meaning, row++, 1);
    }
    // Spare width goes to the meanings, so their wrapped text gets the room and the samples stay
    // narrow.
    grid->setColumnStretch(1, 1);
    auto* note = new QLabel(QStringLiteral("Each station is drawn as its symbol, at its place; a "
                                           "thin line joins a label moved aside to its symbol."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // The minimum width keeps the longest meaning from wrapping into many short lines.
    setMinimumWidth(380);
}

} // namespace velmora
