// Numbers in report fields, and the fields a comment may carry anywhere in its text.
#include "core/aprs/report_details_fields.h"

#include <charconv>

namespace velmora::report_fields {

std::optional<int> readWholeNumber(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return std::nullopt;
        }
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return text.starts_with('-') ? -value : value;
}

std::optional<int> courseFrom(std::optional<int> degrees) {
    return degrees && *degrees >= 1 && *degrees <= 360 ? degrees : std::nullopt;
}

void takeCommentAltitude(std::string& comment, ReportDetails& details) {
    constexpr std::string_view kMark = "/A=";
    constexpr std::size_t kLength = kMark.size() + 6;
    for (std::size_t at = comment.find(kMark); at != std::string::npos;
         at = comment.find(kMark, at + 1)) {
        if (comment.size() - at < kLength) {
            return;
        }
        if (const auto feet = readWholeNumber(std::string_view(comment).substr(at + 3, 6))) {
            details.altitudeFeet = *feet;
            comment.erase(at, kLength);
            return;
        }
    }
}

// "!" then a datum letter, two precision characters and "!".
void takeDaoExtension(std::string& comment) {
    constexpr std::size_t kLength = 5;
    for (std::size_t at = comment.find('!');
         at != std::string::npos && comment.size() - at >= kLength;
         at = comment.find('!', at + 1)) {
        const char datum = comment[at + 1];
        const bool isDatum = (datum >= 'A' && datum <= 'Z') || (datum >= 'a' && datum <= 'z');
        if (isDatum && comment[at + 2] >= '!' && comment[at + 2] <= '{' && comment[at + 3] >= '!' &&
            comment[at + 3] <= '{' && comment[at + 4] == '!') {
            comment.erase(at, kLength);
            return;
        }
    }
}

// "|" then two to seven base-91 pairs (a sequence number and up to six channels) and "|".
void takeBase91Telemetry(std::string& comment) {
    const std::size_t start = comment.find('|');
    if (start == std::string::npos) {
        return;
    }
    const std::size_t end = comment.find('|', start + 1);
    if (end == std::string::npos) {
        return;
    }
    const std::size_t length = end - start - 1;
    if (length < 4 || length > 14 || length % 2 != 0) {
        return;
    }
    for (std::size_t i = start + 1; i < end; ++i) {
        if (comment[i] < '!' || comment[i] > '{') {
            return;
        }
    }
    comment.erase(start, length + 2);
}

} // namespace velmora::report_fields
