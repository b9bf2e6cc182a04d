#include "json_format.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <vector>

#include "batch.h"
#include "common/quoted_text.h"
#include "fields/field.h"
#include "numbers/shortest_real.h"
#include "text/cp437.h"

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

std::size_t storedTermLength(std::span<const std::uint8_t> area) {
    return std::min<std::size_t>(area[0], kTermCapacity);
}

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

// The line of the text on which the key stands, from 1; 0 when it cannot be found.
std::size_t lineOfKey(std::string_view text, std::string_view key) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    for (std::size_t at = text.find(quoted); at != std::string_view::npos;
         at = text.find(quoted, at + 1)) {
        const std::size_t colon = text.find_first_not_of(" \t\r\n", at + quoted.size());
        if (colon != std::string_view::npos && text[colon] == ':') {
            return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
        }
    }
    return 0;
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
            const std::size_t line = lineOfKey(text_, key);
            error_ = (line > 0 ? "Zeile " + std::to_string(line) + ": " : std::string()) +
                     shortenedText(key) + ": " + message;
        }
        return false;
    }

    // The first key that names no field nor the extra bytes of one.
    std::optional<std::string> unknownKey() const {
        for (const auto& [key, value] : json_.items()) {
            if (!isKnownKey(key)) {
                return key;
            }
        }
        return std::nullopt;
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

bool readTerm(Reader& reader, const Field& field, DefinitionsRecord& record) {
    const std::string name = fieldName(field);
    const ReadJson* value = reader.take(name);
    if (value == nullptr) {
        return reader.fail(name, "fehlt");
    }
    if (!value->is_string()) {
        return reader.fail(name, "Text erwartet");
    }
    const std::optional<std::string> text =
        cp437FromExactUtf8(value->get_ref<const std::string&>());
    if (!text) {
        return reader.fail(name, "Zeichen, das Codepage 437 nicht hat");
    }
    if (text->size() > kTermCapacity) {
        return reader.fail(name, "länger als " + std::to_string(kTermCapacity) + " Zeichen");
    }
    const std::span<std::uint8_t> area = termArea(record, field.function);
    area[0] = static_cast<std::uint8_t>(text->size());
    std::ranges::copy(*text, area.begin() + 1);

    const std::string lengthKey = name + std::string(kLengthKey);
    if (const ReadJson* length = reader.take(lengthKey)) {
        if (!length->is_number_integer() || *length <= kTermCapacity || *length > 255) {
            return reader.fail(lengthKey, "eine ganze Zahl von 41 bis 255 erwartet");
        }
        if (text->size() != kTermCapacity) {
            return reader.fail(lengthKey, "nur zu einem Term von 40 Zeichen");
        }
        area[0] = length->get<std::uint8_t>();
    }
    const std::string restKey = name + std::string(kRestKey);
    if (const ReadJson* rest = reader.take(restKey)) {
        return readHexBytes(reader, restKey, *rest, area.subspan(1 + storedTermLength(area)));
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
        const std::string& number = text->get_ref<const std::string&>();
        const ParsedReal parsed = parseReal(number);
        if (parsed.errorPosition != 0 || number.empty()) {
            const bool comma = number.find(',') != std::string::npos;
            return reader.fail(name, quotedText(number) + " ist keine gültige Zahl" +
                                         (comma ? " (Dezimalpunkt statt Komma)" : ""));
        }
        value = parsed.value;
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
    std::string duplicate;
    const auto noteDuplicates = [&, seen = std::set<std::string>()](int depth,
                                                                    ReadJson::parse_event_t event,
                                                                    ReadJson& parsed) mutable {
        if (depth == 1 && event == ReadJson::parse_event_t::key &&
            !seen.insert(parsed.get<std::string>()).second && duplicate.empty()) {
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    ReadJson json;
    try {
        json = ReadJson::parse(text, noteDuplicates);
    } catch (const ReadJson::parse_error& error) {
        const auto upTo = text.substr(0, std::min<std::size_t>(error.byte, text.size()));
        const std::size_t line = 1 + static_cast<std::size_t>(std::ranges::count(upTo, '\n'));
        return {std::nullopt, "Zeile " + std::to_string(line) + ": kein gültiges JSON"};
    } catch (const ReadJson::exception&) {
        // The parser's other refusal: a number beyond what a double holds, such as 1E999.
        return {std::nullopt, "kein gültiges JSON: eine Zahl außerhalb jedes Bereichs"};
    }
    if (!json.is_object()) {
        return {std::nullopt, "ein JSON-Objekt erwartet"};
    }
    Reader reader(text, json);
    if (!duplicate.empty()) {
        reader.fail(duplicate, "steht mehr als einmal da");
        return {std::nullopt, reader.error()};
    }
    if (const std::optional<std::string> unknown = reader.unknownKey()) {
        reader.fail(*unknown, "unbekannter Schlüssel");
        return {std::nullopt, reader.error()};
    }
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
