#include "text/locale_encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace quolivar {
namespace {

TEST(LocaleEncoding, TheCodesetALocalesNameAsksFor) {
    struct Case {
        std::string_view name;
        GlyphEncoding glyphs;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", GlyphEncoding::utf8},
        {"en_US.utf8", GlyphEncoding::utf8},
        {"de_DE.UTF-8@euro", GlyphEncoding::utf8},
        {"C.UTF-8", GlyphEncoding::utf8},
        {"de_DE.ISO-8859-1", GlyphEncoding::latin1},
        {"de_DE.iso88591", GlyphEncoding::latin1},
        {"de_DE.ISO-8859-15", GlyphEncoding::ascii},
        {"UTF-8", GlyphEncoding::utf8},  // the codeset alone
        {"utf8@euro", GlyphEncoding::utf8},
        {"ISO-8859-1", GlyphEncoding::latin1},
        {"de_DE", GlyphEncoding::ascii},
        {"C", GlyphEncoding::ascii},
        {"", GlyphEncoding::ascii},
        {".", GlyphEncoding::ascii},
        {"x.@", GlyphEncoding::ascii},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphEncodingOfLocaleName(c.name), c.glyphs) << c.name;
    }
}

// The variable that chooses (LC_ALL, then LC_CTYPE, then LANG, an empty one skipped), a name
// with its codeset taken at its word whether or not the system has it, and the C locale left
// set, as the programs' texts expect.
TEST(LocaleEncoding, TheEnvironmentsChoice) {
    struct Case {
        const char* all;
        const char* type;
        const char* lang;
        GlyphEncoding glyphs;
    };
    const Case cases[] = {
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", GlyphEncoding::ascii},
        {"", "POSIX", "de_DE.UTF-8", GlyphEncoding::ascii},
        {nullptr, "", "C.UTF-8", GlyphEncoding::utf8},
        {nullptr, nullptr, "xx_YY.ISO-8859-1", GlyphEncoding::latin1},
        {"xx_YY.UTF-8", "C", "C", GlyphEncoding::utf8},
        {nullptr, nullptr, nullptr, GlyphEncoding::ascii},
    };
    const auto set = [](const char* variable, const char* value) {
        if (value == nullptr) {
            unsetenv(variable);
        } else {
            setenv(variable, value, 1);
        }
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.all);
        set("LC_CTYPE", c.type);
        set("LANG", c.lang);
        EXPECT_EQ(localeGlyphEncoding(), c.glyphs)
            << (c.all ? c.all : "-") << " " << (c.type ? c.type : "-") << " "
            << (c.lang ? c.lang : "-");
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    }
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

// The programs' messages where the terminal's character set lacks a German letter: spelt out
// as it is written without it, never as a look-alike ("MaBstab") or a byte of UTF-8.
TEST(LocaleEncoding, MessagesSpellOutWhatTheCharacterSetLacks) {
    struct Case {
        std::string utf8;
        GlyphEncoding encoding;
        std::string shown;
    };
    const Case cases[] = {
        {"Maßstab außerhalb, Schlüssel", GlyphEncoding::ascii, "Massstab ausserhalb, Schluessel"},
        {"Ä Ö Ü ä ö ü", GlyphEncoding::ascii, "Ae Oe Ue ae oe ue"},
        {"\"abc…\"", GlyphEncoding::ascii, "\"abc...\""},
        {"π ≤ ░", GlyphEncoding::ascii, "? ? ?"},
        {"Maßstab für ü", GlyphEncoding::latin1, "Ma\xdfstab f\xfcr \xfc"},
        {"… ≤", GlyphEncoding::latin1, "... ?"},
        {"Maßstab …", GlyphEncoding::utf8, "Maßstab …"},
        {"\xff\xc3", GlyphEncoding::ascii, "??"},  // no UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textInEncoding(c.utf8, c.encoding), c.shown) << c.utf8;
    }
}

}  // namespace
}  // namespace quolivar
