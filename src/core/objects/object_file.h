// The object file: a prepared set of objects and items, one a line, plain text.
//
//   # comment lines and blank lines are skipped
//   object|CP3|live|49.058333|-72.029167|/$|||Aid station 3
//   item|AID|killed|-12.750000|-77.500000|/+|090/036|146.520|Water, first aid
//
// Nine fields split by '|', which no name or comment may hold: the kind ("object" or "item"),
// the name (no padding), "live" or "killed", latitude and longitude in decimal degrees (north
// and east positive), the symbol (table then code), course and speed as "CCC/SSS" (degrees,
// knots) or empty, the frequency in MHz ("146.520") or empty, and the comment, which runs to the
// line's end. Lines end with LF or CR LF.
#pragma once

#include "core/objects/object_report.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ObjectFileRead {
    std::vector<ObjectReport> objects; // the good lines, in the file's order
    std::vector<std::string> errors;   // "line 4: why", one for each line refused
};

// Reads any bytes: a line that is not an object report the program can send is refused with
// its number and reason, and so is a second object of the same name.
ObjectFileRead readObjectFile(std::string_view text);

// The file of `objects`, after a comment line naming the fields. The reports are ones
// checkObjectReport accepts.
std::string writeObjectFile(const std::vector<ObjectReport>& objects);

// One object's line, without its line end.
std::string objectFileLine(const ObjectReport& report);

} // namespace velmora
