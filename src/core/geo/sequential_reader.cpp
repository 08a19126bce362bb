// Sequential field input over the bytes of a text file.
#include "core/geo/sequential_reader.h"

#include "core/app/ascii_text.h"

namespace velmora {

std::optional<std::string> SequentialReader::readField() {
    // After a comma a field is still owed, even at the end of the text. With "a," the calls give
    // "a", then "", then nullopt.
    const bool afterComma = !lastEndedLine_;
    skipBlanks();
    // Blank lines are skipped only where a record starts. After a comma, a line end ends an empty
    // field: "a,\n" gives "a" and then "".
    while (lastEndedLine_ && !atEnd() && isLineEnd(peek())) {
        skipLineEnd();
        skipBlanks();
    }
    if (atEnd()) {
        lastEndedLine_ = true;
        return afterComma ? std::optional<std::string>("") : std::nullopt;
    }
    std::string field = peek() == '"' ? readQuoted() : readUnquoted();
    skipSeparator();
    return field;
}

std::optional<std::string> SequentialReader::readNumberText() {
    skipBlanks();
    if (atEnd() || isLineEnd(peek())) {
        return std::nullopt;
    }
    const std::size_t start = at_;
    // The line end is left in place, so the next call returns nullopt until skipLine() moves past
    // it.
    while (!atEnd() && !isBlankOrTab(peek()) && peek() != ',' && !isLineEnd(peek())) {
        ++at_;
    }
    std::string text(bytes_.substr(start, at_ - start));
    skipBlanks();
    if (!atEnd() && peek() == ',') {
        ++at_;
    }
    return text;
}

std::string SequentialReader::readLastField() {
    skipBlanks();
    std::string field;
    if (!atEnd() && peek() == '"') {
        ++at_;
        const std::size_t start = at_;
        // A quoted last field stops at its closing quote or at the line end. skipLine() then drops
        // whatever follows.
        while (!atEnd() && peek() != '"' && !isLineEnd(peek())) {
            ++at_;
        }
        field = std::string(bytes_.substr(start, at_ - start));
    } else if (!atEnd()) {
        field = readUnquoted();
    }
    skipLine();
    return field;
}

void SequentialReader::skipLine() {
    while (!atEnd() && !isLineEnd(peek())) {
        ++at_;
    }
    skipLineEnd();
    // Marks a record start, so the next readField() skips blank lines.
    lastEndedLine_ = true;
}

bool SequentialReader::onlyBlankLinesLeft() const {
    for (std::size_t i = at_; i < bytes_.size(); ++i) {
        if (!isBlankOrTab(bytes_[i]) && !isLineEnd(bytes_[i])) {
            return false;
        }
    }
    return true;
}

void SequentialReader::skipBlanks() {
    while (!atEnd() && isBlankOrTab(peek())) {
        ++at_;
    }
}

// Takes CR LF, a lone LF or a lone CR as one line end.
void SequentialReader::skipLineEnd() {
    if (!atEnd() && peek() == '\r') {
        ++at_;
    }
    if (!atEnd() && peek() == '\n') {
        ++at_;
    }
}

void SequentialReader::skipSeparator() {
    skipBlanks();
    if (!atEnd() && peek() == ',') {
        ++at_;
        // Remembers the comma: the next readField() owes a field even at a line end or at the end
        // of the text.
        lastEndedLine_ = false;
        return;
    }
    skipLineEnd();
    lastEndedLine_ = true;
}

std::string SequentialReader::readQuoted() {
    ++at_; // the opening quote
    const std::size_t start = at_;
    // No escaped quotes: the field runs to the next quote, across line ends. Without a closing
    // quote, it runs to the end of the text.
    while (!atEnd() && peek() != '"') {
        ++at_;
    }
    std::string field(bytes_.substr(start, at_ - start));
    while (!atEnd() && peek() != ',' && !isLineEnd(peek())) {
        ++at_; // the closing quote and anything after it
    }
    return field;
}

std::string SequentialReader::readUnquoted() {
    const std::size_t start = at_;
    while (!atEnd() && peek() != ',' && !isLineEnd(peek())) {
        ++at_;
    }
    std::size_t end = at_;
    // Trailing blanks are trimmed here; leading ones were skipped before the field started.
    while (end > start && isBlankOrTab(bytes_[end - 1])) {
        --end;
    }
    return std::string(bytes_.substr(start, end - start));
}

} // namespace velmora
