#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/local_text.h"
#include "system/system_error_text.h"
#include "text/cp437.h"

namespace quolivar {

int finishStandardOutput(std::string_view program, int status) {
    // A write that failed earlier in the run left its errno behind, unless a later failure
    // replaced it.
    int error = errno;
    bool failed = std::ferror(stdout) != 0;
    if (std::fflush(stdout) != 0) {
        failed = true;
        error = errno;
    }
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (!failed) {
        return status;
    }
    const std::string reason = error != 0 ? utf8FromCp437(systemErrorText(error, Access::write))
                                          : std::string("Schreibfehler");
    const std::string message =
        localText(std::string(program) + ": Ausgabe fehlgeschlagen: " + reason + "\n");
    std::fputs(message.c_str(), stderr);
    return 1;
}

}  // namespace quolivar
