// Closing a list window wherever it is shown.
#include "gui/lists/list_window_layout.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>

namespace velmora::lists {

void placeOverColumn(QWidget* heading, const QListWidget& list, int column) {
    // An item's text starts after the list's frame and the item's own margin.
    const int textStart = list.x() + list.frameWidth() +
                          list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) +
                          1;
    const int advance = QFontMetrics(list.font()).horizontalAdvance(QLatin1Char('0'));
    heading->move(textStart + column * advance, heading->y());
}

void stretchList(const QWidget& form, QSize firstSize, QListWidget& list, QRect firstList,
                 QPushButton& close, QRect firstClose) {
    const QSize grown = (form.size() - firstSize).expandedTo(QSize(0, 0));
    list.setGeometry(firstList.adjusted(0, 0, grown.width(), grown.height()));
    close.setGeometry(firstClose.translated(0, grown.height()));
}

void closeListWindow(QWidget* form) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        frame->close();
    } else {
        form->close();
    }
}

} // namespace velmora::lists
