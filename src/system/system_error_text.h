// German words for why a system call failed, shared by every message that names a cause.
#pragma once

#include <optional>

#include "text/cp437.h"

namespace quolivar {

// Refusals of this program's own: an existing file that is not a regular one is neither read
// nor replaced (a directory gives EISDIR), nor one that cannot be read, since its access could
// not be carried over. They are numbered above every errno value (the kernel's stay below
// 4096), so that one int carries either.
inline constexpr int kRefusedFifo = 4096;
inline constexpr int kRefusedSocket = 4097;
inline constexpr int kRefusedDevice = 4098;
inline constexpr int kRefusedOtherKind = 4099;
inline constexpr int kRefusedUnreadable = 4100;
// A save that cannot go on: another writer held the file's lock for longer than the wait; the
// folder takes no new file (the copy or the new file a save makes beside the file); its sticky
// bit refuses the rename and the file cannot be written in place either; a copy of old bytes
// that an earlier save left (FILE.vorher) is in the way; the file was replaced while written.
inline constexpr int kRefusedLocked = 4101;
inline constexpr int kRefusedFolderNotWritable = 4102;
inline constexpr int kRefusedStickyFolder = 4103;
inline constexpr int kRefusedOldBytesKept = 4104;
inline constexpr int kRefusedReplacedMeanwhile = 4105;

// What the failed call was doing: a refused permission or a missing name reads differently
// when reading a file and when writing one.
enum class Access { any, read, write };

// A short German reason for an errno value or a refusal above, in code page 437 and at most
// 34 characters (the width of the editor's failed-save report). Never empty.
Cp437Text systemErrorText(int error, Access access = Access::any);

// The same words where the program has them for the error, as static text; none for an errno
// value without words of its own (systemErrorText then says "Systemfehler" and its number).
// Allocates nothing, so a signal handler may call it.
std::optional<Cp437View> knownSystemErrorText(int error, Access access = Access::any);

}  // namespace quolivar
