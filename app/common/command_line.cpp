/*
 * Sorts the words of a command line into options and operands by taking them away piece by piece.
 * The constructor marks the words behind the first "--"; flag() and option() then look up, remove
 * and remember what the command asks for, while optionalOperand() and operands() remove operands.
 * A word still left in words_ at the end was not understood, and fault() explains the first such
 * word unless a value fault was noted before. Words and names are held as views, so their
 * characters must outlive the object and its faults.
 */
#include "common/command_line.h"

#include <algorithm>

#include "common/suggestion.h"
#include "text/quoted_text.h"

namespace quolivar {

namespace {

constexpr std::string_view kEndOfOptions = "--";

bool isLongOption(std::string_view name) {
    return name.starts_with("--");
}

// The option an option word names: "--file" of "--file=a.def", "-A" of "-A2".
std::string_view optionNameOf(std::string_view word) {
    if (isLongOption(word)) {
        // Without a '=' find gives npos, and substr then keeps the whole word.
        return word.substr(0, word.find('='));
    }
    return word.substr(0, 2);
}

}  // namespace

CommandLine::CommandLine(std::span<const std::string_view> words) {
    bool operandOnly = false;
    for (std::string_view word : words) {
        // Just the first "--" is dropped; a second one is kept as an operand, because operandOnly
        // is already set.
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

// The name must match in full: "--fi" does not find "--file" here, but fault() can suggest it.
std::vector<CommandLine::Word>::iterator CommandLine::find(std::string_view name) {
    return std::ranges::find_if(words_, [&](const Word& word) {
        return !isOperand(word) && optionNameOf(word.text) == name;
    });
}

bool CommandLine::flag(std::string_view name) {
    known_.push_back(name);
    const auto found = find(name);
    if (found == words_.end()) {
        return false;
    }
    // Text behind the name is a fault, so short flags cannot be joined: for "-a", the word "-ab"
    // is reported whole, with the flag's name in expected. The flag still counts as given.
    if (found->text != name && !valueFault_) {
        valueFault_ = {ArgumentFault::Kind::valueNotTaken, found->text, name, {}, {}};
    }
    // A second occurrence stays in words_, where fault() recognises it by its name in taken_.
    words_.erase(found);
    taken_.push_back(name);
    return true;
}

std::optional<std::string_view> CommandLine::option(std::string_view name,
                                                    std::string_view valueName) {
    known_.push_back(name);
    const auto found = find(name);
    if (found == words_.end()) {
        return std::nullopt;
    }
    taken_.push_back(name);
    const auto missing = [&] {
        // The first value fault is the one reported; a later one must not replace it.
        if (!valueFault_) {
            valueFault_ = {ArgumentFault::Kind::missingValue, name, valueName, {}, {}};
        }
        return std::nullopt;
    };
    // A long name is followed by '=', which is skipped too: the value of "--file=a.def" starts at
    // 6 + 1 = 7, that of "-A2" at 2. "--file=" leaves nothing and counts as a missing value.
    if (found->text != name) {
        // "--file=a.def", "-A2": the value in the same word.
        const std::string_view attached =
            found->text.substr(name.size() + (isLongOption(name) ? 1 : 0));
        words_.erase(found);
        if (attached.empty()) {
            return missing();
        }
        return attached;
    }
    // The word behind "--" is an operand, never the value of an option before it.
    if (found + 1 == words_.end() || found[1].operandOnly) {
        words_.erase(found);
        return missing();
    }
    // Read before the erase, which invalidates found; the view points at the caller's characters
    // and stays valid.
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
    // The predicate runs once for each word, so it can collect the operands while erase_if removes
    // them. Options stay behind for fault().
    std::erase_if(words_, [&](const Word& word) {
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
    if (valueFault_) {
        return valueFault_;
    }
    if (words_.empty()) {
        return {};
    }
    const Word& first = words_.front();
    if (isOperand(first)) {
        return {Kind::extraOperand, first.text, {}, {}, {}};
    }
    const std::string_view name = optionNameOf(first.text);
    if (std::ranges::find(taken_, name) != taken_.end()) {
        return {Kind::repeatedOption, first.text, {}, {}, {}};
    }
    ArgumentFault unknown{Kind::unknownOption, first.text, {}, {}, {}};
    // The name is compared without its value: "--fil=x" is looked up as "--fil" and suggests
    // "--file" if that was asked for. known_ grows with each flag() and option() call, so fault()
    // has to come after them all.
    unknown.closest = closestWord(name, known_).value_or("");
    for (std::string_view option : known_) {
        unknown.knownOptions += (unknown.knownOptions.empty() ? "" : ", ") + std::string(option);
    }
    return unknown;
}

std::string faultText(const ArgumentFault& fault, std::string_view extra) {
    const std::string word = quotedText(fault.word);
    switch (fault.kind) {
        case ArgumentFault::Kind::none:
            break;
        case ArgumentFault::Kind::missingValue:
            return "nach " + word + " fehlt der Wert (" + std::string(fault.word) + " " +
                   std::string(fault.expected) + ")";
        case ArgumentFault::Kind::valueNotTaken:
            return std::string(fault.expected) + " nimmt keinen Wert: " + word;
        case ArgumentFault::Kind::repeatedOption:
            return word + " steht mehr als einmal da";
        case ArgumentFault::Kind::unknownOption:
            if (!fault.closest.empty()) {
                return "unbekannte Option " + word + " - meinten Sie " +
                       std::string(fault.closest) + "?";
            }
            return "unbekannte Option " + word +
                   (fault.knownOptions.empty() ? " (keine Optionen außer --help)"
                                               : " (bekannt: " + fault.knownOptions + ")");
        case ArgumentFault::Kind::extraOperand:
            return std::string(extra) + " " + word;
    }
    // Reached for Kind::none, which has no message.
    return "";
}

}  // namespace quolivar
