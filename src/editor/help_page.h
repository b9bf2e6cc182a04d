// The help page that F1 shows over the form: the file being edited, the keys, what starts an
// input, the term language with its grouping, the capacities, saving and the way back after a
// hang-up, the exit statuses.
#pragma once

#include <filesystem>
#include <optional>

#include "console/page.h"
#include "editor/start_notices.h"

namespace quolivar {

// file: as given; leftOverSave: a hang-up's copy newer than it, whose commands take the rows
// of the general way back and of the exit statuses.
Page helpPage(const std::filesystem::path& file, const std::optional<LeftOverCopy>& leftOverSave);

}  // namespace quolivar
