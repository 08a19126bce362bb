// Find Station: a callsign box, completed from the station table, that centres the map window
// on the station chosen; a station off that map is named with the windows that show it.
#pragma once

#include <QDialog>

class QAbstractItemView;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;

namespace velmora {

class FindStationDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindStationDialog(QWidget* parent = nullptr);

    // The callsigns the box completes, and the box made ready for a new search.
    void start(const QStringList& callsigns);
    // Why the last search found nothing here; empty after a search that found the station.
    void setNote(const QString& note);
    QString note() const;

signals:
    void findRequested(const QString& callsign);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestFind();

    QLineEdit* callsign_;
    QStringListModel* callsigns_;
    QAbstractItemView* completions_; // the list of callsigns the box offers as one types
    QLabel* note_;
};

} // namespace velmora
