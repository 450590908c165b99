// Encoding and decoding packets field by field, little-endian, as the schema lays them out.
#include "tools/testserver/codec.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace testserver {

namespace {

constexpr size_t kMaxPacketSize = 255;

uint32_t ReadLe(const uint8_t* p, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

void WriteLe(uint8_t* p, size_t width, uint32_t value) {
    for (size_t i = 0; i < width; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t ItemWidth(FieldKind kind) {
    return KindWidth(kind, 1);
}

bool HasAny(const Value& value) {
    if (value.type() == Value::Type::kAny)
        return true;
    for (const Value& item : value.list())
        if (HasAny(item))
            return true;
    return false;
}

// A list value's items; a single value is a list of itself.
std::vector<Value> Items(const Value& value) {
    return value.IsList() ? value.list() : std::vector<Value>{value};
}

[[noreturn]] void Misfit(const Field& field, const Value& value, const std::string& why) {
    throw Error("field " + field.name + "=" + value.ToString() + ": " + why);
}

void WriteNumber(const Field& field, const Value& value, uint8_t* p) {
    if (field.kind == FieldKind::kF32) {
        if (value.type() != Value::Type::kNumber && value.type() != Value::Type::kReal)
            Misfit(field, value, "not a number");
        float real = static_cast<float>(value.real());
        uint32_t bits;
        std::memcpy(&bits, &real, 4);
        WriteLe(p, 4, bits);
        return;
    }
    if (!value.IsNumber())
        Misfit(field, value, "not a whole number");
    int64_t n = value.number();
    int64_t low = 0, high = 0;
    switch (field.kind) {
        case FieldKind::kU8:
            high = 0xFF;
            break;
        case FieldKind::kU16:
            high = 0xFFFF;
            break;
        case FieldKind::kU32:
            high = 0xFFFFFFFF;
            break;
        case FieldKind::kI16:
            low = -0x8000;
            high = 0x7FFF;
            break;
        case FieldKind::kI32:
            low = -0x80000000LL;
            high = 0x7FFFFFFF;
            break;
        default:
            break;
    }
    if (n < low || n > high)
        Misfit(field, value, "out of range");
    WriteLe(p, ItemWidth(field.kind), static_cast<uint32_t>(n));
}

void WriteText(const Field& field, const Value& value, uint8_t* p) {
    if (value.type() != Value::Type::kText && value.type() != Value::Type::kBytes)
        Misfit(field, value, "not a text");
    if (field.kind == FieldKind::kUtf16) {
        std::u16string units = Utf8ToUtf16(value.text());
        if (units.size() > field.count)
            Misfit(field, value, "longer than " + std::to_string(field.count) + " characters");
        for (size_t i = 0; i < units.size(); ++i)
            WriteLe(p + 2 * i, 2, units[i]);
        return;
    }
    if (value.text().size() > field.count)
        Misfit(field, value, "longer than " + std::to_string(field.count) + " bytes");
    std::memcpy(p, value.text().data(), value.text().size());
}

// Writes one field at `p`, the field's own position.
void WriteField(const Field& field, const Value& value, uint8_t* p) {
    if (value.type() == Value::Type::kAny)
        Misfit(field, value, "a wildcard cannot be sent");
    switch (field.kind) {
        case FieldKind::kCell:
        case FieldKind::kLocation: {
            size_t width = field.Width();
            if (!value.IsList() || value.list().size() != width)
                Misfit(field, value, width == 2 ? "not a cell x,y" : "not a location x,y,z");
            for (size_t i = 0; i < width; ++i) {
                const Value& coordinate = value.list()[i];
                if (!coordinate.IsNumber() || coordinate.number() < 0 || coordinate.number() > 255)
                    Misfit(field, value, "coordinate out of range");
                p[i] = static_cast<uint8_t>(coordinate.number());
            }
            return;
        }
        case FieldKind::kUtf8:
        case FieldKind::kText:
        case FieldKind::kUtf16:
            WriteText(field, value, p);
            return;
        case FieldKind::kBytes:
            if (value.type() != Value::Type::kBytes && value.type() != Value::Type::kText)
                Misfit(field, value, "not bytes");
            if (value.text().size() != field.count)
                Misfit(field, value, "not " + std::to_string(field.count) + " bytes");
            std::memcpy(p, value.text().data(), field.count);
            return;
        case FieldKind::kIpv4: {
            unsigned a, b, c, d;
            char tail;
            if (value.type() != Value::Type::kText ||
                std::sscanf(value.text().c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 ||
                b > 255 || c > 255 || d > 255)
                Misfit(field, value, "not an address a.b.c.d");
            p[0] = static_cast<uint8_t>(a), p[1] = static_cast<uint8_t>(b);
            p[2] = static_cast<uint8_t>(c), p[3] = static_cast<uint8_t>(d);
            return;
        }
        case FieldKind::kParams:
            Misfit(field, value, "parameters are written by Encode");
        default:
            break;
    }
    std::vector<Value> items = field.count > 1 ? Items(value) : std::vector<Value>{value};
    if (items.size() > field.count)
        Misfit(field, value, "more than " + std::to_string(field.count) + " values");
    for (size_t i = 0; i < items.size(); ++i)
        WriteNumber(field, items[i], p + i * ItemWidth(field.kind));
}

Value ReadField(const Field& field, const uint8_t* p) {
    switch (field.kind) {
        case FieldKind::kCell:
            return Value(Cell{p[0], p[1]});
        case FieldKind::kLocation:
            return Value(Location{p[0], p[1], p[2]});
        case FieldKind::kUtf8:
        case FieldKind::kText: {
            size_t length = 0;
            while (length < field.count && p[length] != 0)
                ++length;
            return Value(std::string(reinterpret_cast<const char*>(p), length));
        }
        case FieldKind::kUtf16: {
            std::u16string units;
            for (size_t i = 0; i < field.count; ++i) {
                char16_t unit = static_cast<char16_t>(ReadLe(p + 2 * i, 2));
                if (unit == 0)
                    break;
                units += unit;
            }
            return Value(Utf16ToUtf8(units));
        }
        case FieldKind::kBytes:
            return Value::Raw(Bytes(p, p + field.count));
        case FieldKind::kIpv4:
            return Value(std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) +
                         "." + std::to_string(p[3]));
        case FieldKind::kF32: {
            uint32_t bits = ReadLe(p, 4);
            float real;
            std::memcpy(&real, &bits, 4);
            return Value(static_cast<double>(real));
        }
        default:
            break;
    }
    auto read_one = [&](const uint8_t* q) -> Value {
        uint32_t raw = ReadLe(q, ItemWidth(field.kind));
        if (field.kind == FieldKind::kI16)
            return Value(static_cast<int16_t>(raw));
        if (field.kind == FieldKind::kI32)
            return Value(static_cast<int32_t>(raw));
        return Value(raw);
    };
    if (field.count == 1)
        return read_one(p);
    std::vector<Value> items;
    for (size_t i = 0; i < field.count; ++i)
        items.push_back(read_one(p + i * ItemWidth(field.kind)));
    return Value::List(std::move(items));
}

// The elements a value gives for a repeated part: a text gives one element per UTF-16 unit.
std::vector<Value> ElementValues(const RepeatedPart& part, const Value& value) {
    if (part.IsText()) {
        if (value.type() != Value::Type::kText)
            throw Error(part.name + "=" + value.ToString() + ": not a text");
        std::vector<Value> units;
        for (char16_t unit : Utf8ToUtf16(value.text()))
            units.push_back(Value::Raw(Bytes{static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)}));
        return units;
    }
    if (value.IsList() && value.list().empty())
        return {};
    if (part.element.size() > 1 && value.IsList() && !value.list().empty() && !value.list()[0].IsList())
        return {value};  // one element written a:b:c without a comma is parsed as its own field list
    return Items(value);
}

void WriteElement(const RepeatedPart& part, const Value& element, uint8_t* p) {
    if (part.IsText()) {
        std::memcpy(p, element.text().data(), 2);
        return;
    }
    std::vector<Value> values = part.element.size() == 1 ? std::vector<Value>{element} : Items(element);
    if (values.size() != part.element.size())
        throw Error(part.name + ": element " + element.ToString() + " needs " +
                    std::to_string(part.element.size()) + " values");
    for (size_t i = 0; i < values.size(); ++i)
        WriteField(part.element[i], values[i], p + part.element[i].offset);
}

std::vector<std::string> ParamTexts(const Value& value) {
    std::vector<std::string> texts;
    for (const Value& item : Items(value)) {
        if (item.type() != Value::Type::kText)
            throw Error("params: " + item.ToString() + " is not a text");
        texts.push_back(item.text());
    }
    return texts;
}

// The element count a packet's bytes declare: the count field, or what the size holds.
size_t DeclaredCount(const Record& record, const RepeatedPart& part, const Bytes& bytes) {
    if (part.count_field.empty())
        return bytes.size() < part.offset ? 0 : (bytes.size() - part.offset) / part.element_size;
    const Field* count = record.FindField(part.count_field);
    if (count->offset + count->Width() > bytes.size())
        return 0;
    return ReadLe(bytes.data() + count->offset, count->Width());
}

// Elements that are really in the bytes, at most the declared count.
size_t PresentCount(const Record& record, const RepeatedPart& part, const Bytes& bytes) {
    size_t room = bytes.size() < part.offset ? 0 : (bytes.size() - part.offset) / part.element_size;
    return std::min(DeclaredCount(record, part, bytes), room);
}

std::string CheckText(const Field& field, const uint8_t* p) {
    size_t unit = field.kind == FieldKind::kUtf16 ? 2 : 1;
    size_t length = 0;
    while (length < field.count && ReadLe(p + length * unit, unit) != 0)
        ++length;
    for (size_t i = length * unit; i < field.count * unit; ++i)
        if (p[i] != 0)
            return "text " + field.name + " is not zero-padded after its end";
    if (field.kind == FieldKind::kUtf8 &&
        !IsValidUtf8(std::string_view(reinterpret_cast<const char*>(p), length)))
        return "text " + field.name + " is not UTF-8";
    return "";
}

std::string CheckRange(const Field& field, const Value& value) {
    if (!field.HasRange())
        return "";
    for (const Value& item : Items(value))
        if (item.number() < field.min || item.number() > field.max)
            return field.name + "=" + value.ToString() + " is outside " + std::to_string(field.min) + ".." +
                   std::to_string(field.max);
    return "";
}

}  // namespace

Bytes Encode(const Record& record, const FieldValues& fields) {
    Bytes out(record.size, 0);
    out[1] = record.type;
    const RepeatedPart* part = record.repeated.empty() ? nullptr : &record.repeated[0];
    std::optional<Value> elements, params;
    std::optional<int64_t> given_count;
    for (const auto& [name, value] : fields) {
        if (part && name == part->name) {
            if (HasAny(value))
                throw Error(name + ": a wildcard cannot be sent");
            elements = value;
            continue;
        }
        const Field* field = record.FindField(name);
        if (!field)
            throw Error(record.name + " has no field " + name);
        if (field->kind == FieldKind::kParams) {
            params = value;
            continue;
        }
        WriteField(*field, value, out.data() + field->offset);
        if (part && name == part->count_field)
            given_count = value.number();
    }
    if (part) {
        std::vector<Value> items = elements ? ElementValues(*part, *elements) : std::vector<Value>{};
        if (items.size() < part->min_count || items.size() > part->max_count)
            throw Error(record.name + ": " + std::to_string(items.size()) + " elements in " + part->name +
                        ", the record holds " + record.SizeRule());
        if (given_count && *given_count != static_cast<int64_t>(items.size()))
            throw Error(record.name + ": " + part->count_field + "=" + std::to_string(*given_count) +
                        " but " + std::to_string(items.size()) + " elements given");
        if (!part->count_field.empty()) {
            const Field* count = record.FindField(part->count_field);
            WriteField(*count, Value(items.size()), out.data() + count->offset);
        }
        size_t slots = part->slots ? part->slots : items.size();
        size_t end = part->offset + slots * part->element_size;
        if (end > kMaxPacketSize)
            throw Error(record.name + ": " + std::to_string(end) + " bytes do not fit a packet");
        out.resize(std::max(out.size(), end), 0);
        for (size_t k = 0; k < items.size(); ++k)
            WriteElement(*part, items[k], out.data() + part->offset + k * part->element_size);
    }
    if (params) {
        for (const std::string& text : ParamTexts(*params)) {
            out.insert(out.end(), text.begin(), text.end());
            out.push_back(0);
        }
        if (out.size() > kMaxPacketSize)
            throw Error(record.name + ": " + std::to_string(out.size()) + " bytes do not fit a packet");
    }
    out[0] = static_cast<uint8_t>(out.size());
    return out;
}

Bytes Encode(std::string_view record, const FieldValues& fields) {
    const Record* found = FindRecord(record);
    if (!found)
        throw Error("no packet named " + std::string(record));
    return Encode(*found, fields);
}

void CheckFieldValue(const Record& record, std::string_view name, const Value& value, bool filter) {
    const RepeatedPart* part = record.repeated.empty() ? nullptr : &record.repeated[0];
    if (part && name == part->name) {
        if (filter && HasAny(value))
            return;
        Bytes scratch(part->element_size);
        for (const Value& element : ElementValues(*part, value))
            WriteElement(*part, element, scratch.data());
        return;
    }
    const Field* field = record.FindField(name);
    if (!field)
        throw Error(record.name + " has no field " + std::string(name));
    if (filter && HasAny(value))
        return;
    if (field->kind == FieldKind::kParams) {
        ParamTexts(value);
        return;
    }
    Bytes scratch(field->Width());
    WriteField(*field, value, scratch.data());
}

Value Packet::Get(std::string_view name) const {
    if (!record_->repeated.empty() && name == record_->repeated[0].name) {
        const RepeatedPart& part = record_->repeated[0];
        size_t n = PresentCount(*record_, part, bytes_);
        const uint8_t* p = bytes_.data() + part.offset;
        if (part.IsText()) {
            std::u16string units;
            for (size_t k = 0; k < n; ++k)
                units += static_cast<char16_t>(ReadLe(p + 2 * k, 2));
            return Value(Utf16ToUtf8(units));
        }
        std::vector<Value> elements;
        for (size_t k = 0; k < n; ++k, p += part.element_size) {
            std::vector<Value> values;
            for (const Field& field : part.element)
                values.push_back(ReadField(field, p + field.offset));
            elements.push_back(values.size() == 1 ? values[0] : Value::List(std::move(values)));
        }
        return Value::List(std::move(elements));
    }
    const Field* field = record_->FindField(name);
    if (!field)
        throw Error(record_->name + " has no field " + std::string(name));
    if (field->kind == FieldKind::kParams) {
        std::vector<Value> texts;
        std::string text;
        for (size_t i = field->offset; i < bytes_.size(); ++i) {
            if (bytes_[i] == 0) {
                texts.push_back(Value(text));
                text.clear();
            } else {
                text += static_cast<char>(bytes_[i]);
            }
        }
        if (!text.empty())
            texts.push_back(Value(text));
        return Value::List(std::move(texts));
    }
    if (field->offset + field->Width() > bytes_.size())
        throw Error(record_->name + ": field " + field->name + " lies past the packet's end");
    return ReadField(*field, bytes_.data() + field->offset);
}

bool Packet::Matches(const FieldValues& filters) const {
    for (const auto& [name, value] : filters)
        if (!value.Matches(Get(name)))
            return false;
    return true;
}

std::string Packet::Describe() const {
    auto describe = [](const Value& value) {
        if (value.type() == Value::Type::kBytes && value.text().size() > 8) {
            Bytes head(value.text().begin(), value.text().begin() + 8);
            return Value::Raw(head).ToString() + "..(" + std::to_string(value.text().size()) + ")";
        }
        return value.ToString();
    };
    std::string text = record_->name;
    for (const Field& field : record_->fields)
        text += " " + field.name + "=" + describe(Get(field.name));
    if (!record_->repeated.empty())
        text += " " + record_->repeated[0].name + "=" + describe(Get(record_->repeated[0].name));
    return text;
}

std::string CheckClientPacket(const Record& record, const Bytes& bytes) {
    const size_t size = bytes.size();
    const std::string size_text = "size " + std::to_string(size) + " does not fit " + record.name + " (" +
                                  record.SizeRule() + " bytes)";
    const RepeatedPart* part = record.repeated.empty() ? nullptr : &record.repeated[0];
    size_t count = 0;
    if (part) {
        if (size < part->offset)
            return size_text;
        count = DeclaredCount(record, *part, bytes);
        size_t slots = part->slots ? part->slots : count;
        if (count < part->min_count || count > part->max_count ||
            size != part->offset + slots * part->element_size)
            return size_text + ", " + std::to_string(count) + " elements";
    } else if (record.HasParams() ? size < record.size : size != record.size) {
        return size_text;
    }
    for (uint8_t offset : record.zero_bytes)
        if (bytes[offset] != 0)
            return "byte " + std::to_string(offset) + " must be zero";
    if (part) {
        size_t slots = part->slots ? part->slots : count;
        for (size_t k = 0; k < slots; ++k) {
            size_t base = part->offset + k * part->element_size;
            for (size_t i = 0; i < part->element_size; ++i) {
                bool unused = k >= count;
                bool zero = unused;
                for (uint8_t offset : part->element_zero_bytes)
                    zero = zero || offset == i;
                if (zero && bytes[base + i] != 0)
                    return "byte " + std::to_string(base + i) + " (" + part->name + " element " +
                           std::to_string(k) + ") must be zero";
            }
        }
    }
    for (const Field& field : record.fields)
        if (field.kind == FieldKind::kUtf8 || field.kind == FieldKind::kText ||
            field.kind == FieldKind::kUtf16)
            if (std::string problem = CheckText(field, bytes.data() + field.offset); !problem.empty())
                return problem;
    return "";
}

std::string CheckClientRanges(const Packet& packet) {
    const Record& record = packet.record();
    for (const Field& field : record.fields)
        if (std::string problem = CheckRange(field, packet.Get(field.name)); !problem.empty())
            return problem;
    if (!record.repeated.empty()) {
        const RepeatedPart& part = record.repeated[0];
        if (part.IsText())
            return "";
        const Value elements = packet.Get(part.name);
        for (const Value& element : elements.list()) {
            std::vector<Value> values =
                part.element.size() == 1 ? std::vector<Value>{element} : element.list();
            for (size_t i = 0; i < part.element.size(); ++i)
                if (std::string problem = CheckRange(part.element[i], values[i]); !problem.empty())
                    return part.name + ": " + problem;
        }
    }
    return "";
}

}  // namespace testserver
