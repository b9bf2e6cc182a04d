// Any text typed into a field, as a line of the editor (code page 437) or as the companion tool
// hands it over (UTF-8): the one way in makes an entry of it, or refuses it with a place; the
// commit rules must not crash, must agree with the parsers they stand on, and must place every
// error inside the entry or just past its last character that is not a blank; the one commit
// must take what they take and change nothing when they refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "fields/commit_rules.h"
#include "fields/field.h"
#include "fields/field_commit.h"
#include "fields/typed_entry.h"
#include "fields/value_text.h"
#include "record/definitions_record.h"
#include "termcompiler/term_check.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Refused with a position: within the text, on a character that is not a blank, or one past
// the last of those.
void requirePlaced(const Verdict& verdict, Cp437View typed) {
    const std::size_t position = verdict.errorPosition;
    const std::size_t last = typed.find_last_not_of(' ');
    const std::size_t end = last == Cp437View::npos ? 0 : last + 1;
    require(position >= 1 && position <= end + 1);
    require(position == end + 1 || typed[position - 1] != ' ');
}

// The entry of a line: its text up to the blanks behind it, small letters as capitals.
void checkEntry(Cp437View line, Cp437View entry) {
    require(entry.size() <= line.size());
    require(entry.empty() || entry.back() != ' ');
    require(line.substr(entry.size()).find_first_not_of(' ') == Cp437View::npos);
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char typed = line[i];
        require(entry[i] == (typed >= 'a' && typed <= 'z' ? typed - 'a' + 'A' : typed));
    }
}

// From UTF-8: an entry holds only what the keyboard types, printable ASCII and the upper half;
// a refusal says where.
void checkUtf8Entry(std::string_view utf8) {
    const Utf8Entry typed = typedEntry(utf8);
    require(typed.entry.has_value() == typed.refusal.empty());
    if (!typed.entry) {
        require(typed.refusal.find(" (Stelle ") != std::string::npos);
        return;
    }
    for (const char c : *typed.entry) {
        const auto byte = static_cast<unsigned char>(c);
        require((byte >= 32 && byte < 127) || byte >= 128);
    }
}

void checkTerm(Cp437View entry) {
    const TermVerdict verdict = checkTermText(entry);
    require(verdict.term == entry);
    switch (verdict.refusal) {
        case Refusal::none:
            require(verdict.term.size() <= kTermCapacity && verdict.compiled.accepted());
            break;
        case Refusal::termTooLong:
            require(verdict.term.size() > kTermCapacity &&
                    verdict.errorPosition == kTermCapacity + 1);
            break;
        case Refusal::termError: {
            require(!verdict.compiled.accepted());
            require(verdict.errorPosition >= 1 && verdict.errorPosition <= verdict.term.size() + 1);
            break;
        }
        default:
            require(false);
    }
}

void checkNumbers(Cp437View typed) {
    const RealVerdict real = checkRealText(typed);
    std::string blankFree;
    for (char c : typed) {
        if (c != ' ') {
            blankFree += c;
        }
    }
    const ParsedReal parsed = parseReal(blankFree);
    require(real.accepted() == (parsed.errorPosition == 0));
    if (real.accepted()) {
        require(real.value == parsed.value);
    } else {
        require(real.refusal == Refusal::notANumber);
        requirePlaced(real, typed);
    }

    const IntegerVerdict integer = checkIntegerText(typed);
    if (!real.accepted()) {
        require(integer.refusal == Refusal::notANumber &&
                integer.errorPosition == real.errorPosition);
        return;
    }
    const auto rounded = roundToInteger(real.value);
    const bool fits = rounded && *rounded >= kSmallestInteger && *rounded <= kLargestInteger;
    require(integer.accepted() == fits);
    if (fits) {
        require(integer.bits == static_cast<std::uint16_t>(*rounded));
    } else {
        require(integer.refusal == Refusal::outOfRange && integer.errorPosition == 0);
    }
}

bool acceptedByTheRules(const Field& field, Cp437View typed) {
    switch (field.kind) {
        case FieldKind::term:
            return checkTermText(typed).accepted();
        case FieldKind::axisSetting:
            return checkIntegerText(typed).accepted();
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    return checkRealText(typed).accepted();
}

// The commit takes what the rules take; what they refuse changes nothing, and the field shows
// the value kept.
void checkCommit(Cp437View typed) {
    DefinitionsRecord presets;
    fillDefaults(presets);
    const Field kFields[] = {{6, FieldKind::term, 0},
                             {7, FieldKind::parameterDefault, 2},
                             {3, FieldKind::stepWidth, 5},
                             {10, FieldKind::axisSetting, 4}};
    for (const Field& field : kFields) {
        DefinitionsRecord record = presets;
        const FieldCommit commit = commitTypedText(record, field, typed);
        require(commit.verdict.accepted() == acceptedByTheRules(field, typed));
        if (!commit.verdict.accepted()) {
            require(record == presets);
            require(commit.shown == (field.kind == FieldKind::term
                                         ? termFieldText(term(presets, field.function))
                                         : fieldValueText(presets, field)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Cp437View line = cp437FromBytes(std::span(data, size));
    const Cp437Text entry = typedEntry(line);
    checkEntry(line, entry);
    checkTerm(entry);
    checkNumbers(entry);
    checkCommit(entry);
    checkUtf8Entry(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
