// Maidenhead locators typed in as the station's own position.
#include "core/geo/locator.h"

#include "core/app/ascii_text.h"

namespace velmora {

namespace {

// A letter from 'A' up to `last`, in either case: its place in the alphabet, or -1.
int locatorLetter(char c, char last) {
    const char upper = upperAscii(c);
    return upper >= 'A' && upper <= last ? upper - 'A' : -1;
}

int locatorDigit(char c) {
    return isDigitAscii(c) ? c - '0' : -1;
}

} // namespace

// A field is 20 by 10 degrees, a square 2 by 1, a sub-square 5 by 2.5 minutes.
std::optional<LatLon> locatorPosition(std::string_view locator) {
    locator = trimBlanks(locator);
    if (locator.size() != 4 && locator.size() != 6) {
        return std::nullopt;
    }
    const int fieldLon = locatorLetter(locator[0], 'R');
    const int fieldLat = locatorLetter(locator[1], 'R');
    const int squareLon = locatorDigit(locator[2]);
    const int squareLat = locatorDigit(locator[3]);
    if (fieldLon < 0 || fieldLat < 0 || squareLon < 0 || squareLat < 0) {
        return std::nullopt;
    }
    const LatLon corner{fieldLat * 10.0 + squareLat - 90.0,
                        fieldLon * 20.0 + squareLon * 2.0 - 180.0};
    if (locator.size() == 4) {
        return LatLon{corner.lat + 0.5, corner.lon + 1.0};
    }
    const int subLon = locatorLetter(locator[4], 'X');
    const int subLat = locatorLetter(locator[5], 'X');
    if (subLon < 0 || subLat < 0) {
        return std::nullopt;
    }
    return LatLon{corner.lat + (subLat + 0.5) * 2.5 / 60.0,
                  corner.lon + (subLon + 0.5) * 5.0 / 60.0};
}

} // namespace velmora
