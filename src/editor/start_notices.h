// What the first form tells of its file, one message a key on the message row: what became
// of the file at the load, that a save replaces it under one of its names only, a left-over
// FILE.save that is newer than the file, and the old bytes that a save cut short left.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>

#include "editor/message.h"
#include "record/definitions_file.h"

namespace quolivar {

// Of FILE.save and FILE.save.1 to FILE.save.99, as the emergency save names them, the newest
// that is newer than the file (any, when there is no file); none when there is none.
std::optional<std::filesystem::path> newerLeftOverSave(const std::filesystem::path& file);

std::deque<Message> startNotices(const std::filesystem::path& file, const LoadResult& load);

}  // namespace quolivar
