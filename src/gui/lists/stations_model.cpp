// The Stations window's model and its sorting, filtering proxy.
#include "gui/lists/stations_model.h"

#include "gui/common/air_text.h"

#include <algorithm>

namespace velmora {

namespace {

// The headings are in column order: section n of the header shows entry n. The array's size is
// fixed by kStationColumns.
constexpr std::array<const char*, kStationColumns> kStationHeadings{
    "Callsign", "Symbol",   "Last heard", "Via",    "Frames",           "Distance",
    "Bearing",  "Position", "Speed",      "Course", "Comment or status"};

// These columns hold bytes received from the air, which cellText reads as Latin-1. Every other
// column is program-made text and is read as UTF-8.
bool isAirText(StationColumn column) {
    return column == StationColumn::Callsign || column == StationColumn::HeardVia ||
           column == StationColumn::Text;
}

// data() right-aligns these columns, so that their digits line up; every other column is aligned
// left.
bool isNumber(StationColumn column) {
    switch (column) {
    case StationColumn::Distance:
    case StationColumn::Bearing:
    case StationColumn::Speed:
    case StationColumn::Course:
    case StationColumn::Frames:
        return true;
    default:
        return false;
    }
}

// One line per cell: a CR or another control byte from the air is shown as a blank.
QString cellText(const std::string& text, StationColumn column) {
    // Program-made text is passed through as UTF-8 without replacing anything.
    if (!isAirText(column)) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    QString shown = latin1(text);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

} // namespace

StationsModel::StationsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only the shared leading slots are compared. Suppose there were 5 old rows and 7 new ones, rows 1
// and 3 keep their station but change, and row 2 is unchanged: one dataChanged covers rows 1 to 3,
// then rows 5 and 6 are inserted.
void StationsModel::update(std::vector<StationRow> rows) {
    const std::size_t kept = std::min(rows_.size(), rows.size());
    // firstChanged starts at kept, which stands for "nothing changed"; any row that changes in
    // place brings it below kept.
    std::size_t firstChanged = kept;
    std::size_t lastChanged = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        if (rows[i].callsign != rows_[i].callsign) {
            // A slot that another station took is left out of the dataChanged range, because
            // replaceRow already announces it as a removal and an insertion.
            replaceRow(i, std::move(rows[i]));
        } else if (rows[i] != rows_[i]) {
            rows_[i] = std::move(rows[i]);
            firstChanged = std::min(firstChanged, i);
            lastChanged = i;
        }
    }
    if (firstChanged < kept) {
        emit dataChanged(index(static_cast<int>(firstChanged), 0),
                         index(static_cast<int>(lastChanged), kStationColumns - 1));
    }
    // replaceRow leaves the size of rows_ as it was, so rows_.size() still equals the old count
    // here, and the new rows are moved from index kept onward.
    if (rows.size() > rows_.size()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(rows.size()) - 1);
        std::move(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(),
                  std::back_inserter(rows_));
        endInsertRows();
    } else if (rows.size() < rows_.size()) {
        // Rows are removed only from the end, which matches slot order: the first rows.size()
        // slots were handled above.
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    }
}

// Removing and then inserting, rather than sending dataChanged, makes a view drop whatever
// selection and current index it had on the old station's row.
void StationsModel::replaceRow(std::size_t index, StationRow row) {
    const int at = static_cast<int>(index);
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, std::move(row));
    endInsertRows();
}

void StationsModel::columnsChanged(StationColumn first, StationColumn last) {
    // The guard is needed because with no rows, rowCount() - 1 would ask for row -1.
    if (!rows_.empty()) {
        emit dataChanged(index(0, static_cast<int>(first)),
                         index(rowCount() - 1, static_cast<int>(last)), {Qt::DisplayRole});
    }
}

void StationsModel::setNow(long long now) {
    // The Last heard column is announced only when the time really moves on, so repeated calls
    // with the same second cost nothing.
    if (now != now_) {
        now_ = now;
        columnsChanged(StationColumn::LastHeard, StationColumn::LastHeard);
    }
}

void StationsModel::setUnits(DistanceUnits units) {
    if (units != units_) {
        units_ = units;
        // The whole span of columns from Distance through Text is announced, not only Distance.
        columnsChanged(StationColumn::Distance, StationColumn::Text); // a weather wind too
    }
}

int StationsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StationsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kStationColumns;
}

QVariant StationsModel::data(const QModelIndex& index, int role) const {
    // Any out-of-range index or row gives an empty value, as does any role other than the three
    // handled below.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kStationColumns) {
        return {};
    }
    const auto column = static_cast<StationColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Only the comment or status column has a tool tip, and it holds the same text as the
        // cell, so that a long comment can be read in full.
        if (role == Qt::ToolTipRole && column != StationColumn::Text) {
            return {};
        }
        return cellText(stationCellText(row(index.row()), column, now_, units_), column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (isNumber(column) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant StationsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kStationColumns) {
        // Vertical headers, other roles and out-of-range sections are left to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromLatin1(kStationHeadings[static_cast<std::size_t>(section)]);
}

StationsProxy::StationsProxy(StationsModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    // The proxy reads rows through model_ directly, so it must stay attached to this same model.
    setSourceModel(&model);
}

void StationsProxy::setFilterText(const QString& text) {
    // The filter is turned into Latin-1 bytes, so that it compares with the rows' air bytes as
    // they are stored. invalidateFilter then runs filterAcceptsRow again over every source row.
    filter_ = latin1Bytes(text);
    invalidateFilter();
}

bool StationsProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // QSortFilterProxyModel passes source indexes here, so their rows index model_ directly. The
    // descending flag is handed to stationRowLess along with the column.
    return stationRowLess(model_.row(left.row()), model_.row(right.row()),
                          static_cast<StationColumn>(sortColumn()),
                          sortOrder() == Qt::DescendingOrder);
}

bool StationsProxy::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
    // The filter is given the source row, so the current sort order has no effect on which rows
    // pass.
    return stationRowMatches(model_.row(sourceRow), filter_);
}

} // namespace velmora
