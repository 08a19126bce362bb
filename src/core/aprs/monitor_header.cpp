// Decoder stages 1 to 5: split the monitor text, unwrap "}" reports, read source, path and
// destination, and mark used WIDE hops in the path.
#include "core/aprs/decode_context.h"

#include <algorithm>

namespace velmora::aprs_detail {

namespace {

// The source and the wrapper test look at this many characters at most; the window reads as
// filled up with blanks when the text is shorter.
constexpr std::size_t kSourceWindow = 4000;

std::string_view sourceWindow(std::string_view text) {
    return text.substr(0, std::min(text.size(), kSourceWindow));
}

void readWrappedSource(DecodeContext& ctx, std::string_view window, std::size_t start) {
    const std::string_view rest = tail(window, start);
    const auto end = rest.find('>');
    if (end != std::string_view::npos) {
        ctx.from.assign(rest.substr(0, end));
        return;
    }
    ctx.fail();
    ctx.from.assign(rest);
    ctx.from.append(kSourceWindow - window.size(), ' ');
}

void readPlainSource(DecodeContext& ctx, std::string_view window) {
    const auto fm = window.find("Fm ");
    if (fm == std::string_view::npos) {
        ctx.fail();
        return;
    }
    const std::string_view rest = tail(window, fm + 3);
    const auto blank = rest.find(' ');
    if (blank != std::string_view::npos) {
        ctx.from.assign(rest.substr(0, blank + 1));
    } else if (window.size() < kSourceWindow) {
        ctx.from.assign(rest);
        ctx.from.push_back(' '); // the first blank of the filled-up window
    } else {
        ctx.fail(); // a full window without a blank: the source keeps its value
    }
}

bool isUsedWideHop(char name, char remaining) {
    return static_cast<unsigned char>(name) > static_cast<unsigned char>(remaining);
}

} // namespace

void splitMonitorText(DecodeContext& ctx) {
    const std::string_view text = ctx.DataIN;
    const auto cr = text.find(CR);
    if (cr == std::string_view::npos) {
        ctx.headerLine = {};
        ctx.infoField = text;
    } else {
        ctx.headerLine = text.substr(0, cr + 1);
        const std::string_view info = text.substr(cr + 1);
        ctx.infoField = info.substr(0, info.find(CR));
    }
    ctx.payload = ctx.infoField;
}

void readSourceAndWrapper(DecodeContext& ctx) {
    const std::string_view window = sourceWindow(ctx.DataIN);
    const auto wrapper = window.find("\r}");
    ctx.isWrapped = wrapper != std::string_view::npos;
    if (!ctx.isWrapped) {
        readPlainSource(ctx, window);
        return;
    }
    readWrappedSource(ctx, window, wrapper + 2);
    const auto colon = ctx.infoField.find(':');
    if (colon != std::string_view::npos) {
        ctx.payload = ctx.infoField.substr(colon + 1);
    }
}

void readPath(DecodeContext& ctx) {
    if (ctx.truePath) {
        ctx.pathText = *ctx.truePath;
        return;
    }
    const auto via = ctx.headerLine.find("Via");
    if (via == std::string_view::npos) {
        ctx.pathText = {};
        return;
    }
    const std::string_view rest = tail(ctx.headerLine, via + 4);
    auto end = rest.find(' ');
    if (end == std::string_view::npos) {
        end = rest.find(CR); // a path that runs to the end of the line
    }
    ctx.pathText = rest.substr(0, end);
}

void readDestination(DecodeContext& ctx) {
    const auto to = ctx.headerLine.find("To");
    if (to != std::string_view::npos) {
        const std::string_view rest = tail(ctx.headerLine, to + 3);
        const auto blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            ctx.fail();
        }
        ctx.destination = rest.substr(0, blank);
    }
    if (!ctx.isWrapped) {
        return;
    }
    const auto arrow = ctx.infoField.find('>');
    if (arrow == std::string_view::npos) {
        ctx.fail();
        return;
    }
    const std::string_view rest = ctx.infoField.substr(arrow + 1);
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos) {
        ctx.fail();
    }
    ctx.destination = rest.substr(0, comma);
}

void normalisePath(DecodeContext& ctx) {
    std::string& path = ctx.digi;
    if (ctx.isWrapped && !contains(ctx.pathText, "TCPIP")) {
        path.assign("TCPIP,");
        path.append(ctx.pathText);
    } else {
        path.assign(ctx.pathText);
    }
    if (ctx.truePath) {
        return; // the raw frame told which hops were used
    }
    // An engine that hides the used-hop mark still shows WIDEn-N with N below n.
    if (path.size() > 6 && path.starts_with("WIDE") && path[5] == '-' &&
        isUsedWideHop(path[4], path[6])) {
        path.insert(7, 1, '*');
    }
    const std::size_t n = path.size();
    if (n > 6 && path.compare(n - 7, 4, "WIDE") == 0 && path[n - 2] == '-' &&
        isUsedWideHop(path[n - 3], path[n - 1])) {
        path.push_back('*');
    }
}

} // namespace velmora::aprs_detail
