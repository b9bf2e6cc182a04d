// Code page 437 text as a type of its own: the screen's and the record's characters, one byte
// each. A plain std::string or std::string_view holds UTF-8, and the two do not mix: only text/
// makes a code page 437 text of bytes, from the "Für"_cp437 literal (cp437.h), from UTF-8 with a
// refusal for what the code page lacks (cp437.h), from ASCII, or from bytes that are code page
// 437 where they lie (cp437FromBytes: the record's term). Once made, a text is edited like a
// string, byte by byte.
#pragma once

#include <algorithm>
#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quolivar {

namespace cp437_detail {

// A string literal as a template argument.
template <std::size_t Size>
struct Utf8Literal {
    char units[Size]{};
    consteval Utf8Literal(const char (&text)[Size]) {  // NOLINT: implicit by design
        for (std::size_t i = 0; i < Size; ++i) {
            units[i] = text[i];
        }
    }
    constexpr std::string_view view() const { return {units, Size - 1}; }
};

}  // namespace cp437_detail

class Cp437View;
class Cp437Text;
Cp437View cp437FromBytes(std::span<const std::uint8_t> bytes);
template <typename MakeAscii>
Cp437Text cp437FromAscii(MakeAscii make);

// Code page 437 bytes that another object holds, as std::string_view holds chars.
class Cp437View {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    constexpr Cp437View() = default;

    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr bool empty() const { return bytes_.empty(); }
    constexpr char operator[](std::size_t at) const { return bytes_[at]; }
    constexpr char front() const { return bytes_.front(); }
    constexpr char back() const { return bytes_.back(); }
    constexpr auto begin() const { return bytes_.begin(); }
    constexpr auto end() const { return bytes_.end(); }

    constexpr Cp437View substr(std::size_t position, std::size_t count = npos) const {
        return Cp437View(bytes_.substr(position, count));
    }
    constexpr std::size_t find(char byte, std::size_t from = 0) const {
        return bytes_.find(byte, from);
    }
    constexpr std::size_t find(Cp437View text, std::size_t from = 0) const {
        return bytes_.find(text.bytes_, from);
    }
    constexpr std::size_t rfind(Cp437View text, std::size_t from = npos) const {
        return bytes_.rfind(text.bytes_, from);
    }
    constexpr std::size_t find_first_not_of(char byte) const {
        return bytes_.find_first_not_of(byte);
    }
    constexpr std::size_t find_last_not_of(char byte) const {
        return bytes_.find_last_not_of(byte);
    }
    constexpr bool starts_with(Cp437View text) const { return bytes_.starts_with(text.bytes_); }
    constexpr bool ends_with(Cp437View text) const { return bytes_.ends_with(text.bytes_); }

    // The bytes themselves, for what reads them as bytes: a file, the term compiler, a test's
    // fixture; never to be taken for UTF-8.
    constexpr std::string_view bytes() const { return bytes_; }

  private:
    friend class Cp437Text;
    // "Für f"_cp437, made at compile time (cp437.h).
    template <cp437_detail::Utf8Literal Text>
    friend consteval Cp437View operator""_cp437();
    friend Cp437View cp437FromBytes(std::span<const std::uint8_t> bytes);

    constexpr explicit Cp437View(std::string_view bytes) : bytes_(bytes) {}

    std::string_view bytes_;
};

constexpr bool operator==(Cp437View left, Cp437View right) {
    return left.bytes() == right.bytes();
}
constexpr std::strong_ordering operator<=>(Cp437View left, Cp437View right) {
    return left.bytes() <=> right.bytes();
}

// Code page 437 bytes of its own, as std::string holds chars.
class Cp437Text {
  public:
    static constexpr std::size_t npos = std::string::npos;

    Cp437Text() = default;
    explicit Cp437Text(Cp437View text) : bytes_(text.bytes()) {}
    Cp437Text(std::size_t count, char byte) : bytes_(count, byte) {}

    operator Cp437View() const { return Cp437View(bytes_); }  // NOLINT: as string to view

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    char operator[](std::size_t at) const { return bytes_[at]; }
    char& operator[](std::size_t at) { return bytes_[at]; }
    char front() const { return bytes_.front(); }
    char back() const { return bytes_.back(); }
    char& back() { return bytes_.back(); }
    auto begin() const { return bytes_.begin(); }
    auto end() const { return bytes_.end(); }
    auto begin() { return bytes_.begin(); }
    auto end() { return bytes_.end(); }

    Cp437Text substr(std::size_t position, std::size_t count = npos) const {
        return Cp437Text(Cp437View(std::string_view(bytes_).substr(position, count)));
    }
    std::size_t find(char byte, std::size_t from = 0) const { return bytes_.find(byte, from); }
    std::size_t find(Cp437View text, std::size_t from = 0) const {
        return bytes_.find(text.bytes(), from);
    }
    bool starts_with(Cp437View text) const { return bytes().starts_with(text.bytes()); }
    bool ends_with(Cp437View text) const { return bytes().ends_with(text.bytes()); }

    void push_back(char byte) { bytes_.push_back(byte); }
    Cp437Text& append(Cp437View text) {
        bytes_.append(text.bytes());
        return *this;
    }
    Cp437Text& operator+=(Cp437View text) { return append(text); }
    Cp437Text& operator+=(char byte) {
        bytes_ += byte;
        return *this;
    }
    void insert(std::size_t position, Cp437View text) { bytes_.insert(position, text.bytes()); }
    void erase(std::size_t position, std::size_t count = npos) { bytes_.erase(position, count); }
    void resize(std::size_t count, char byte) { bytes_.resize(count, byte); }
    void clear() { bytes_.clear(); }

    // As Cp437View::bytes.
    std::string_view bytes() const { return bytes_; }

  private:
    template <typename MakeAscii>
    friend Cp437Text cp437FromAscii(MakeAscii make);

    // The text's bytes are what make gives, in place.
    struct Made {};
    template <typename Make>
    Cp437Text(Made, Make& make) : bytes_(make()) {}

    std::string bytes_;
};

inline Cp437Text operator+(Cp437View left, Cp437View right) {
    Cp437Text joined(left);
    joined.append(right);
    return joined;
}
inline Cp437Text operator+(Cp437Text&& left, Cp437View right) {
    left.append(right);
    return std::move(left);
}

// Bytes that are code page 437 where they lie, such as a term in the record.
inline Cp437View cp437FromBytes(std::span<const std::uint8_t> bytes) {
    // A char may read any object's bytes.
    return Cp437View(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A text of ASCII characters only, the same bytes in UTF-8 and in code page 437, such as the
// digits of a number: the std::string that make gives, which becomes the text's own without a
// copy or a move (the form's numbers are made so at every key).
template <typename MakeAscii>
Cp437Text cp437FromAscii(MakeAscii make) {
    Cp437Text text(Cp437Text::Made{}, make);
    assert(std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 128; }));
    return text;
}
// The decimal digits of a number, a minus sign before them.
Cp437Text cp437Decimal(long long value);

// Each byte as its glyph in UTF-8, as tests show a text that differs.
std::ostream& operator<<(std::ostream& out, Cp437View text);

}  // namespace quolivar
