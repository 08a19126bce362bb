// Numbers in report fields, and the fields a comment may carry anywhere in its text.
#include "core/aprs/report_details_fields.h"

namespace velmora::report_fields {

std::optional<int> readWholeNumber(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    int value = 0; // nine digits at most: no overflow
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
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

namespace {

// Two to seven base-91 pairs (a sequence number and up to six channels).
bool isBase91Telemetry(std::string_view text) {
    if (text.size() < 4 || text.size() > 14 || text.size() % 2 != 0) {
        return false;
    }
    for (const char c : text) {
        if (c < '!' || c > '{') {
            return false;
        }
    }
    return true;
}

} // namespace

// "|", the telemetry, "|": the first pair of bars that holds it.
void takeBase91Telemetry(std::string& comment) {
    for (std::size_t start = comment.find('|'); start != std::string::npos;) {
        const std::size_t end = comment.find('|', start + 1);
        if (end == std::string::npos) {
            return;
        }
        if (isBase91Telemetry(std::string_view(comment).substr(start + 1, end - start - 1))) {
            comment.erase(start, end - start + 1);
            return;
        }
        start = end;
    }
}

} // namespace velmora::report_fields
