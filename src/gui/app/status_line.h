// Label1, the main window's status line: the texts that pass and the notes that stay.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstddef>
#include <deque>

class QLabel;
class QStatusBar;
class QTimer;

namespace velmora {

class StatusLine : public QObject {
    Q_OBJECT
public:
    // Puts Label1 at the start of `bar`, stretched over the room the permanent widgets leave.
    explicit StatusLine(QStatusBar& bar);

    // The texts that pass: each frame heard, the link's outcomes. Every text passes through in
    // order, but it is painted at most every kRepaintMilliseconds, with the latest text: a flood
    // of frames must not spend the window's time on texts nobody can read.
    void setText(const QString& text);
    static constexpr int kRepaintMilliseconds = 50;
    // True while a passing text waits for its repaint; the latest passing text.
    bool textWaiting() const;
    // True when the last paint is at least kRepaintMilliseconds old, so that a text that passes
    // now is painted at once.
    bool quiet() const;
    const QString& text() const { return text_; }

    // A note for the user (a folder that could not be made, a map picture that could not be
    // loaded, a frame not sent) stays for kNoteMilliseconds, whatever passes meanwhile, or until
    // the user clicks it; then the latest text that passed meanwhile takes its place. Notes that
    // come while one is shown wait their turn, each for its own time (the newest kNotesWaiting
    // of them; one that is the same as the note before it is dropped).
    void showNote(const QString& text);
    static constexpr int kNoteMilliseconds = 5000;
    static constexpr std::size_t kNotesWaiting = 8;
    void setNoteMilliseconds(int milliseconds) { noteMilliseconds_ = milliseconds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText();
    void holdNote(const QString& note);
    void noteTimeEnded();

    QLabel* Label1;
    QString text_;              // the latest text, shown now or at the next repaint
    QTimer* repaint_ = nullptr; // runs while a text waits
    QElapsedTimer sinceShown_;
    QTimer* noteShown_ = nullptr; // runs while a note holds the line
    int noteMilliseconds_ = kNoteMilliseconds;
    std::deque<QString> notesWaiting_;
    bool passedDuringNote_ = false; // text_ came while a note held the line
};

} // namespace velmora
