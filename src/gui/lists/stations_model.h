// The heard stations as a table model for the Stations window, brought up to date in batches,
// and the proxy that sorts it by the core's order and filters it by a text.
#pragma once

#include "core/lists/station_rows.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <string>
#include <vector>

namespace velmora {

class StationsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StationsModel(QObject* parent = nullptr);

    // Takes the table's rows as they are now (in slot order). Rows that changed are announced in
    // one range, new ones inserted; a slot that another station took is a row removed and
    // inserted, so that a selection never passes from one station to another.
    void update(std::vector<StationRow> rows);
    // The time the ages are counted to; the Last heard column follows.
    void setNow(long long now);
    void setUnits(DistanceUnits units);
    DistanceUnits units() const { return units_; }

    const StationRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void replaceRow(std::size_t index, StationRow row);
    void columnsChanged(StationColumn first, StationColumn last);

    std::vector<StationRow> rows_;
    long long now_ = 0;
    DistanceUnits units_ = DistanceUnits::Kilometres;
};

class StationsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit StationsProxy(StationsModel& model, QObject* parent = nullptr);

    // Shows only the rows the text matches (stationRowMatches); an empty text shows all.
    void setFilterText(const QString& text);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    StationsModel& model_;
    std::string filter_; // air bytes, as the rows hold them
};

} // namespace velmora
