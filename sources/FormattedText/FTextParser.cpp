// FTextParser: fills a template's numbered placeholders ("%1" to "%9") with a block of parameter texts.
#include "sources/FormattedText/FTextParser.h"

#include <cstring>

#include "engine/system/assert.h"
#include "sources/Network/ReceivedText.h"

using namespace lumora;

namespace {

// Reports a failed check as the assertion it stands for.
void Report(const char* failed, int line) {
    // A null means that the check passed, so results can be handed in unconditionally.
    if (failed)
        ReportAssertFailure(failed, __FILE__, line);
}

}  // namespace

// Decodes text by text and puts the zeros back between them, so the bytes of "ab", 0, "c", 0
// become the same five units. The result holds zeros inside, so callers must pass on its length()
// with c_str().
WString FTextParser::DecodeBlock(const char* param_str, u32 param_str_length) {
    WString block;
    u32 at = 0;
    while (at < param_str_length) {
        const void* zero = memchr(param_str + at, 0, param_str_length - at);
        const u32 end =
            zero ? static_cast<u32>(static_cast<const char*>(zero) - param_str) : param_str_length;
        block += ReceivedName(reinterpret_cast<const u8*>(param_str + at), end - at);
        // A last text without its zero gets none here either, which lets SplitParams notice it.
        if (!zero)
            break;
        block += char16_t{0};
        at = end + 1;
    }
    return block;
}

const WString* FTextParser::Parse(const char* param_str, u32 param_str_length, const char16_t* src_str) {
    LM_ASSERT(param_str, &text);
    const WString params = DecodeBlock(param_str, param_str_length);
    SetParams(params.length(), params.c_str());
    SetText(src_str);
    return &text;
}

const WString* FTextParser::ParseChecked(const char* param_str, u32 param_str_length, const char16_t* src_str,
                                         const char*& mismatch) {
    mismatch = !param_str ? "param_str" : (!src_str ? "src_str" : nullptr);
    if (mismatch)
        return nullptr;
    const WString params = DecodeBlock(param_str, param_str_length);
    mismatch = SplitParams(params.length(), params.c_str());
    if (!mismatch)
        mismatch = FillText(src_str);
    return mismatch ? nullptr : &text;
}

const WString* FTextParser::Format(const char16_t* params, u32 count, const char16_t* src_str) {
    // A null block counts as empty, so SplitParams returns before it reads the pointer.
    SetParams(params ? count : 0, params);
    SetText(src_str);
    return &text;
}

const WString* FTextParser::FormatWith(const WString& value, const char16_t* src_str) {
    // Filling the list directly bypasses SplitParams, which would not count a lone empty text as a
    // parameter.
    param_values.clear();
    param_values.push_back(value);
    SetText(src_str);
    return &text;
}

void FTextParser::SetParams(u32 count, const char16_t* params) {
    Report(SplitParams(count, params), __LINE__);
}

void FTextParser::SetText(const char16_t* src_str) {
    LM_ASSERT(src_str);
    Report(FillText(src_str), __LINE__);
}

const char* FTextParser::SplitParams(u32 count, const char16_t* params) {
    param_values.clear();
    // A single unit could hold only a zero, and that means no parameters. The loop below ends the
    // same way: "ab", 0, 0 yields just "ab".
    if (count <= 1)
        return nullptr;
    u32 remaining = count;
    u32 offset = 0;
    do {
        // Only the units inside the block are looked at: a text without its zero stops at the block's end.
        u32 length = 0;
        while (length < remaining && params[offset + length] != 0)
            ++length;
        if (length >= remaining)
            return "length < param_str_length";
        param_values.push_back(WString());
        param_values.back().insert(0, params + offset, length);
        // The extra one is the zero; the check above ensures it lies inside the block, so the
        // subtraction cannot wrap.
        remaining -= length + 1;
        offset += length + 1;
    } while (remaining > 1);
    return nullptr;
}

const char* FTextParser::FillText(const char16_t* src_str) {
    text = src_str;
    param_pos.clear();
    u32 max_param_id = 0;
    u32 pos = text.find(u"%");
    while (pos != WString::npos && pos + 1 < text.length()) {
        const char16_t next = text[pos + 1];
        if (next >= u'1' && next <= u'9') {
            const u32 id = static_cast<u32>(next - u'0');
            param_pos.push_back(ParamPos{static_cast<i32>(id), static_cast<i32>(pos)});
            if (id > max_param_id)
                max_param_id = id;
            pos = text.find(u"%", pos + 2);
        } else {
            // Moves on by one unit only, so that in "%%1" the second "%" is still found as a
            // placeholder.
            pos = text.find(u"%", pos + 1);
        }
    }
    if (param_pos.size() != param_values.size())
        return "param_pos.size() == param_values.size()";
    // Keeps every id within param_values: "%1 %3" with two parameters passes the count check but
    // fails here, as 3 is not 2.
    if (max_param_id != param_values.size())
        return "max_param_id == param_values.size()";
    // Works from the last placeholder back, so the stored positions before it stay valid. For
    // "%1-%2" with "abc" and "d", position 3 is filled first, giving "%1-d", then position 0,
    // giving "abc-d".
    for (u32 i = param_pos.size(); i-- > 0;) {
        const ParamPos& at = param_pos[i];
        text.erase(static_cast<u32>(at.pos), 2);
        text.insert(static_cast<u32>(at.pos), param_values[static_cast<u32>(at.id - 1)].c_str());
    }
    return nullptr;
}
