#include "common/suggestion.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quolivar {

namespace {

// Letters of a word: up to the first no edit is allowed, one up to the second, two beyond.
constexpr std::size_t kShortestWordToEdit = 2;
constexpr std::size_t kLongestShortWord = 4;
// A longer word is no slip for a known one; this also bounds the distance table.
constexpr std::size_t kLongestComparedWord = 64;

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameButCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::ranges::equal(a, b, [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

// Insertions, deletions, replacements and swaps of neighbours that turn a into b, letters
// compared without case (the optimal string alignment distance).
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> rows((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return rows[i * columns + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = lowerCase(a[i - 1]) == lowerCase(b[j - 1]);
            std::size_t best =
                std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lowerCase(a[i - 1]) == lowerCase(b[j - 2]) &&
                lowerCase(a[i - 2]) == lowerCase(b[j - 1])) {
                best = std::min(best, at(i - 2, j - 2) + 1);
            }
            at(i, j) = best;
        }
    }
    return at(a.size(), b.size());
}

// The only known word that satisfies isMatch; none for none or several.
template <typename IsMatch>
std::optional<std::string_view> onlyMatch(std::span<const std::string_view> known,
                                          IsMatch isMatch) {
    std::optional<std::string_view> found;
    for (std::string_view candidate : known) {
        if (isMatch(candidate)) {
            if (found) {
                return std::nullopt;
            }
            found = candidate;
        }
    }
    return found;
}

}  // namespace

std::optional<std::string_view> closestWord(std::string_view word,
                                            std::span<const std::string_view> known) {
    if (word.empty() || word.size() > kLongestComparedWord) {
        return std::nullopt;
    }
    if (const auto found = onlyMatch(known, [&](auto k) { return sameButCase(word, k); })) {
        return found;
    }
    // A word cut short, such as "--fi"; "-" or "--" alone begins too many to mean one.
    if (word.find_first_not_of('-') != std::string_view::npos) {
        if (const auto found = onlyMatch(known, [&](auto k) {
                return k.size() > word.size() && sameButCase(word, k.substr(0, word.size()));
            })) {
            return found;
        }
    }
    // The dashes of an option do not count: "-x" is no slip of "-h".
    const std::size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    const std::size_t allowed = letters <= kShortestWordToEdit ? 0
                                : letters <= kLongestShortWord ? 1
                                                               : 2;
    std::size_t nearest = allowed + 1;
    std::optional<std::string_view> closest;
    for (std::string_view candidate : known) {
        if (candidate.size() > kLongestComparedWord) {
            continue;
        }
        const std::size_t distance = editDistance(word, candidate);
        if (distance < nearest) {
            nearest = distance;
            closest = candidate;
        } else if (distance == nearest) {
            closest.reset();  // two as close: neither is the one meant
        }
    }
    return closest;
}

std::string suggestionText(std::string_view word, std::span<const std::string_view> known) {
    const std::optional<std::string_view> closest = closestWord(word, known);
    return closest ? " - meinten Sie " + std::string(*closest) + "?" : std::string();
}

}  // namespace quolivar
