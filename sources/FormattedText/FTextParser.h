// FTextParser: fills a template's numbered placeholders ("%1" to "%9") with a block of parameter texts.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

struct GlobalData;

// A placeholder found in the template.
struct ParamPos {
    lumora::i32 id;   // the digit after "%"
    lumora::i32 pos;  // index of the "%"
};

// A template needs exactly as many placeholders as there are parameters, and its highest placeholder
// number must equal that count; otherwise an assertion fails and the template stays unfilled. A "%" that
// is last or not followed by a digit stays as it is; an inserted value is never searched.
class FTextParser {
public:
    explicit FTextParser(GlobalData* data) : g_data(data) {}

    // The template filled from a block of UTF-8 texts, each ended by a zero byte; param_str_length counts
    // the block's bytes. Valid while the parser lives.
    const lumora::WString* Parse(const char* param_str, lumora::u32 param_str_length,
                                 const char16_t* src_str);
    // The same for a UTF-16 block; count counts its units, the zero ending the last text included.
    const lumora::WString* Format(const char16_t* params, lumora::u32 count, const char16_t* src_str);
    // Splits the block into param_values; a text without its zero fails the assertion.
    void SetParams(lumora::u32 count, const char16_t* params);
    // Takes the template and fills it.
    void SetText(const char16_t* src_str);

    GlobalData* g_data;
    lumora::Vector<lumora::WString> param_values;  // parameter 1 first
    lumora::WString text;
    lumora::Vector<ParamPos> param_pos;  // in text order
};
