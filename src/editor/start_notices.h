// What the first form tells of its file, one message a key on the message row: the file when
// one was given on the command line, what became of it at the load, that a save replaces it
// under one of its names only, a left-over FILE.save that is newer than the file, and the old
// bytes that a save cut short left.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/message.h"
#include "record/definitions_file.h"

namespace quolivar {

// A copy beside FILE: the unsaved edits that a hang-up left (FILE.save), or the old bytes of a
// save cut short (FILE.vorher). Its path as it stands beside FILE as given, and the commands to
// compare it with FILE and to take it in FILE's place, the names in them quoted for a shell
// where they need it. cp writes into FILE itself, which so keeps its owner, its access and its
// other names.
struct LeftOverCopy {
    std::filesystem::path path;
    std::string compare;   // quolivar-def diff FILE COPY
    std::string takeBack;  // cp COPY FILE
};

// Of FILE.save and FILE.save.1 to FILE.save.99, as the emergency save names them, the newest
// that is newer than the file (any, when there is no file); none when there is none.
std::optional<LeftOverCopy> newerLeftOverSave(const std::filesystem::path& file);

// named: the user named the file on the command line; save: newerLeftOverSave's.
std::deque<Message> startNotices(const std::filesystem::path& file, bool named,
                                 const LoadResult& load, const std::optional<LeftOverCopy>& save);

}  // namespace quolivar
