// Sectioned texts as UTF-16LE lines.
#include "tools/gamedata/sectioned_text_writer.h"

namespace gamedata {

SectionedTextWriter& SectionedTextWriter::Section(std::u16string_view name) {
    lines_.push_back(u'[' + std::u16string(name) + u']');
    ends_with_header_ = true;
    return *this;
}

SectionedTextWriter& SectionedTextWriter::Key(std::u16string_view key, std::u16string_view value) {
    return Line(std::u16string(key) + u"=" + std::u16string(value));
}

SectionedTextWriter& SectionedTextWriter::Line(std::u16string_view line) {
    lines_.emplace_back(line);
    ends_with_header_ = false;
    return *this;
}

std::optional<Bytes> SectionedTextWriter::Write() const {
    if (ends_with_header_)
        return std::nullopt;
    return WriteRaw();
}

Bytes SectionedTextWriter::WriteRaw() const {
    Bytes out;
    for (const std::u16string& line : lines_) {
        PutUtf16(out, line);
        PutUtf16(out, u"\r\n");
    }
    return out;
}

}  // namespace gamedata
