// Field values: parsing and printing the scenario syntax, matching filters, text conversions.
#include "tools/testserver/value.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tools/testserver/schema.h"

namespace testserver {

namespace {

// Decodes one UTF-8 character at `pos`; false (pos unchanged) when the bytes there are not well-formed.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& code_point) {
    // The caller must pass a `pos` inside `text`, since the lead byte is read before the length
    // test below.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(pos);
    size_t length;
    uint32_t value;
    // The lead byte fixes the length. C0 and C1 are refused because they could only start overlong
    // forms of ASCII, and F5 upward because they would pass U+10FFFF.
    if (lead < 0x80) {
        code_point = lead;
        ++pos;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    if (pos + length > text.size())
        return false;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six low bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        value = value << 6 | (byte(pos + i) & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes. E0 80 AF passes the bit tests
    // but yields 0x2F, below 0x800, so it is refused as overlong.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    code_point = value;
    pos += length;
    return true;
}

// Picks the shortest form for the value, which DecodeUtf8 insists on. U+20AC falls in the third
// range and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | code_point >> 6);
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | code_point >> 12);
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code_point >> 18);
        out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// Takes either case; -1 marks a non-digit, so callers only need to test the sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unquote(std::string_view token) {
    // `token` still carries both quotes. The size test keeps a lone quote from counting as the
    // opening and the closing one.
    if (token.size() < 2 || token.back() != '"')
        throw Error("unterminated text " + std::string(token));
    std::string out;
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        char c = token[i];
        if (c == '"')
            throw Error("unescaped quote in " + std::string(token));
        if (c != '\\') {
            out += c;
            continue;
        }
        // An escape needs a character between the backslash and the closing quote. In "ab\" the
        // backslash is at index 3 of 5, so 3 + 2 reaches the size and it throws.
        if (i + 2 >= token.size())
            throw Error("dangling escape in " + std::string(token));
        char e = token[++i];
        // Advances the loop's own `i` past the digits it reads, so the outer loop resumes after
        // the escape.
        auto hex_run = [&](size_t digits) {
            uint32_t value = 0;
            for (size_t k = 0; k < digits; ++k) {
                // The run must stop before the closing quote at size() - 1. For "\x4" the second
                // digit would be that quote, so d becomes -1 and it throws.
                int d = i + 1 < token.size() - 1 ? HexDigit(token[++i]) : -1;
                if (d < 0)
                    throw Error("bad escape in " + std::string(token));
                value = value << 4 | static_cast<uint32_t>(d);
            }
            return value;
        };
        switch (e) {
            case '"':
            case '\\':
                out += e;
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                // Takes no further digits: \012 is a zero byte followed by the characters 1 and 2.
                out += '\0';
                break;
            case 'x':
                out += static_cast<char>(hex_run(2));
                break;
            case 'u':
                AppendUtf8(out, hex_run(4));
                break;
            default:
                throw Error("bad escape in " + std::string(token));
        }
    }
    return out;
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Inside quotes a backslash hides the next character, so \" does not end the quoted
        // stretch.
        if (text[i] == '\\' && quoted) {
            ++i;
        } else if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == separator && !quoted) {
            // The parts are views into `text` and last only as long as its storage does.
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so n separators outside quotes give n + 1 parts. In
    // "a,,b" the middle part is empty, and ParseScalar later refuses it.
    parts.push_back(text.substr(start));
    return parts;
}

// Tries the forms from most to least specific and falls back to a bare-word text. Quotes are
// tested before numbers, so "12" in quotes stays a text.
Value ParseScalar(std::string_view token) {
    if (token.empty())
        throw Error("empty value");
    if (token == "*")
        return Value::Any();
    if (token.front() == '"')
        return Value(Unquote(token));
    if (token.starts_with("hex:"))
        return Value::Raw(ParseHex(token.substr(4)));
    // strtoll and strtod need a terminating zero, which a view into a longer line does not have.
    std::string text(token);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // spoil the test below.
    errno = 0;
    // The base is chosen here rather than by strtoll, which would read a leading zero as octal:
    // 010 is ten, 0x2A is 42.
    bool hex = token.starts_with("0x") || token.starts_with("-0x");
    long long number = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    // The whole token must be used up. 12abc stops at the a, falls through and ends as a text.
    if (end == text.c_str() + text.size() && errno == 0 &&
        (std::isdigit(static_cast<uint8_t>(token.back())) || hex))
        return Value(static_cast<int64_t>(number));
    // Only tokens with a point or exponent are tried as reals, and they must start with a digit or
    // minus: 1.5 and 1e3 are reals, .5 stays a text.
    if (text.find_first_of(".eE") != std::string::npos) {
        double real = std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size() &&
            (std::isdigit(static_cast<uint8_t>(token[0])) || token[0] == '-'))
            return Value(real);
    }
    if (text.find_first_of("\"=") != std::string::npos)
        throw Error("malformed value " + text);
    return Value(text);
}

// The fields of one element: a:b:c, where "hex:" starts a byte field rather than separating.
Value ParseElement(std::string_view item) {
    // The split also cuts "hex:" from its digits, so the loop joins them again: 10:hex:00ff has
    // three parts but gives two fields, the number 10 and the bytes 00 ff.
    std::vector<std::string_view> parts = SplitOutsideQuotes(item, ':');
    std::vector<Value> fields;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "hex" && i + 1 < parts.size()) {
            fields.push_back(Value::Raw(ParseHex(parts[i + 1])));
            ++i;
        } else {
            fields.push_back(ParseScalar(parts[i]));
        }
    }
    // A single field is returned bare, which lets ParseValue tell 12 from an element such as 12:7.
    return fields.size() == 1 ? fields[0] : Value::List(std::move(fields));
}

}  // namespace

// Bytes share `text_` with texts; only the type tells them apart, and Matches relies on this to
// compare the two.
Value Value::Raw(Bytes bytes) {
    Value value;
    value.type_ = Type::kBytes;
    value.text_.assign(bytes.begin(), bytes.end());
    return value;
}

Value Value::List(std::vector<Value> items) {
    Value value;
    value.type_ = Type::kList;
    value.list_ = std::move(items);
    return value;
}

Value Value::Any() {
    Value value;
    value.type_ = Type::kAny;
    return value;
}

// Not symmetric: a wildcard counts only on the filter's side, and a number filter does not match
// an actual value of type kAny.
bool Value::Matches(const Value& actual) const {
    if (type_ == Type::kAny)
        return true;
    if (type_ == Type::kList) {
        // Lists are compared position by position and need equal lengths, so an empty list filter
        // matches only an empty list.
        if (actual.type_ != Type::kList || actual.list_.size() != list_.size())
            return false;
        for (size_t i = 0; i < list_.size(); ++i)
            if (!list_[i].Matches(actual.list_[i]))
                return false;
        return true;
    }
    // The recursion unwraps nested one-item lists too, so the filter 5 matches a list holding a
    // list holding 5.
    if (actual.type_ == Type::kList)
        return actual.list_.size() == 1 && Matches(actual.list_[0]);
    switch (type_) {
        case Type::kNumber:
            // Two numbers are compared as integers, because a double cannot tell 9007199254740993
            // from 9007199254740992. Only a number against a real goes through double.
            return actual.type_ == Type::kNumber ? actual.number_ == number_
                                                 : actual.type_ == Type::kReal && actual.real_ == real();
        case Type::kReal:
            return (actual.type_ == Type::kNumber || actual.type_ == Type::kReal) && actual.real() == real_;
        case Type::kText:
        case Type::kBytes:
            // Compares contents whichever way they were written: hex:6162 matches "ab".
            return (actual.type_ == Type::kText || actual.type_ == Type::kBytes) && actual.text_ == text_;
        default:
            return false;
    }
}

// Stricter than Matches: the type must agree, so 2 differs from 2.0 and "ab" from hex:6162, and
// Any() equals only another Any().
bool Value::operator==(const Value& other) const {
    return type_ == other.type_ && number_ == other.number_ && real_ == other.real_ && text_ == other.text_ &&
           list_ == other.list_;
}

std::string Value::ToString() const {
    switch (type_) {
        case Type::kNumber:
            return std::to_string(number_);
        case Type::kReal: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", real_);
            std::string text = buffer;
            // %g prints 3.0 as 3, which would be read back as an integer, so .0 is added. The n in
            // the search set keeps inf and nan from getting it.
            if (text.find_first_of(".eEn") == std::string::npos)
                text += ".0";
            return text;
        }
        case Type::kText:
            return QuoteText(text_);
        case Type::kBytes: {
            static const char digits[] = "0123456789abcdef";
            std::string text = "hex:";
            for (char c : text_) {
                // The cast matters where char is signed: a byte such as 0xFF would otherwise give
                // a negative index.
                text += digits[static_cast<uint8_t>(c) >> 4];
                text += digits[static_cast<uint8_t>(c) & 15];
            }
            return text;
        }
        case Type::kList: {
            // An empty list prints as nothing, which ParseValue reads as an empty list. A list
            // holding only 5 prints as 5, which read back as a filter still matches that list.
            std::string text;
            for (size_t i = 0; i < list_.size(); ++i) {
                if (i > 0)
                    text += ',';
                // Items are joined by commas and the fields of an inner list by colons, mirroring
                // the two splits of ParseValue and ParseElement.
                if (list_[i].type_ == Type::kList) {
                    for (size_t k = 0; k < list_[i].list_.size(); ++k) {
                        if (k > 0)
                            text += ':';
                        text += list_[i].list_[k].ToString();
                    }
                } else {
                    text += list_[i].ToString();
                }
            }
            return text;
        }
        case Type::kAny:
            return "*";
    }
    return "";
}

Value ParseValue(std::string_view token) {
    if (token.empty())
        return Value::List({});
    // Commas separate elements and are split first; ParseElement then splits each element at its
    // colons.
    std::vector<std::string_view> items = SplitOutsideQuotes(token, ',');
    if (items.size() == 1) {
        Value element = ParseElement(items[0]);
        // One element of several fields is wrapped, so a repeated part has the same nesting for
        // one element as for many: 10:1:100 becomes a list holding one list of three.
        return element.IsList() ? Value::List({element}) : element;
    }
    std::vector<Value> values;
    for (std::string_view item : items)
        values.push_back(ParseElement(item));
    return Value::List(std::move(values));
}

std::string QuoteText(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    size_t pos = 0;
    while (pos < text.size()) {
        uint8_t c = static_cast<uint8_t>(text[pos]);
        uint32_t code_point;
        // Decoding moves a copy, so `pos` still marks the character's first byte when its bytes
        // are copied out.
        size_t next = pos;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++pos;
        } else if (c == '\n') {
            out += "\\n";
            ++pos;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++pos;
        } else if (c >= 0x80 && DecodeUtf8(text, next, code_point)) {
            out.append(text.substr(pos, next - pos));
            pos = next;
        } else {
            // Reached by other control bytes, 0x7F and malformed bytes, one at a time: E2 82 41
            // prints as \xe2\x82A. Unquote reads exactly two digits, so a digit that follows is
            // not swallowed.
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
            ++pos;
        }
    }
    return out + "\"";
}

bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    uint32_t code_point;
    while (pos < text.size())
        if (!DecodeUtf8(text, pos, code_point))
            return false;
    return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    size_t pos = 0;
    uint32_t code_point;
    while (pos < text.size()) {
        if (!DecodeUtf8(text, pos, code_point))
            throw Error("text is not UTF-8: " + QuoteText(text));
        if (code_point >= 0x10000) {
            // The offset fits in 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, giving
            // D83D and DE00.
            code_point -= 0x10000;
            out += static_cast<char16_t>(0xD800 | code_point >> 10);
            out += static_cast<char16_t>(0xDC00 | (code_point & 0x3FF));
        } else {
            out += static_cast<char16_t>(code_point);
        }
    }
    return out;
}

std::string Utf8Prefix(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes)
        return std::string(text);
    // Since `text` is longer than `max_bytes`, text[end] can be read. Cutting 61 E2 82 AC at 3
    // steps back over AC and 82 to E2, and keeps only 61.
    size_t end = max_bytes;
    // A continuation byte just past the cut belongs to a character that started before it.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in Utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
            // is U+1F600. The low unit is then skipped.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this unit is replaced; the one after it is examined on its own in the next
            // round.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// ParseHex can read the result back, as it skips the spaces. With size 0 `data` is not read.
std::string HexDump(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (i > 0)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

Bytes ParseHex(std::string_view digits) {
    Bytes bytes;
    // The first digit of a pair waits here, and -1 means none is waiting. Spaces leave it alone,
    // so "0 9" still makes one byte, 09.
    int high = -1;
    for (char c : digits) {
        if (c == ' ')
            continue;
        int d = HexDigit(c);
        if (d < 0)
            throw Error("not a hexadecimal digit: " + std::string(1, c));
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0)
        throw Error("odd number of hexadecimal digits");
    return bytes;
}

}  // namespace testserver
