// velmora-decode's work behind main(): its options, reading the inputs line by line, the output.
#pragma once

#include "core/app/clock.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace velmora {

// Runs velmora-decode with `args` (the arguments after the program name). No file, or the file
// "-", reads `in`; JSON lines and the --help text go to `out`, notes to `err`. The clock gives the
// time of day written into every monitor text built from a TNC2 line. Returns the exit status:
// 0, 1 when a file could not be opened, 2 for an unknown option.
int runDecodeCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                 std::ostream& err, const Clock& clock);

} // namespace velmora
