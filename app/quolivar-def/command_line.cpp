#include "command_line.h"

#include <algorithm>

namespace quolivar::def {

namespace {

// "-" alone names standard input; every other word that starts with "-" is an option.
bool isOperand(std::string_view word) {
    return word == "-" || !word.starts_with("-");
}

}  // namespace

bool CommandLine::flag(std::string_view name) {
    const auto found = std::ranges::find(words_, name);
    if (found == words_.end()) {
        return false;
    }
    words_.erase(found);
    return true;
}

std::optional<std::string_view> CommandLine::option(std::string_view name) {
    const auto found = std::ranges::find(words_, name);
    if (found == words_.end()) {
        return std::nullopt;
    }
    if (found + 1 == words_.end()) {
        faulty_ = true;
        words_.erase(found);
        return std::nullopt;
    }
    const std::string_view value = found[1];
    words_.erase(found, found + 2);
    return value;
}

std::optional<std::string_view> CommandLine::optionalOperand() {
    const auto found = std::ranges::find_if(words_, isOperand);
    if (found == words_.end()) {
        return std::nullopt;
    }
    const std::string_view operand = *found;
    words_.erase(found);
    return operand;
}

std::vector<std::string_view> CommandLine::operands() {
    std::vector<std::string_view> taken;
    std::erase_if(words_, [&](std::string_view word) {
        if (!isOperand(word)) {
            return false;
        }
        taken.push_back(word);
        return true;
    });
    return taken;
}

}  // namespace quolivar::def
