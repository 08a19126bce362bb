// Closing a list window wherever it is shown.
#include "gui/lists/list_window_layout.h"

#include <QMdiSubWindow>

namespace velmora::lists {

void closeListWindow(QWidget* form) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        frame->close();
    } else {
        form->close();
    }
}

} // namespace velmora::lists
