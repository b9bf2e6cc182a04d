/*
 * Sorts a command's words into options and operands by removing from words_ whatever the command
 * asks for. The constructor marks the words behind the first "--", which then count as operands
 * whatever they look like. What is left in words_ at the end, or an option noted in withoutValue_,
 * is what fault reports. Options must be taken before operands, because the value of an option not
 * yet taken looks like an operand.
 */
#include "command_line.h"

#include <algorithm>

#include "common/quoted_text.h"

namespace quolivar::def {

namespace {

constexpr std::string_view kEndOfOptions = "--";

}  // namespace

CommandLine::CommandLine(Arguments words) {
    bool operandOnly = false;
    for (std::string_view word : words) {
        // Only the first "--" is dropped; a second one is kept as an operand.
        if (!operandOnly && word == kEndOfOptions) {
            operandOnly = true;
            continue;
        }
        words_.push_back({word, operandOnly});
    }
}

// "-" alone names standard input; every other word that starts with "-" is an option, unless
// it stands behind "--".
bool CommandLine::isOperand(const Word& word) {
    return word.operandOnly || word.text == "-" || !word.text.starts_with("-");
}

bool CommandLine::flag(std::string_view name) {
    const auto found = std::ranges::find_if(
        words_, [&](const Word& word) { return !word.operandOnly && word.text == name; });
    if (found == words_.end()) {
        return false;
    }
    words_.erase(found);
    // Only the first occurrence was erased. A second stays in words_, and fault finds its name
    // here and calls it repeated instead of unknown.
    taken_.push_back(name);
    return true;
}

std::optional<std::string_view> CommandLine::option(std::string_view name) {
    const auto found = std::ranges::find_if(
        words_, [&](const Word& word) { return !word.operandOnly && word.text == name; });
    if (found == words_.end()) {
        return std::nullopt;
    }
    taken_.push_back(name);
    // The word behind "--" is an operand, never the value of an option before it.
    if (found + 1 == words_.end() || found[1].operandOnly) {
        // The first option without a value is the one kept for fault. The caller gets nullopt just
        // as for an absent option, so only fault tells the two apart.
        withoutValue_ = withoutValue_.value_or(name);
        words_.erase(found);
        return std::nullopt;
    }
    // A following word is the value even when it starts with "-": "--file --exact" gives
    // "--exact".
    const std::string_view value = found[1].text;
    words_.erase(found, found + 2);
    return value;
}

std::optional<std::string_view> CommandLine::optionalOperand() {
    const auto found = std::ranges::find_if(words_, isOperand);
    if (found == words_.end()) {
        return std::nullopt;
    }
    const std::string_view operand = found->text;
    words_.erase(found);
    return operand;
}

std::vector<std::string_view> CommandLine::operands() {
    std::vector<std::string_view> taken;
    std::erase_if(words_, [&](const Word& word) {
        // Options not taken stay in words_ for fault to report.
        if (!isOperand(word)) {
            return false;
        }
        taken.push_back(word.text);
        return true;
    });
    return taken;
}

ArgumentFault CommandLine::fault() const {
    using Kind = ArgumentFault::Kind;
    // Asked first, so a missing value is reported ahead of any word left over.
    if (withoutValue_) {
        return {Kind::missingValue, *withoutValue_};
    }
    if (words_.empty()) {
        return {};
    }
    const Word& first = words_.front();
    if (isOperand(first)) {
        return {Kind::extraOperand, first.text};
    }
    return {std::ranges::find(taken_, first.text) != taken_.end() ? Kind::repeatedOption
                                                                  : Kind::unknownOption,
            first.text};
}

std::string faultText(const ArgumentFault& fault, std::string_view extra) {
    const std::string word = quotedText(fault.word);
    switch (fault.kind) {
        case ArgumentFault::Kind::none:
            break;
        case ArgumentFault::Kind::missingValue:
            return "nach " + word + " fehlt der Wert";
        case ArgumentFault::Kind::repeatedOption:
            return word + " steht mehr als einmal da";
        case ArgumentFault::Kind::unknownOption:
            return "unbekannte Option " + word;
        case ArgumentFault::Kind::extraOperand:
            return std::string(extra) + " " + word;
    }
    return "";
}

}  // namespace quolivar::def
