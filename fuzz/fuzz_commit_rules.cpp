// Any text typed into a field, as the companion tool may hand it over: the commit rules must
// not crash, must agree with the parsers they stand on, and must place every error inside the
// typed text or just past its last character that is not a blank; the one commit must take
// what they take and change nothing when they refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fields/commit_rules.h"
#include "fields/field.h"
#include "fields/field_commit.h"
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
void requirePlaced(const Verdict& verdict, std::string_view typed) {
    const std::size_t position = verdict.errorPosition;
    const std::size_t last = typed.find_last_not_of(' ');
    const std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    require(position >= 1 && position <= end + 1);
    require(position == end + 1 || typed[position - 1] != ' ');
}

void checkTerm(std::string_view typed) {
    const TermVerdict verdict = checkTermText(typed);
    require(verdict.term == typed.substr(0, verdict.term.size()));
    require(verdict.term.empty() || verdict.term.back() != ' ');
    require(typed.find_first_not_of(' ', verdict.term.size()) == std::string_view::npos);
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

void checkNumbers(std::string_view typed) {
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

bool acceptedByTheRules(const Field& field, std::string_view typed) {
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
void checkCommit(std::string_view typed) {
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
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    checkTerm(typed);
    checkNumbers(typed);
    checkCommit(typed);
    return 0;
}
