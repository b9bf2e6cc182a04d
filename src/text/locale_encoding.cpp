#include "text/locale_encoding.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iterator>

#include "text/utf8.h"

namespace quolivar {

namespace {

// German letters as written where a character set lacks them.
struct Spelling {
    char32_t character;
    std::string_view spelt;
};
constexpr Spelling kSpellings[] = {
    {U'ä', "ae"}, {U'ö', "oe"}, {U'ü', "ue"}, {U'Ä', "Ae"},
    {U'Ö', "Oe"}, {U'Ü', "Ue"}, {U'ß', "ss"}, {U'…', "..."},
};
constexpr char32_t kLastLatin1 = 0xFF;

}  // namespace

GlyphEncoding glyphEncodingOfCodeset(std::string_view codeset) {
    if (codeset == "UTF-8") {
        return GlyphEncoding::utf8;
    }
    if (codeset == "ISO-8859-1") {
        return GlyphEncoding::latin1;
    }
    return GlyphEncoding::ascii;
}

GlyphEncoding glyphEncodingOfLocaleName(std::string_view name) {
    // language_territory.codeset@modifier, or the codeset alone (macOS's LC_CTYPE=UTF-8).
    const std::size_t dot = name.find('.');
    const std::size_t from = dot == std::string_view::npos ? 0 : dot + 1;
    const std::string_view codeset = name.substr(from, name.find('@', from) - from);
    std::string normal;  // glibc's form: letters in lower case and digits, nothing else
    for (char c : codeset) {
        if (c >= 'A' && c <= 'Z') {
            normal += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            normal += c;
        }
    }
    return normal == "utf8"       ? GlyphEncoding::utf8
           : normal == "iso88591" ? GlyphEncoding::latin1
                                  : GlyphEncoding::ascii;
}

// Glyphs in the character set of the user's locale: a terminal set up for another takes the
// bytes of UTF-8 for other characters, on an 8-bit one 0x80 to 0x9F are controls.
// A name that says its codeset ("de_DE.UTF-8") is taken at its word, without loading the
// locale: that costs more than the rest of the start's reading of the terminal. So is a locale
// the system lacks (often so in containers), which falls back to C, but whose name still says
// what the user's terminal takes.
GlyphEncoding localeGlyphEncoding() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            break;
        }
    }
    if (name == nullptr || *name == '\0' || std::string_view(name) == "C" ||
        std::string_view(name) == "POSIX") {
        return GlyphEncoding::ascii;
    }
    if (std::string_view(name).find('.') != std::string_view::npos ||
        std::setlocale(LC_CTYPE, "") == nullptr) {
        return glyphEncodingOfLocaleName(name);
    }
    const GlyphEncoding encoding = glyphEncodingOfCodeset(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, "C");
    return encoding;
}

std::string textInEncoding(std::string_view utf8, GlyphEncoding encoding) {
    if (encoding == GlyphEncoding::utf8) {
        return std::string(utf8);
    }
    std::string text;
    while (!utf8.empty()) {
        const Utf8Step step = stepUtf8(utf8);
        const char32_t character = step.status == Utf8Status::character ? step.character : U'?';
        utf8.remove_prefix(step.length);
        if (character < 0x80 ||
            (encoding == GlyphEncoding::latin1 && character >= 0xA0 && character <= kLastLatin1)) {
            text.push_back(static_cast<char>(character));
            continue;
        }
        const auto* spelling = std::ranges::find(kSpellings, character, &Spelling::character);
        text += spelling != std::end(kSpellings) ? spelling->spelt : "?";
    }
    return text;
}

}  // namespace quolivar
