// What the four map windows share: the map in a scrolled view, the bottom panel with the
// "Open A Map" button and the pointer read-outs, and the calibration held as four texts.
#pragma once

#include "core/geo/map_info.h"
#include "core/geo/map_scale.h"
#include "core/geo/map_transform.h"
#include "core/geo/map_window_kind.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QHBoxLayout;
class QScrollBar;
class QToolButton;

namespace velmora {

class MapPicture;

class MapWindow : public QWidget {
    Q_OBJECT
public:
    // `scale` belongs to the caller and outlives the window: a window opened again starts with
    // the numbers of its last map.
    MapWindow(const MapWindowKind& kind, MapScale& scale, QWidget* parent = nullptr);

    const MapWindowKind& kind() const { return kind_; }
    MapScale& scale() { return scale_; }
    MapPicture* picture() const { return Picture1; }

    // Loads the picture file into Picture1, which takes its size; the picture stays as it was
    // when the file cannot be read as a picture or is too large for a map. The note says why,
    // or that the picture is shown incomplete.
    struct PictureLoad {
        bool loaded = false;
        QString note;
    };
    PictureLoad loadPicture(const QString& path);
    // Label1, Label2, Label4 and Label5 from the corners, then the calibration is recalculated,
    // also when the texts are the ones already shown.
    void setCalibrationTexts(const MapInfo& info);
    // The caption prefix followed by the map's title.
    void setMapTitle(const std::string& title);
    // Both scroll maxima from the picture and the window's size.
    void setScrollRanges();
    // After a map is loaded: the horizontal middle, when there is room to scroll.
    void centreHorizontally();

    // The view: zoom about the middle of the window or about a point of the view, fit the whole
    // picture, back to 1:1, and pan by view pixels.
    double zoom() const;
    // Whether the whole picture is in view, as Fit Map left it.
    bool isFitted() const { return fitted_; }
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void zoomToActualSize();
    void zoomAbout(double zoom, QPointF viewPoint);
    void panBy(QPoint delta);
    // The picture point (map units) at the middle of the view, and showing one there.
    MapPoint viewCentre() const;
    void centreOn(MapPoint point, double zoom);
    // The view as map units and back: the transform of the window's visible part.
    MapTransform viewTransform() const;
    // The entries the context menu offers before its own (the View menu's).
    void setContextActions(QList<QAction*> actions) { contextActions_ = std::move(actions); }

    // The window became the active one.
    void Form_Activate();

signals:
    void openMapRequested(); // Command1
    // The zoom or the part of the map in view changed.
    void viewChanged();
    // A click asks for the details of a station.
    void stationClicked(const std::string& callsign);
    // The context menu's "Set My Position Here", at that latitude and longitude.
    void setMyPositionRequested(double latitude, double longitude);

protected:
    // Hooks of the kinds of window, after the shared part of each event.
    virtual void calibrationChanged() {}
    virtual void pictureLoaded() {}
    virtual void activated() {}
    virtual void pointerMoved(int x, int y);

    PointerReadout showReadout(int x, int y);
    QHBoxLayout* buttonRow() const { return buttonRow_; }
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildPanel();
    void layOut();
    void scrolled();
    void readMapSize();
    bool isMinimisedNow() const;
    int innerWidthUnits() const;
    int innerHeightUnits() const;
    QSize viewSize() const;
    void scrollTo(ViewPoint offset);

    MapWindowKind kind_;
    MapScale& scale_;
    QList<QAction*> contextActions_;
    bool fitted_ = false; // the whole picture is in view and stays so through resizes
    QWidget* view_;
    MapPicture* Picture1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    QWidget* panel_;
    QWidget* buttonRowHolder_;
    QHBoxLayout* buttonRow_;
    QToolButton* Command1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
};

// A picture button of the bottom panel: its tool tip is its accessible name.
QToolButton* makePanelButton(QWidget* parent, const char* objectName, const QString& toolTip,
                             const QIcon& icon);

} // namespace velmora
