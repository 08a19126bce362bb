// Shared building blocks of the two list windows: twip placement, headings, the fixed-pitch list.
#pragma once

#include "gui/common/air_text.h"
#include "gui/common/column_font.h"
#include "gui/common/twips.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>

namespace velmora::lists {

inline QLabel* addHeading(QWidget* window, const QString& text, int left, int top) {
    auto* label = new QLabel(text, window);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(twipsToPixels(left), twipsToPixels(top));
    return label;
}

// Moves `heading` sideways over the character column `column` of the list's lines, where the
// list's fixed-pitch font draws it, whatever the font's size.
void placeOverColumn(QWidget* heading, const QListWidget& list, int column);

inline QListWidget* addFixedPitchList(QWidget* window, const QRect& geometry) {
    auto* list = new QListWidget(window);
    list->setObjectName(QStringLiteral("List1"));
    list->setFont(columnFont());
    list->setGeometry(geometry);
    return list;
}

inline QPushButton* addCloseButton(QWidget* window, const QRect& geometry) {
    auto* button = new QPushButton(QStringLiteral("Close"), window);
    button->setObjectName(QStringLiteral("Command1"));
    button->setGeometry(geometry);
    return button;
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

// After the form was resized: the list takes the room it has grown by, or given up down to its
// first size, and the Close button stays the same distance below it.
void stretchList(const QWidget& form, QSize firstSize, QListWidget& list, QRect firstList,
                 QPushButton& close, QRect firstClose);

} // namespace velmora::lists
