// The help page that F1 shows over the form: the keys, what starts an input, the term
// language with its grouping, the capacities, the file and the exit statuses.
#pragma once

#include "console/page.h"

namespace quolivar {

Page helpPage();

}  // namespace quolivar
