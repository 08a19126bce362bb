// velmora-decode: APRS packets in, one JSON line per packet out, through the program's decoder.
#include "core/aprs/decode_cli.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const velmora::SystemClock clock;
    return velmora::runDecodeCli(args, std::cin, std::cout, std::cerr, clock);
}
