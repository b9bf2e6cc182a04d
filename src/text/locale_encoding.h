// The character set of the user's locale, for what the programs send to the terminal: the
// form's glyphs, and the messages and help texts on standard error and output.
#pragma once

#include <string>
#include <string_view>

namespace quolivar {

enum class GlyphEncoding { utf8, latin1, ascii };

// The encoding for a locale's codeset, as nl_langinfo(CODESET) names it.
GlyphEncoding glyphEncodingOfCodeset(std::string_view codeset);
// The encoding a locale's name asks for ("de_DE.UTF-8@euro", "en_US.utf8", or the codeset
// alone, "UTF-8"), for a locale the system does not have: its codeset as glibc normalises it,
// ASCII where it names none.
GlyphEncoding glyphEncodingOfLocaleName(std::string_view name);
// The encoding of the locale the environment chooses (LC_ALL, LC_CTYPE, LANG): by its name
// where that names a codeset, else its character type read and the C locale set again
// afterwards: nothing else of the programs depends on a locale.
GlyphEncoding localeGlyphEncoding();

// A UTF-8 text of the programs' own (a message, a help text) in that encoding: as it is in
// UTF-8; in Latin-1 each character it has as its byte; otherwise, and for what Latin-1 lacks,
// German letters as they are written without them ("ä" as "ae", "ß" as "ss"), "…" as "...",
// and any other character beyond ASCII as "?".
std::string textInEncoding(std::string_view utf8, GlyphEncoding encoding);

}  // namespace quolivar
