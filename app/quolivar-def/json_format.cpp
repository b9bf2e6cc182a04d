#include "json_format.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "batch.h"
#include "field_text.h"
#include "fields/field.h"
#include "numbers/shortest_real.h"
#include "term_report.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// Written in the fields' order; read into a map, whose look-ups do not walk the whole object.
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

constexpr std::string_view kRestKey = ".rest";
constexpr std::string_view kLengthKey = ".length";
constexpr std::string_view kHexKey = ".hex";
constexpr std::int64_t kSmallestAxisValue = -32768;  // stored as its 16-bit pattern
constexpr std::int64_t kLargestAxisValue = 65535;

void addTerm(Json& json, const DefinitionsRecord& record, const Field& field) {
    const std::string name = fieldName(field);
    const std::span<const std::uint8_t> area = termArea(record, field.function);
    json[name] = exactUtf8FromCp437(term(record, field.function));
    if (area[0] > kTermCapacity) {
        json[name + std::string(kLengthKey)] = area[0];
    }
    const std::span<const std::uint8_t> rest = bytesBehindTerm(record, field.function);
    if (std::ranges::any_of(rest, [](std::uint8_t byte) { return byte != 0; })) {
        json[name + std::string(kRestKey)] = hexText(rest);
    }
}

// The line of the text on which the byte at offset stands, from 1.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<std::size_t>(std::ranges::count(before, '\n'));
}

// "Zeile N: KEY: MESSAGE", N the line on which the key stands, if it can be found.
std::string keyMessage(std::string_view text, std::string_view key, std::string_view message) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    std::string where;
    for (std::size_t at = text.find(quoted); at != std::string_view::npos && where.empty();
         at = text.find(quoted, at + 1)) {
        const std::size_t colon = text.find_first_not_of(" \t\r\n", at + quoted.size());
        if (colon != std::string_view::npos && text[colon] == ':') {
            where = "Zeile " + std::to_string(lineAt(text, at)) + ": ";
        }
    }
    return where + shortenedText(key) + ": " + std::string(message);
}

bool isKnownKey(std::string_view key) {
    const auto fieldWith = [&](std::string_view suffix, auto isOfKind) {
        if (!key.ends_with(suffix)) {
            return false;
        }
        const std::optional<Field> field = findField(key.substr(0, key.size() - suffix.size()));
        return field && isOfKind(*field);
    };
    const auto isTerm = [](const Field& field) { return field.kind == FieldKind::term; };
    return findField(key) || fieldWith(kHexKey, isReal) || fieldWith(kLengthKey, isTerm) ||
           fieldWith(kRestKey, isTerm);
}

// Where the first array or object inside another begins; none when there is none. A
// definitions file is one flat object: a nested value cannot be one of its, and a parser
// would hold every level of a deep nesting at once.
std::optional<std::size_t> firstNestedValue(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            at += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > 1) {
                return at;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The members of the one flat object of a JSON text, as the parser hands them over one by one
// (its SAX interface). It stops at the first member that cannot be one of a definitions file:
// an unknown or a doubled key, so that what it holds stays as small as a record's form.
class FlatObject {
  public:
    using number_integer_t = ReadJson::number_integer_t;
    using number_unsigned_t = ReadJson::number_unsigned_t;
    using number_float_t = ReadJson::number_float_t;
    using string_t = ReadJson::string_t;
    using binary_t = ReadJson::binary_t;

    explicit FlatObject(std::string_view text) : text_(text) {}

    bool null() { return member(nullptr); }
    bool boolean(bool value) { return member(value); }
    bool number_integer(number_integer_t value) { return member(value); }
    bool number_unsigned(number_unsigned_t value) { return member(value); }
    bool number_float(number_float_t value, const string_t&) { return member(value); }
    bool string(string_t& value) { return member(std::move(value)); }
    bool binary(binary_t&) { return member(nullptr); }  // a JSON text has none

    bool start_object(std::size_t) {
        objectSeen_ = true;
        return true;
    }
    bool end_object() { return true; }
    // Only at the top, as firstNestedValue let nothing deeper through.
    bool start_array(std::size_t) { return fail("ein JSON-Objekt erwartet"); }
    bool end_array() { return true; }

    bool key(string_t& key) {
        if (object_.contains(key)) {
            return failAtKey(key, "steht mehr als einmal da");
        }
        if (!isKnownKey(key)) {
            return failAtKey(key, "unbekannter Schlüssel" + fieldNameSuggestion(key));
        }
        key_ = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) {
        // The parser's other refusal: a number beyond what a double holds, such as 1E999.
        constexpr int kNumberOutOfRange = 406;
        return fail("Zeile " + std::to_string(lineAt(text_, position)) + ": kein gültiges JSON" +
                    (error.id == kNumberOutOfRange ? ": eine Zahl außerhalb jedes Bereichs" : ""));
    }

    const ReadJson& object() const { return object_; }
    // Empty when the text was one flat object of known keys, each once.
    const std::string& error() const { return error_; }

  private:
    bool member(ReadJson value) {
        if (!objectSeen_) {
            return fail("ein JSON-Objekt erwartet");
        }
        object_[key_] = std::move(value);
        return true;
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool failAtKey(const std::string& key, std::string_view message) {
        return fail(keyMessage(text_, key, message));
    }

    std::string_view text_;
    ReadJson object_ = ReadJson::object();
    std::string key_;
    bool objectSeen_ = false;
    std::string error_;
};

// Reads the values of one parsed object into a record, remembering the first error.
class Reader {
  public:
    Reader(std::string_view text, const ReadJson& json) : text_(text), json_(json) {}

    const ReadJson* take(const std::string& key) {
        const auto found = json_.find(key);
        return found == json_.end() ? nullptr : &*found;
    }

    bool fail(const std::string& key, const std::string& message) {
        if (error_.empty()) {
            error_ = keyMessage(text_, key, message);
        }
        return false;
    }

    const std::string& error() const { return error_; }

  private:
    std::string_view text_;
    const ReadJson& json_;
    std::string error_;
};

bool readHexBytes(Reader& reader, const std::string& key, const ReadJson& value,
                  std::span<std::uint8_t> bytes) {
    const std::optional<std::vector<std::uint8_t>> read =
        value.is_string() ? bytesFromHex(value.get_ref<const std::string&>()) : std::nullopt;
    if (!read || read->size() != bytes.size()) {
        return reader.fail(key, std::to_string(2 * bytes.size()) + " Hexadezimalziffern erwartet");
    }
    std::ranges::copy(*read, bytes.begin());
    return true;
}

// The bytes behind a term as export gives them: they end where the term's area ends, so that
// they keep their places when the term has another length than the one exported.
bool readBytesBehindTerm(Reader& reader, const std::string& key, const ReadJson& value,
                         std::span<std::uint8_t> characters) {
    const std::optional<std::vector<std::uint8_t>> read =
        value.is_string() ? bytesFromHex(value.get_ref<const std::string&>()) : std::nullopt;
    if (!read) {
        return reader.fail(key, "Hexadezimalziffern erwartet, zwei je Byte");
    }
    if (read->size() > characters.size()) {
        return reader.fail(key, "höchstens " + std::to_string(2 * characters.size()) +
                                    " Hexadezimalziffern (" + std::to_string(characters.size()) +
                                    " Bytes)");
    }
    std::ranges::copy(*read, characters.end() - static_cast<std::ptrdiff_t>(read->size()));
    return true;
}

bool readTerm(Reader& reader, const Field& field, DefinitionsRecord& record) {
    const std::string name = fieldName(field);
    const ReadJson* value = reader.take(name);
    if (value == nullptr) {
        return reader.fail(name, "fehlt");
    }
    if (!value->is_string()) {
        return reader.fail(name, "Text erwartet");
    }
    const Cp437Conversion converted = cp437FromExactUtf8(value->get_ref<const std::string&>());
    if (!converted.text) {
        return reader.fail(name, conversionRefusal(converted, kNotInCodePage));
    }
    const Cp437Text& text = *converted.text;
    if (text.size() > kTermCapacity) {
        return reader.fail(name, "länger als " + std::to_string(kTermCapacity) + " Zeichen");
    }
    const std::span<std::uint8_t> area = termArea(record, field.function);
    const std::string restKey = name + std::string(kRestKey);
    if (const ReadJson* rest = reader.take(restKey)) {
        if (!readBytesBehindTerm(reader, restKey, *rest, area.subspan(1))) {
            return false;
        }
    }
    // Written from the start, as the editor writes a typed term: it covers what lay there.
    area[0] = static_cast<std::uint8_t>(text.size());
    std::ranges::copy(text, area.begin() + 1);

    const std::string lengthKey = name + std::string(kLengthKey);
    if (const ReadJson* length = reader.take(lengthKey)) {
        if (!length->is_number_integer() || *length <= kTermCapacity || *length > 255) {
            return reader.fail(lengthKey, "eine ganze Zahl von 41 bis 255 erwartet");
        }
        if (text.size() != kTermCapacity) {
            return reader.fail(lengthKey, "nur zu einem Term von 40 Zeichen");
        }
        area[0] = length->get<std::uint8_t>();
    }
    return true;
}

bool readReal(Reader& reader, const Field& field, DefinitionsRecord& record) {
    const std::string name = fieldName(field);
    const std::string hexKey = name + std::string(kHexKey);
    const ReadJson* text = reader.take(name);
    const ReadJson* hex = reader.take(hexKey);
    if (text != nullptr && hex != nullptr) {
        return reader.fail(hexKey, "nur eines von " + name + " und " + hexKey);
    }
    Real48 value;
    if (hex != nullptr) {
        if (!readHexBytes(reader, hexKey, *hex, value.bytes)) {
            return false;
        }
    } else if (text == nullptr) {
        return reader.fail(name, "fehlt");
    } else if (!text->is_string()) {
        return reader.fail(name, "eine Zahl als Text erwartet, z. B. \"0.5\"");
    } else {
        // As set takes it, with its words.
        const ReadNumber read = readNumber(text->get_ref<const std::string&>());
        if (!read.value) {
            return reader.fail(name, read.refusal);
        }
        value = *read.value;
    }
    setRealValue(record, field, value);
    return true;
}

bool readAxis(Reader& reader, const Field& field, DefinitionsRecord& record) {
    const std::string name = fieldName(field);
    const ReadJson* value = reader.take(name);
    if (value == nullptr) {
        return reader.fail(name, "fehlt");
    }
    if (!value->is_number()) {
        // "40" in quotation marks is a text, though reals are written so.
        return reader.fail(name, "Zahl erwartet, ohne Anführungszeichen: 40, nicht \"40\"");
    }
    if (!value->is_number_integer() || *value < kSmallestAxisValue || *value > kLargestAxisValue) {
        return reader.fail(name, "eine ganze Zahl von -32768 bis 65535 erwartet");
    }
    setAxisSetting(record, field.function, axisSettingOf(field),
                   static_cast<std::uint16_t>(value->get<std::int64_t>()));
    return true;
}

}  // namespace

std::string recordToJson(const DefinitionsRecord& record) {
    Json json = Json::object();
    for (const Field& field : recordFields()) {
        const std::string name = fieldName(field);
        if (field.kind == FieldKind::term) {
            addTerm(json, record, field);
        } else if (field.kind == FieldKind::axisSetting) {
            json[name] = axisSetting(record, field.function, axisSettingOf(field));
        } else if (const std::optional<std::string> text = shortestReal(realValue(record, field))) {
            json[name] = *text;
        } else {
            json[name + std::string(kHexKey)] = hexText(realValue(record, field).bytes);
        }
    }
    return json.dump(2) + "\n";
}

JsonReading recordFromJson(std::string_view text) {
    if (const std::optional<std::size_t> nested = firstNestedValue(text)) {
        return {std::nullopt, "Zeile " + std::to_string(lineAt(text, *nested)) +
                                  ": kein gültiges JSON: ein verschachtelter Wert, erwartet ist "
                                  "ein flaches Objekt"};
    }
    FlatObject flat(text);
    ReadJson::sax_parse(text, &flat);
    if (!flat.error().empty()) {
        return {std::nullopt, flat.error()};
    }
    Reader reader(text, flat.object());
    DefinitionsRecord record;
    for (const Field& field : recordFields()) {
        const bool read = field.kind == FieldKind::term          ? readTerm(reader, field, record)
                          : field.kind == FieldKind::axisSetting ? readAxis(reader, field, record)
                                                                 : readReal(reader, field, record);
        if (!read) {
            return {std::nullopt, reader.error()};
        }
    }
    return {record, ""};
}

}  // namespace quolivar::def
