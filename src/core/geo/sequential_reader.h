// Sequential field input over the bytes of a text file: fields end at a comma or a line end,
// leading blanks are skipped, a field that begins with a double quote runs to the next one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class SequentialReader {
public:
    explicit SequentialReader(std::string_view bytes) : bytes_(bytes) {}

    // The next field, or nullopt when the text is used up. Unquoted fields lose their trailing
    // blanks; after a closing quote, the rest up to the next comma or line end is skipped.
    // Blank lines between fields are skipped.
    [[nodiscard]] std::optional<std::string> readField();

    // The next number text of a line: from the first non-blank character up to the next blank,
    // comma or line end; nullopt when the line holds no more values.
    [[nodiscard]] std::optional<std::string> readNumberText();

    // The rest of the current line read as a field (see readField), then the line end skipped.
    // An empty text when only blanks are left.
    std::string readLastField();

    // Skips whatever is left of the current line and its line end.
    void skipLine();

    bool atEnd() const { return at_ >= bytes_.size(); }
    // True when only blanks and line ends are left.
    bool onlyBlankLinesLeft() const;

private:
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
    char peek() const { return bytes_[at_]; }
    void skipBlanks();
    void skipLineEnd();
    void skipSeparator(); // blanks, then one comma or one line end
    std::string readQuoted();
    std::string readUnquoted();

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool lastEndedLine_ = true; // the previous field ended at a line end (or nothing read yet)
};

} // namespace velmora
