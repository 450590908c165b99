// Fuzz target: filling a template from a parameter block, as the server's chat lines and questions bring
// them. The input is a template's length in UTF-16 units (one byte), the template (UTF-16LE) and the UTF-8
// parameter block; the block is parsed with and without assertions, and formatted as UTF-16 too. The
// parse without assertions, which the packet handlers refuse by, must fail exactly where the other one
// asserts, and fill the same text where it does not.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/FormattedText/FTextParser.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

host::test::TempProgramFolder& Folder() {
    static auto* folder = new host::test::TempProgramFolder;
    return *folder;
}

// The input's parts: the zero-terminated template and the block that follows it.
struct Parts {
    std::u16string source;
    std::string block;
};

Parts Split(const uint8_t* data, size_t size) {
    Parts parts;
    const size_t units = size > 0 ? data[0] : 0;
    size_t at = 1;
    for (size_t i = 0; i < units && at + 1 < size; ++i, at += 2)
        parts.source += static_cast<char16_t>(data[at] | data[at + 1] << 8);
    if (at < size)
        parts.block.assign(reinterpret_cast<const char*>(data + at), size - at);
    return parts;
}

fuzz::Bytes Input(const std::u16string& source, const std::string& block) {
    fuzz::Bytes bytes{static_cast<uint8_t>(source.size())};
    for (const char16_t unit : source) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder();
    const Parts parts = Split(data, size);
    const auto length = static_cast<lumora::u32>(parts.block.size());
    fuzz::AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", 0x10000);
        FTextParser checked(nullptr);
        const char* mismatch = nullptr;
        checked.ParseChecked(parts.block.data(), length, parts.source.c_str(), mismatch);
        const uint32_t before = fuzz::AssertTally::InputAssertions();
        FTextParser parser(nullptr);
        parser.Parse(parts.block.data(), length, parts.source.c_str());
        const bool asserted = fuzz::AssertTally::InputAssertions() != before;
        if (asserted != (mismatch != nullptr) || (!asserted && !(parser.text == checked.text))) {
            fprintf(stderr, "The checked parse %s where the parse %s\n", mismatch ? "failed" : "filled",
                    asserted ? "asserted" : "filled");
            abort();
        }
        const std::u16string units(parser.text.c_str(), parser.text.length());
        FTextParser formatter(nullptr);
        formatter.Format(units.c_str(), static_cast<lumora::u32>(units.size()), parts.source.c_str());
        system.Shutdown();
    }
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    return {{"two_values", Input(u"%1 wins %2", std::string("Ann\0"
                                                            "10\0",
                                                            7))},
            {"sender_line", Input(u"[%1]: %2", std::string("Ann\0hi\0", 7))},
            {"two_byte_texts", Input(u"%2/%1", std::string("\xC3\x84rger\0\xD0\x96\0", 10))},
            {"zero_after_a_lead_byte", Input(u"%1%2", std::string("\xC3\0b\0", 4))},
            {"ends_inside_a_character", Input(u"%1", "ab\xE2\x82")},
            {"percent_forms", Input(u"%0 %- %9 %", "")},
            // Blocks that do not fill their template, and one whose text after the last zero is no value.
            {"value_without_its_zero", Input(u"%1 joins", "Bra")},
            {"last_value_without_its_zero", Input(u"%1 joins", std::string("A\0Bob", 5))},
            {"last_of_two_without_its_zero", Input(u"%1 pays %2", std::string("A\0Bob", 5))},
            {"value_cleaned_away", Input(u"%1 joins", std::string("\x01\0", 2))},
            {"one_value_short", Input(u"%1 pays %2", std::string("A\0", 2))},
            {"one_value_too_many", Input(u"%1 joins", std::string("A\0B\0", 4))},
            {"letter_after_the_last_zero", Input(u"%1 joins", std::string("A\0B", 3))}};
}
