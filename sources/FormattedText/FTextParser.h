// FTextParser: fills a template's numbered placeholders ("%1" to "%9") with a block of parameter texts.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

struct GlobalData;

// A placeholder found in the template.
struct ParamPos {
    lumora::i32 id;   // the digit after "%", 1 to 9
    lumora::i32 pos;  // index of the "%"
};

// A template needs exactly as many placeholders as there are parameters, and its highest placeholder
// number must equal that count; otherwise an assertion fails and the template stays unfilled. Only "%1" to
// "%9" are placeholders: a "%" that is last or followed by anything else ("%0" and "%-" included) stays
// as it is; an inserted value is never searched.
class FTextParser {
public:
    explicit FTextParser(GlobalData* data) : g_data(data) {}

    // The template filled from a block of UTF-8 texts, each ended by a zero byte; param_str_length counts
    // the block's bytes. Each text is read on its own as a received name is (ReceivedName), so a zero byte
    // always ends a text and no value keeps a control code unit. Valid while the parser lives.
    const lumora::WString* Parse(const char* param_str, lumora::u32 param_str_length,
                                 const char16_t* src_str);
    // Parse without assertions, for received blocks that must not end the program: null when the block
    // or template does not fill (a text without its zero, a placeholder count or highest number other
    // than the parameter count, a null block or template); mismatch then names the failed check.
    const lumora::WString* ParseChecked(const char* param_str, lumora::u32 param_str_length,
                                        const char16_t* src_str, const char*& mismatch);
    // The same for a UTF-16 block; count counts its units, the zero ending the last text included.
    const lumora::WString* Format(const char16_t* params, lumora::u32 count, const char16_t* src_str);
    // The template filled with exactly one parameter, the value (an empty one included).
    const lumora::WString* FormatWith(const lumora::WString& value, const char16_t* src_str);
    // Splits the block into param_values; a text without its zero fails the assertion.
    void SetParams(lumora::u32 count, const char16_t* params);
    // Takes the template and fills it.
    void SetText(const char16_t* src_str);

    GlobalData* g_data;
    lumora::Vector<lumora::WString> param_values;  // parameter 1 first
    lumora::WString text;
    lumora::Vector<ParamPos> param_pos;  // in text order

private:
    // The failed check's assertion text, or null: SplitParams fills param_values, FillText fills text.
    const char* SplitParams(lumora::u32 count, const char16_t* params);
    const char* FillText(const char16_t* src_str);
    // The decoded, cleaned block of a UTF-8 parameter block.
    static lumora::WString DecodeBlock(const char* param_str, lumora::u32 param_str_length);
};
