// View > Legend: what the colours and marks on a monitor map mean.
#pragma once

#include <QDialog>

namespace velmora {

class MapLegend : public QDialog {
    Q_OBJECT
public:
    explicit MapLegend(QWidget* parent = nullptr);
};

} // namespace velmora
