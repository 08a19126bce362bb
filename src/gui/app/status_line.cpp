// Label1, the main window's status line: the texts that pass and the notes that stay.
#include "gui/app/status_line.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace velmora {

namespace {

// Engine texts carry CRs and a closing NUL: on screen a CR is a visible mark and any other
// control character a blank, so nothing shows as an empty box or runs lines together.
QString statusLineText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c == QLatin1Char('\r')) {
            c = QChar(0x21B5); // DOWNWARDS ARROW WITH CORNER LEFTWARDS
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

} // namespace

StatusLine::StatusLine(QStatusBar& bar) : QObject(&bar) {
    Label1 = new QLabel(&bar);
    Label1->setObjectName(QStringLiteral("Label1"));
    repaint_ = new QTimer(this);
    repaint_->setSingleShot(true);
    connect(repaint_, &QTimer::timeout, this, &StatusLine::showText);
    noteShown_ = new QTimer(this);
    noteShown_->setSingleShot(true);
    connect(noteShown_, &QTimer::timeout, this, &StatusLine::noteTimeEnded);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setMinimumWidth(1); // long frame texts must not widen the window
    Label1->installEventFilter(this);
    bar.addWidget(Label1, 1);
}

void StatusLine::setText(const QString& text) {
    text_ = statusLineText(text);
    if (noteShown_->isActive()) {
        passedDuringNote_ = true;
        return;
    }
    if (repaint_->isActive()) {
        return;
    }
    if (quiet()) {
        showText();
        return;
    }
    const qint64 left = kRepaintMilliseconds - sinceShown_.elapsed();
    repaint_->start(static_cast<int>(std::max<qint64>(left, 0)));
}

bool StatusLine::quiet() const {
    return !sinceShown_.isValid() || sinceShown_.elapsed() >= kRepaintMilliseconds;
}

void StatusLine::showText() {
    Label1->setText(text_);
    sinceShown_.start();
}

bool StatusLine::textWaiting() const {
    return repaint_->isActive();
}

// A text still waiting for its repaint came before the note: the note takes its place.
void StatusLine::showNote(const QString& text) {
    const QString note = statusLineText(text);
    if (!noteShown_->isActive()) {
        repaint_->stop();
        passedDuringNote_ = false;
        holdNote(note);
        return;
    }
    if (note == (notesWaiting_.empty() ? Label1->text() : notesWaiting_.back())) {
        return;
    }
    if (notesWaiting_.size() == kNotesWaiting) {
        notesWaiting_.pop_front();
    }
    notesWaiting_.push_back(note);
}

void StatusLine::holdNote(const QString& note) {
    Label1->setText(note);
    sinceShown_.start();
    if (noteMilliseconds_ > 0 || !notesWaiting_.empty() || passedDuringNote_) {
        noteShown_->start(std::max(noteMilliseconds_, 0));
    }
}

// A click on a note the user has read makes way for what follows it.
bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        noteShown_->isActive()) {
        noteShown_->stop();
        noteTimeEnded();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StatusLine::noteTimeEnded() {
    if (!notesWaiting_.empty()) {
        const QString next = notesWaiting_.front();
        notesWaiting_.pop_front();
        holdNote(next);
    } else if (passedDuringNote_) {
        passedDuringNote_ = false;
        showText();
    }
}

} // namespace velmora
