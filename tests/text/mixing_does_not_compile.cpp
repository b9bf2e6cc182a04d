// Code page 437 and UTF-8 do not mix: each numbered case hands a plain string where code page
// 437 text is wanted (or the other way round) and must not compile; case 0 does each the right
// way and must. Compiled alone by check_mixing.cmake, never linked.
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "record/definitions_record.h"
#include "termcompiler/term_compiler.h"
#include "text/cp437.h"

namespace quolivar {

void mix(DefinitionsRecord& record, TextScreen& screen, CompiledCode& code) {
    [[maybe_unused]] const std::string utf8 = "Für f6";
#if MIXING == 0
    setTerm(record, 6, "Für f6"_cp437);
    writeText(screen, 0, "Für f6"_cp437, 7);
    compileTerm(" X"_cp437, code);
    [[maybe_unused]] const std::string shown = utf8FromCp437(term(record, 6));
#elif MIXING == 1
    setTerm(record, 6, utf8);
#elif MIXING == 2
    writeText(screen, 0, std::string_view(utf8), 7);
#elif MIXING == 3
    compileTerm(" X", code);
#elif MIXING == 4
    [[maybe_unused]] const std::string shown = term(record, 6);
#elif MIXING == 5
    [[maybe_unused]] const bool same = term(record, 6) == utf8;
#elif MIXING == 6
    [[maybe_unused]] const Cp437Text joined = "Für "_cp437 + utf8;
#endif
}

}  // namespace quolivar
