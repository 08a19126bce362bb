// Shared building blocks of the two list windows: twip placement, headings, the fixed-pitch list.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>

namespace velmora::lists {

// The windows are laid out in twips, 15 to a pixel on a 96 dpi screen.
constexpr int twips(int value) {
    return (value + 7) / 15;
}
inline QRect twipRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

inline QLabel* addHeading(QWidget* window, const QString& text, int left, int top) {
    auto* label = new QLabel(text, window);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(twips(left), twips(top));
    return label;
}

// Moves `heading` sideways over the character column `column` of the list's lines, where the
// list's fixed-pitch font draws it, whatever the font's size.
void placeOverColumn(QWidget* heading, const QListWidget& list, int column);

inline QListWidget* addFixedPitchList(QWidget* window, const QRect& geometry) {
    auto* list = new QListWidget(window);
    list->setObjectName(QStringLiteral("List1"));
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setGeometry(geometry);
    return list;
}

inline QPushButton* addCloseButton(QWidget* window, const QRect& geometry) {
    auto* button = new QPushButton(QStringLiteral("Close"), window);
    button->setObjectName(QStringLiteral("Command1"));
    button->setGeometry(geometry);
    return button;
}

// Texts from the air are bytes; one character per byte.
inline QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A line of a list from air bytes: one character per byte, and a control byte (a CR or LF in a
// status, say) a blank, so that every entry stays one line and its columns stay in place.
inline QString shownLine(const std::string& line) {
    QString shown = latin1(line);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

// Closes the window the form is shown in: its sub-window inside the main window, or itself.
void closeListWindow(QWidget* form);

} // namespace velmora::lists
