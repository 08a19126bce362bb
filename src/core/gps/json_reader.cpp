/*
 * Parses one JSON text into a JsonValue tree by recursive descent. JsonParser holds a single
 * string_view, rest_, which every parse step consumes from the front. Each parseX method expects
 * rest_ to start at its token and leaves rest_ just past it. On any failure the whole document is
 * refused by readJson, so a partly filled value never escapes. The member lookups run a linear
 * search over the stored pairs; with duplicate keys the first one wins.
 */
#include "core/gps/json_reader.h"

#include <charconv>
#include <cstdint>

namespace velmora {

const JsonValue* JsonValue::member(std::string_view name) const {
    for (const auto& [key, value] : members) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

std::optional<double> JsonValue::numberMember(std::string_view name) const {
    const JsonValue* value = member(name);
    // A member that is present but of another type reads as absent, the same as a missing one.
    if (value == nullptr || value->type != Type::Number) {
        return std::nullopt;
    }
    return value->number;
}

std::optional<std::string_view> JsonValue::stringMember(std::string_view name) const {
    const JsonValue* value = member(name);
    if (value == nullptr || value->type != Type::String) {
        return std::nullopt;
    }
    // The view points into this value's own string, so it is valid only while the JsonValue lives.
    return std::string_view(value->text);
}

namespace {

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : rest_(text) {}

    bool parseDocument(JsonValue& value) {
        if (!parseValue(value, 0)) {
            return false;
        }
        skipBlanks();
        // Anything left after the value, other than blanks, makes the whole text invalid.
        return rest_.empty();
    }

private:
    std::string_view rest_;

    void skipBlanks() {
        while (!rest_.empty() &&
               (rest_[0] == ' ' || rest_[0] == '\t' || rest_[0] == '\r' || rest_[0] == '\n')) {
            rest_.remove_prefix(1);
        }
    }

    bool take(char c) {
        skipBlanks();
        if (rest_.empty() || rest_[0] != c) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    bool takeWord(std::string_view word) {
        // There is no blank skipping here: parseValue has already skipped blanks before
        // dispatching to this.
        if (rest_.substr(0, word.size()) != word) {
            return false;
        }
        rest_.remove_prefix(word.size());
        return true;
    }

    bool parseValue(JsonValue& value, int depth) {
        skipBlanks();
        // depth counts container nesting. Each object or array passes depth + 1 to its children,
        // so nesting deeper than kJsonMaxDepth fails instead of recursing further.
        if (rest_.empty() || depth > kJsonMaxDepth) {
            return false;
        }
        // The type is set before the token is checked. If parsing then fails, the value is wrong,
        // but readJson discards it.
        switch (rest_[0]) {
        case '{':
            value.type = JsonValue::Type::Object;
            return parseObject(value, depth);
        case '[':
            value.type = JsonValue::Type::Array;
            return parseArray(value, depth);
        case '"':
            value.type = JsonValue::Type::String;
            return parseString(value.text);
        case 't':
            value.type = JsonValue::Type::Boolean;
            value.boolean = true;
            return takeWord("true");
        case 'f':
            value.type = JsonValue::Type::Boolean;
            return takeWord("false");
        case 'n':
            // null leaves the type at its default of Null.
            return takeWord("null");
        default:
            value.type = JsonValue::Type::Number;
            // Any other leading character is tried as a number, so junk such as "x" is refused by
            // parseNumber.
            return parseNumber(value.number);
        }
    }

    bool parseObject(JsonValue& value, int depth) {
        // This drops the '{' that parseValue saw.
        rest_.remove_prefix(1);
        if (take('}')) {
            return true;
        }
        do {
            std::string key;
            JsonValue member;
            skipBlanks();
            // The check for '"' rejects unquoted keys. It also rejects a trailing comma such as
            // {"a":1,}, because after the comma the next character is '}'.
            if (rest_.empty() || rest_[0] != '"' || !parseString(key) || !take(':') ||
                !parseValue(member, depth + 1)) {
                return false;
            }
            // Keys are appended in order without a duplicate check.
            value.members.emplace_back(std::move(key), std::move(member));
        } while (take(','));
        return take('}');
    }

    bool parseArray(JsonValue& value, int depth) {
        rest_.remove_prefix(1);
        if (take(']')) {
            return true;
        }
        do {
            JsonValue item;
            if (!parseValue(item, depth + 1)) {
                return false;
            }
            value.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    // JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool parseNumber(double& number) {
        // length counts the characters accepted so far. Nothing is consumed until the whole number
        // has been validated.
        std::size_t length = 0;
        const auto digitsFrom = [this](std::size_t at) {
            std::size_t end = at;
            while (end < rest_.size() && rest_[end] >= '0' && rest_[end] <= '9') {
                ++end;
            }
            return end;
        };
        if (length < rest_.size() && rest_[length] == '-') {
            ++length;
        }
        const std::size_t whole = digitsFrom(length);
        // This refuses a missing integer part ("-" or ".5") and a leading zero followed by more
        // digits ("01"). "0" and "-0" pass.
        if (whole == length || (rest_[length] == '0' && whole > length + 1)) {
            return false;
        }
        length = whole;
        if (length < rest_.size() && rest_[length] == '.') {
            const std::size_t fraction = digitsFrom(length + 1);
            if (fraction == length + 1) {
                return false;
            }
            length = fraction;
        }
        if (length < rest_.size() && (rest_[length] == 'e' || rest_[length] == 'E')) {
            std::size_t sign = length + 1;
            if (sign < rest_.size() && (rest_[sign] == '+' || rest_[sign] == '-')) {
                ++sign;
            }
            const std::size_t exponent = digitsFrom(sign);
            if (exponent == sign) {
                return false;
            }
            length = exponent;
        }
        // A syntactically valid number whose magnitude a double cannot hold still succeeds here,
        // because result_out_of_range is tolerated.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + length, number);
        if (end != rest_.data() + length ||
            (error != std::errc{} && error != std::errc::result_out_of_range)) {
            return false;
        }
        rest_.remove_prefix(length);
        return true;
    }

    std::optional<std::uint32_t> hexQuad() {
        if (rest_.size() < 4) {
            return std::nullopt;
        }
        std::uint32_t code = 0;
        // Unsigned from_chars takes no sign or "0x" prefix, so this accepts exactly four hex
        // digits.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + 4, code, 16);
        if (error != std::errc{} || end != rest_.data() + 4) {
            return std::nullopt;
        }
        rest_.remove_prefix(4);
        return code;
    }

    static void appendUtf8(std::uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // "\uXXXX", and a surrogate pair as its one character.
    bool parseUnicodeEscape(std::string& out) {
        auto code = hexQuad();
        if (!code) {
            return false;
        }
        if (*code >= 0xD800 && *code < 0xDC00 && takeWord("\\u")) {
            const auto low = hexQuad();
            if (!low || *low < 0xDC00 || *low >= 0xE000) {
                return false;
            }
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        appendUtf8(*code, out);
        return true;
    }

    bool parseEscape(std::string& out) {
        if (rest_.empty()) {
            return false;
        }
        const char c = rest_[0];
        rest_.remove_prefix(1);
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return parseUnicodeEscape(out);
        default:
            return false;
        }
    }

    bool parseString(std::string& out) {
        rest_.remove_prefix(1);
        while (!rest_.empty()) {
            const char c = rest_[0];
            rest_.remove_prefix(1);
            if (c == '"') {
                return true;
            }
            // Raw control characters must be escaped inside JSON strings. Bytes of 0x80 and above
            // are copied as they are.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
            } else if (!parseEscape(out)) {
                return false;
            }
        }
        // Running out of input before the closing quote is an error.
        return false;
    }
};

} // namespace

std::optional<JsonValue> readJson(std::string_view text) {
    JsonValue value;
    JsonParser parser(text);
    if (!parser.parseDocument(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace velmora
