// Form3: the Open Map dialog.
#include "gui/maps/open_map_dialog.h"

#include "core/app/file_names.h"
#include "gui/maps/map_picture_file.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

namespace velmora {

namespace {

constexpr QSize kPreviewSize(360, 240);

QString fileNameText(const std::string& name) {
    return QString::fromStdString(name);
}

} // namespace

// A dialog window: it stays above the main window that owns it but blocks nothing.
Form3::Form3(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Open Map"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleDescription(QStringLiteral("Map information"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setMinimumWidth(1);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Map preview"));
    Image1->setFixedSize(kPreviewSize);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::StyledPanel);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Maps"));
    // Two columns: the names run down the first column, then the second, then scroll sideways.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setMinimumSize(360, kPreviewSize.height());
    List1->setGridSize(QSize(176, List1->fontMetrics().height() + 6));
    connect(List1, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) {
            showMapInfo(name);
        }
    });
    // A double-click, or Enter on the keyboard.
    connect(List1, &QListWidget::itemActivated, this, &Form3::chooseMap);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Image1, 1, 0);
    layout->addWidget(List1, 1, 1);
    layout->addWidget(buildButtons(), 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

// OK opens the selected map, as a double-click does; Cancel and Escape close the dialog.
QDialogButtonBox* Form3::buildButtons() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (QListWidgetItem* item = List1->currentItem()) {
            chooseMap(item);
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    return buttons;
}

void Form3::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form3::setPathToFile(const std::string& mapsDir) {
    pathToFile_ = mapsDir + "/";
}

void Form3::searchDirs() {
    for (const std::string_view extension : kMapPictureExtensions) {
        addMapFiles(extension);
    }
}

void Form3::addMapFiles(std::string_view extension) {
    for (const std::string& name : fileNamesWithExtensionNoCase(pathToFile_, extension)) {
        insertSorted(fileNameText(name));
    }
}

// The list keeps itself sorted without regard to case, as a sorted list box does.
void Form3::insertSorted(const QString& name) {
    int row = 0;
    while (row < List1->count() &&
           QString::compare(List1->item(row)->text(), name, Qt::CaseInsensitive) <= 0) {
        ++row;
    }
    List1->insertItem(row, name);
}

// A picture too large for a map window says so in place of its corners, previewed where its
// reader can decode it straight to the preview's size; choosing it says so again on the status
// line.
void Form3::showMapInfo(const QString& name) {
    const std::string fileName = name.toStdString();
    QImageReader reader(QString::fromStdString(pathToFile_ + fileName));
    const std::optional<QString> tooLarge = tooLargeForAMap(reader);
    const bool shown = showPreviewPicture(reader);
    const auto info = shown || tooLarge
                          ? readMapCalibration(std::filesystem::path(pathToFile_) / fileName)
                          : std::nullopt;
    if (!info) {
        Label1->setText(QString::fromLatin1(kProblemLoadingMapInformation));
        return;
    }
    preview_ = *info;
    if (tooLarge) {
        Label1->setText(QStringLiteral("Map picture too large: ") + *tooLarge);
        return;
    }
    const std::string line = mapInfoLine(preview_);
    Label1->setText(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

// Decoded straight to the preview's size: a large map previews quickly. A picture that cannot
// be previewed leaves the box empty.
bool Form3::showPreviewPicture(QImageReader& reader) {
    if (reader.size().isValid()) {
        reader.setScaledSize(kPreviewSize);
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        Image1->clear();
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
    return true;
}

void Form3::chooseMap(QListWidgetItem* item) {
    if (item == nullptr || Label1->text() == QLatin1String(kProblemLoadingMapInformation)) {
        return;
    }
    const std::string picture = pathToFile_ + item->text().toStdString();
    emit mapChosen(whichWindow_, picture, preview_);
}

// A dialog opened anew starts empty; one re-targeted while open keeps its preview, and its list
// is filled afresh rather than holding every name twice.
void Form3::showCentred() {
    List1->clear();
    if (!isVisible()) {
        Label1->clear();
        Image1->clear();
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    show();
    raise();
    activateWindow();
}

} // namespace velmora
