// Names as the compiler looks them up: packed into one integer, found in the token table with
// one probe. Internal to this folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "termcompiler/opcodes.h"

namespace quolivar::token_lookup {

// A name of up to six characters packed into one integer, the first character highest, so
// that looking a name up compares integers. Name characters are never 0, so names of
// different lengths never share a key; the empty name is 0.
constexpr std::uint64_t nameKey(std::string_view name) {
    std::uint64_t key = 0;
    for (char c : name) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

// A hash table without collisions, so that a lookup is one probe: a key's slot is the top
// bits of its product with a multiplier found for the keys.
constexpr std::size_t slotOf(std::uint64_t key, std::uint64_t multiplier, int slotBits) {
    return static_cast<std::size_t>((key * multiplier) >> (64 - slotBits));
}

// The first multiplier that gives each key a slot of its own, tried in the order of a linear
// congruential generator so that the top bits vary.
template <std::size_t count>
constexpr std::uint64_t collisionFreeMultiplier(const std::array<std::uint64_t, count>& keys,
                                                int slotBits) {
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u;;
         multiplier = (multiplier * 6364136223846793005u + 1442695040888963407u) | 1) {
        std::array<bool, 256> taken{};
        bool collides = false;
        for (std::uint64_t key : keys) {
            const std::size_t slot = slotOf(key, multiplier, slotBits);
            collides = collides || taken[slot];
            taken[slot] = true;
        }
        if (!collides) {
            return multiplier;
        }
    }
}

// The named tokens, by their names.
struct TokenSlot {
    std::uint64_t key = 0;  // 0: empty
    std::uint8_t token = 0;
};
inline constexpr int kTokenSlotBits = 7;

inline constexpr std::uint64_t kTokenMultiplier = [] {
    std::array<std::uint64_t, kLastNamedToken - kFirstNamedToken + 1> keys{};
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        keys[token - kFirstNamedToken] = nameKey(kTokenTexts[token]);
    }
    return collisionFreeMultiplier(keys, kTokenSlotBits);
}();

inline constexpr auto kTokenSlots = [] {
    std::array<TokenSlot, std::size_t{1} << kTokenSlotBits> slots{};
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        const std::uint64_t key = nameKey(kTokenTexts[token]);
        slots[slotOf(key, kTokenMultiplier, kTokenSlotBits)] = {key, token};
    }
    return slots;
}();

// The token table index of the name, 0 when it has none.
inline std::uint8_t findToken(std::uint64_t name) {
    const TokenSlot& slot = kTokenSlots[slotOf(name, kTokenMultiplier, kTokenSlotBits)];
    return slot.key == name ? slot.token : 0;
}

inline bool isParameter(std::uint8_t token) {
    return token >= opcode::kParameterA && token < opcode::kParameterA + 4;
}

}  // namespace quolivar::token_lookup
