// Picture1 of a map window: the map picture at the window's zoom, the overlays drawn on it (the
// station labels drawn since the last clearing, the route lines, the selection ring), and the
// pointer over it in map units. The widget is as large as the zoomed picture; the window moves
// it to scroll.
#pragma once

#include "core/geo/map_transform.h"
#include "core/geo/station_plotting.h"
#include "gui/maps/line_overlay.h"
#include "gui/maps/station_overlay.h"
#include "gui/maps/track_overlay.h"
#include "gui/maps/zoomed_picture.h"

#include <QImage>
#include <QLine>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHelpEvent;
class QTimer;

namespace velmora {

class OwnStationOverlay;
class RingOverlay;

class MapPicture : public QWidget {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent = nullptr);
    ~MapPicture() override;

    // Takes the picture and its size at the zoom, without the drawings of the last one; a null
    // image leaves an empty box of no size.
    void setPicture(QImage picture);
    // The same with a picture other windows may show too.
    void setPicture(std::shared_ptr<const PictureLevels> picture);
    const QImage& picture() const { return picture_.image(); }
    bool hasPicture() const { return !picture().isNull(); }

    // The zoom: the widget takes the zoomed picture's size and everything is drawn anew.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // Map units to this widget's pixels and back, at the zoom.
    MapTransform transform() const { return MapTransform(zoom_, {}); }

    // The station labels: they stay until cleared, the picture stays with them cleared.
    void drawLabels(std::span<const StationLabel> labels);
    void clearDrawings();
    const LabelLayer& drawings() const { return stations_.labels(); }
    // Where labels and "+N" badges are shown, in this widget's pixels.
    std::vector<QRectF> shownLabelBoxes() const;
    // The label of the station under `point` (this widget's pixels), the topmost of several.
    std::optional<StationLabel> stationAt(QPointF point) const;

    // Lines over the picture and its labels, in map units, 4 pixels wide in white combined
    // with the picture by exclusive-or: the legs of a route stay until cleared, the rubber band
    // follows the pointer. Only the strips along a line that changed are repainted.
    void addLine(QLine line);
    void clearLines();
    const std::vector<QLine>& lines() const { return lines_.lines(); }
    // Moves the rubber band, or removes it; returns the area to repaint.
    QRegion setRubberBand(std::optional<QLine> line);
    const std::optional<QLine>& rubberBand() const { return lines_.rubberBand(); }

    // The stations' tracks, under their labels; places heard before `oldest` are left out.
    void setTracks(std::vector<StationTrack> tracks, long long oldest);
    // The same tracks with the age limit moved to `oldest`.
    void setOldestTrackPlace(long long oldest);
    void setTracksShown(bool shown);
    bool tracksShown() const { return tracks_.shown(); }
    const std::vector<StationTrack>& tracks() const { return tracks_.tracks(); }

    // The own station, drawn over everything else at its place (map units); none when not set.
    void setOwnStation(std::optional<StationLabel> label);
    const std::optional<StationLabel>& ownStation() const;

    // A ring round the point (map units) for a few seconds, to show where a station is.
    void showRing(MapPoint point);
    bool ringShown() const;

    // Panning with the left button (monitor windows); the middle button always pans, and so
    // does the left one while Space is held.
    void setLeftButtonPans(bool pans) { leftButtonPans_ = pans; }
    // What a tool tip says of the station under the pointer.
    void setStationDescriber(std::function<QString(const StationLabel&)> describe) {
        describe_ = std::move(describe);
    }
    QString stationDescription(const StationLabel& label) const {
        return describe_ ? describe_(label) : QString();
    }

    // The picture with its drawings, as the screen shows it.
    QImage renderLayer() const;

signals:
    // Positions in map units from the picture's top-left corner.
    void pointerMoved(int x, int y);
    // A press that neither pans nor asks for a station's details.
    void mouseButtonPressed(Qt::MouseButton button, int x, int y);
    // A click on a station: a left click where the left button pans, or with Ctrl.
    void stationClicked(const StationLabel& label);
    // Dragged by `delta` pixels while panning.
    void dragged(QPoint delta);
    // The wheel turned by `steps` (positive: away from the user) at `at` (this widget's pixels).
    void wheelTurned(double steps, QPointF at);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    void moveEvent(QMoveEvent* event) override;

private:
    // The part of the widget in view; all of it when it is not shown.
    QRect visibleArea() const;
    // Lays the labels out for `area` when the last layout does not cover it; true when it did.
    bool layOutStationsFor(const QRect& area) const;
    void paintLayer(QPainter& painter, const QRect& area) const;
    bool startsPan(const QMouseEvent& event) const;
    void showToolTip(const QHelpEvent& event);

    ZoomedPicture picture_;
    double zoom_ = 1;
    TrackOverlay tracks_;
    mutable StationOverlay stations_; // laid out when first needed after a change
    LineOverlay lines_;
    std::unique_ptr<OwnStationOverlay> own_;
    std::unique_ptr<RingOverlay> ring_;
    std::vector<const MapOverlay*> overlays_; // in painting order
    QTimer* ringTimer_;
    std::function<QString(const StationLabel&)> describe_;
    bool leftButtonPans_ = false;
    bool spaceHeld_ = false;
    std::optional<QPointF> panFrom_;
    bool panMoved_ = false;
    double wheelSteps_ = 0;
};

} // namespace velmora
