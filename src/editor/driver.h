// The editor's main body: load, then screen cycles of form and save question, then the
// shutdown. The console has started; the self-test has passed.
#pragma once

#include <filesystem>

#include "screen/console.h"

namespace quolivar {

// Returns the exit status (0 after the save question was answered with J or Esc).
int runEditor(Console& console, const std::filesystem::path& file);

}  // namespace quolivar
