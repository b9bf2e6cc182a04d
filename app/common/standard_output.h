// The end of a program's run: what it wrote to standard output must have arrived, or the run
// fails with a German message, so that a full disk or a closed pipe is never reported as
// success.
#pragma once

#include <string_view>

namespace quolivar {

// Flushes and closes standard output. Returns status when everything was written; else writes
// "PROGRAM: Ausgabe fehlgeschlagen: REASON" to standard error and returns 1.
int finishStandardOutput(std::string_view program, int status);

}  // namespace quolivar
