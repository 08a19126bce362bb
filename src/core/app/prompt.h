// Questions and notices for the user, behind an interface: the GUI shows message and input
// boxes, tests answer from a script. Texts are UTF-8: callers convert bytes heard on the air
// (one character per byte) before they show them.
#pragma once

#include "core/app/first_start.h"

#include <optional>
#include <string>

namespace velmora {

class Prompt {
public:
    virtual ~Prompt() = default;
    // A message box with an OK button; returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // A notice that does not wait: a box without an OK to wait for, shown while the program
    // goes on; a newer notice replaces one still shown.
    virtual void showNotice(const std::string& text) = 0;
    // Lines of label and value padded to line up in a fixed-pitch font, in a box that does not
    // wait (a newer one replaces it). Shown as a message where no such font is at hand.
    virtual void showAlignedDetails(const std::string& text) { showMessage(text); }
    // A Yes/No box titled `title` (the program's name when empty) with No as its default
    // button; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<std::string> askText(const std::string& text, const std::string& title,
                                               const std::string& initial) = 0;
    // The first-start questions, starting from `proposed`; nullopt when the user cancels. The
    // answers come back checked by firstStartRefusal.
    virtual std::optional<FirstStartAnswers> askFirstStart(const FirstStartAnswers& proposed) = 0;
};

} // namespace velmora
