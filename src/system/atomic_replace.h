// Saving a file's whole contents so that no change is lost on the way and the file stays whose
// it was.
//
// Where the new file can have all that the old one has (its owner, group, attributes and ACL),
// it is written beside the old one, flushed and renamed over it: a reader sees either the old
// file or all of the new one, never a part. Where it cannot (the saver is not the owner, or not
// a member of the group), or the folder refuses the rename (its sticky bit), the save writes
// into the file itself: the old bytes first go to FILE.vorher (file_names.h) and are flushed,
// then the file is rewritten and flushed, then the copy goes; owner, group, inode, hard links
// and ACL all stay. A save cut short there leaves the copy, and a failed rewrite puts the old
// bytes back.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "system/result.h"

namespace quolivar {

enum class SaveRoute {
    renamed,  // a new file took the old one's name
    inPlace,  // the file itself was rewritten
};

// Follows a symbolic link to its final target; writes only into a regular file or creates a
// missing one; leaves a file the user may not write or read alone, and leaves nothing stray
// behind. The termination signals are held until the save is done or undone; past the
// file-size limit the save fails with EFBIG. A folder that takes no new file is the reason
// (kRefusedFolderNotWritable), as is its sticky bit where no route can save.
Result<SaveRoute> replaceFileContents(const std::filesystem::path& file,
                                      std::span<const std::uint8_t> bytes);

// The route a save of a file of this status takes, as far as the saver's own ids tell: for a
// notice before the save (the rename gives the other hard links none of the new bytes).
SaveRoute expectedSaveRoute(const struct stat& status);

// For a handler of a signal that ends the program (a crash, an abort), async-signal-safe:
// the temporary file of a save in progress goes, and so does its copy of the old bytes,
// unless the file itself is half rewritten: then the copy is what holds them.
void settleSaveFromHandler();

}  // namespace quolivar
