// Numbers written into a line built in place, for texts the decoder writes on every report.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::aprs_detail {

// round(magnitude * scale) as printf rounds it (the exact value, a half to the even
// neighbour), when that can be told from the double product: not for a product near a half.
inline std::optional<long long> roundedProduct(double magnitude, double scale) {
    constexpr double kLargest = 1e12;   // the product's rounding error stays below 1e-4
    constexpr double kNearHalf = 0.001; // margin around a half, far above that error
    const double product = magnitude * scale;
    if (!(product >= 0 && product < kLargest)) {
        return std::nullopt;
    }
    const double below = std::floor(product);
    const double fraction = product - below;
    if (std::fabs(fraction - 0.5) < kNearHalf) {
        return std::nullopt;
    }
    return static_cast<long long>(below) + (fraction > 0.5 ? 1 : 0);
}

// A short text built in a fixed buffer; what does not fit is dropped.
class LineWriter {
public:
    LineWriter& text(std::string_view piece) {
        const std::size_t count = std::min(piece.size(), chars_.size() - size_);
        piece.copy(chars_.data() + size_, count);
        size_ += count;
        return *this;
    }
    LineWriter& whole(long long value) {
        const auto written =
            std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), value);
        if (written.ec == std::errc()) {
            size_ = static_cast<std::size_t>(written.ptr - chars_.data());
        }
        return *this;
    }
    // At least `width` digits, zeros in front.
    LineWriter& padded(long long value, int width) {
        char digits[24];
        const auto count = std::to_chars(digits, digits + sizeof digits, value).ptr - digits;
        for (auto i = count; i < width; ++i) {
            text("0");
        }
        return text(std::string_view(digits, static_cast<std::size_t>(count)));
    }
    // As printf's "%.Nf" writes it.
    LineWriter& fixed(double value, int decimals);
    std::string_view view() const { return {chars_.data(), size_}; }
    bool empty() const { return size_ == 0; }

private:
    std::array<char, 400> chars_; // left unset: only the first size_ characters are read
    std::size_t size_ = 0;
};

inline LineWriter& LineWriter::fixed(double value, int decimals) {
    constexpr long long kScale[] = {1, 10, 100, 1000};
    if (decimals >= 0 && decimals <= 3) {
        const long long scale = kScale[decimals];
        if (const auto rounded = roundedProduct(std::fabs(value), static_cast<double>(scale))) {
            if (std::signbit(value)) {
                text("-");
            }
            whole(*rounded / scale);
            if (decimals > 0) {
                text(".").padded(*rounded % scale, decimals);
            }
            return *this;
        }
    }
    const auto written = std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), value,
                                       std::chars_format::fixed, decimals);
    if (written.ec == std::errc()) {
        size_ = static_cast<std::size_t>(written.ptr - chars_.data());
    }
    return *this;
}

} // namespace velmora::aprs_detail
