/*
 * Reads and writes the object file. readObjectFile walks the text line by line, skipping blank and
 * '#' lines. It splits each remaining line on '|' and turns the nine fields into an ObjectReport
 * that checkObjectReport must then accept. A refused line, or one reusing an accepted name,
 * becomes a numbered error, and reading goes on. writeObjectFile does the reverse line by line
 * through objectFileLine, with six-decimal positions, zero-padded course and speed, and the
 * frequency in MHz with three decimals.
 */
#include "core/objects/object_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace velmora {

namespace {

constexpr std::size_t kFieldCount = 9;
// The header starts with '#', so reading a written file skips it.
constexpr std::string_view kHeader =
    "# kind|name|live or killed|latitude|longitude|symbol|course/speed|frequency MHz|comment\n";

std::vector<std::string_view> splitFields(std::string_view line) {
    // n bars give n + 1 fields, empty ones kept. For example, "a||b" gives "a", "" and "b".
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t bar = line.find('|'); bar != std::string_view::npos;
         bar = line.find('|', start)) {
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int digitsValue(std::string_view digits) {
    // This takes digits only, so callers check with allDigits first. Every caller passes at most
    // three digits, so the int cannot overflow.
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<double> readDegrees(std::string_view text) {
    double value = 0;
    // The fixed format takes no exponent and no leading '+'. The whole field must be used, so
    // "49.0x" is refused.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "CCC/SSS", or empty for none; false when it is neither.
bool readMotion(std::string_view text, std::optional<ObjectMotion>& motion) {
    motion.reset();
    if (text.empty()) {
        return true;
    }
    // The field must be exactly three digits, a slash and three digits, so "090/036" gives course
    // 90 and speed 36. Ranges are not checked here.
    if (text.size() != 7 || text[3] != '/' || !allDigits(text.substr(0, 3)) ||
        !allDigits(text.substr(4))) {
        return false;
    }
    motion = ObjectMotion{digitsValue(text.substr(0, 3)), digitsValue(text.substr(4))};
    return true;
}

// "146.520" (1 to 3 digits, then up to 3 decimals) in kHz, or empty for none; false when it
// is neither.
bool readFrequency(std::string_view text, std::optional<int>& frequencyKHz) {
    frequencyKHz.reset();
    if (text.empty()) {
        return true;
    }
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view decimals =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // For example, "146" gives 146000 and "146.52" gives 146520. ".5" is refused because the whole
    // part is empty, and so is "146." because its decimals are empty.
    if (!allDigits(whole) || whole.size() > 3 || decimals.size() > 3 ||
        (dot != std::string_view::npos && !allDigits(decimals))) {
        return false;
    }
    int kHz = digitsValue(whole) * 1000;
    int scale = 100;
    for (const char c : decimals) {
        kHz += (c - '0') * scale;
        scale /= 10;
    }
    frequencyKHz = kHz;
    return true;
}

// The report of one line, or why not.
std::optional<ObjectReport> readLine(std::string_view line, std::string& why) {
    const std::vector<std::string_view> fields = splitFields(line);
    // The comment is the last field, so a '|' inside it makes more than nine fields and the line
    // is refused.
    if (fields.size() != kFieldCount) {
        why = "an object line has 9 fields split by '|'";
        return std::nullopt;
    }
    ObjectReport report;
    if (fields[0] != "object" && fields[0] != "item") {
        why = "the kind is \"object\" or \"item\"";
        return std::nullopt;
    }
    report.kind = fields[0] == "object" ? ObjectKind::Object : ObjectKind::Item;
    report.name = fields[1];
    if (fields[2] != "live" && fields[2] != "killed") {
        why = "the state is \"live\" or \"killed\"";
        return std::nullopt;
    }
    report.live = fields[2] == "live";
    const auto latitude = readDegrees(fields[3]);
    const auto longitude = readDegrees(fields[4]);
    if (!latitude || !longitude) {
        why = "the position is two decimal numbers of degrees";
        return std::nullopt;
    }
    report.latitude = *latitude;
    report.longitude = *longitude;
    report.symbol = fields[5];
    if (!readMotion(fields[6], report.motion)) {
        why = "course and speed are written \"CCC/SSS\"";
        return std::nullopt;
    }
    if (!readFrequency(fields[7], report.frequencyKHz)) {
        why = "the frequency is written in MHz, as 146.520";
        return std::nullopt;
    }
    report.comment = fields[8];
    // checkObjectReport's error becomes the line's reason.
    if (Result checked = checkObjectReport(report); !checked.ok) {
        why = checked.error;
        return std::nullopt;
    }
    return report;
}

bool skipped(std::string_view line) {
    return line.empty() || line.front() == '#';
}

} // namespace

ObjectFileRead readObjectFile(std::string_view text) {
    ObjectFileRead read;
    std::size_t number = 0;
    while (!text.empty()) {
        // Every line is counted, skipped ones too, so errors give the line's place in the file. A
        // final LF adds no extra line because the loop stops once the text is empty.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Removing the CR makes CR LF files read like LF ones.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (skipped(line)) {
            continue;
        }
        std::string why;
        std::optional<ObjectReport> report = readLine(line, why);
        // A name is checked only against accepted lines, exactly and case-sensitively. The later
        // line is refused and the first is kept.
        for (const ObjectReport& earlier : read.objects) {
            if (report && earlier.name == report->name) {
                why = "\"" + report->name + "\" is named on an earlier line";
                report.reset();
            }
        }
        if (report) {
            read.objects.push_back(std::move(*report));
        } else {
            read.errors.push_back("line " + std::to_string(number) + ": " + why);
        }
    }
    return read;
}

std::string objectFileLine(const ObjectReport& report) {
    char position[96];
    // Six decimals are written, as in the file's examples.
    std::snprintf(position, sizeof position, "%.6f|%.6f", report.latitude, report.longitude);
    std::string line = std::string(report.kind == ObjectKind::Object ? "object|" : "item|") +
                       report.name + (report.live ? "|live|" : "|killed|") + position + "|" +
                       report.symbol + "|";
    if (report.motion) {
        char motion[32];
        // Course and speed are zero-padded to three digits, so a course of 90 is written as "090".
        std::snprintf(motion, sizeof motion, "%03d/%03d", report.motion->courseDegrees,
                      report.motion->speedKnots);
        line += motion;
    }
    line += "|";
    if (report.frequencyKHz) {
        char frequency[32];
        // The kHz value is split into MHz and three decimals, so 146520 becomes "146.520" and 7000
        // becomes "7.000".
        std::snprintf(frequency, sizeof frequency, "%d.%03d", *report.frequencyKHz / 1000,
                      *report.frequencyKHz % 1000);
        line += frequency;
    }
    return line + "|" + report.comment;
}

std::string writeObjectFile(const std::vector<ObjectReport>& objects) {
    // Every object line ends with LF, after the header line.
    std::string text(kHeader);
    for (const ObjectReport& report : objects) {
        text += objectFileLine(report) + "\n";
    }
    return text;
}

} // namespace velmora
