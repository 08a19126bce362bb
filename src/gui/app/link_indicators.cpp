// The engine's and the internet's connection shown at the end of the main window's status bar.
#include "gui/app/link_indicators.h"

#include "gui/app/status_line.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"

#include <QLabel>
#include <QStatusBar>

namespace velmora {

namespace {

// Permanent widgets sit at the right end of the bar, where temporary messages do not cover them.
// Plain text keeps any markup in the engine's text from being rendered.
QLabel* indicator(QStatusBar& bar, const QString& name, const QString& description) {
    auto* label = new QLabel(&bar);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    label->setTextFormat(Qt::PlainText);
    bar.addPermanentWidget(label);
    return label;
}

} // namespace

void addLinkIndicators(QStatusBar& bar, EngineLink& engine, AprsIsLink& internet,
                       StatusLine& line) {
    QLabel* shown =
        indicator(bar, QStringLiteral("linkIndicator"), QStringLiteral("Engine connection"));
    shown->setContentsMargins(12, 0, 0, 0); // apart from the frame texts before it
    // The current text is set now, because the signal comes only with a change.
    shown->setText(engine.indicatorText());
    // The label is the context, so the connection ends when the label is destroyed.
    QObject::connect(&engine, &EngineLink::linkStatusChanged, shown,
                     [shown, &line](const QString& text, const QString& passing) {
                         shown->setText(text);
                         // An empty passing text leaves the status line's text as it was.
                         if (!passing.isEmpty()) {
                             line.setText(passing);
                         }
                     });
    QLabel* aprsIs = indicator(bar, QStringLiteral("internetIndicator"),
                               QStringLiteral("Internet (APRS-IS) connection"));
    // Hidden until a status change finds the internet source on.
    aprsIs->hide();
    QObject::connect(&internet, &AprsIsLink::linkStatusChanged, aprsIs,
                     [aprsIs, &internet](const QString& text) {
                         aprsIs->setText(text);
                         // Visibility follows isOn() at each status change, whatever the text
                         // says.
                         aprsIs->setVisible(internet.isOn());
                     });
}

} // namespace velmora
