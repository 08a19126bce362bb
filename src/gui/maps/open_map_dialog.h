// Form3: the Open Map dialog, which lists the pictures of the maps directory, previews the
// selected one with its calibration, and hands the chosen map to the window it was opened for.
#pragma once

#include "core/geo/map_info.h"

#include <QWidget>
#include <string>

class QDialogButtonBox;
class QImageReader;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace velmora {

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    void setWhichWindow(const std::string& window) { whichWindow_ = window; }
    // The maps directory, without a trailing separator.
    void setPathToFile(const std::string& mapsDir);
    // Adds the pictures of the maps directory to the list.
    void searchDirs();

    const std::string& whichWindow() const { return whichWindow_; }
    const std::string& pathToFile() const { return pathToFile_; }

    // Puts the dialog in the middle of the screen and brings it forward.
    void showCentred();

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // A double-click on a previewed map: the picture's full path and its calibration. The
    // dialog stays open until the map is in its window.
    void mapChosen(const std::string& whichWindow, const std::string& picturePath,
                   const MapInfo& info);

private:
    QDialogButtonBox* buildButtons();
    void addMapFiles(std::string_view extension);
    void insertSorted(const QString& name);
    void showMapInfo(const QString& name);
    void chooseMap(QListWidgetItem* item);
    bool showPreviewPicture(QImageReader& reader);

    std::string pathToFile_;
    std::string whichWindow_;
    MapInfo preview_;
    QLabel* Label1;
    QLabel* Image1;
    QListWidget* List1;
};

} // namespace velmora
