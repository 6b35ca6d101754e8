// Files replaced as one outcome: every one of them or none, whichever write fails, and even when
// the process is killed between two renames: a journal beside them lets the next run finish or
// undo what the killed one left.
#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace platform {

// One file of a set: the file to replace, its new bytes, and what it held before, which goes back
// when the set is not replaced.
struct FileReplacement {
    std::u16string path;
    std::string bytes;
    FlushToDisk flush = FlushToDisk::Yes;
    bool existed = false;              // there was a file before
    std::optional<std::string> before; // its bytes; none where there was none, or it was unread
};

struct ReplaceResult {
    bool replaced = false; // every file is in place
    size_t failed = 0;     // else the file that could not be written (the set's size: the journal)
    std::u16string reason; // and the system's reason
    bool putBack = true;   // the files replaced before it hold again what they held before
    size_t notPutBack = 0; // else one that does not
    std::u16string putBackReason;
};

// Replaces the files in their order. The last one decides: the set counts as replaced once it is
// in place, so it is the one whose new bytes a reader takes as the outcome. All new files are
// written in full before the first rename; the renames follow one right after the other. When one
// fails, the files renamed before it get their old bytes back. While the renames run, the journal
// file at `journal` holds what a next run needs to do the same after a kill (RecoverReplacement).
ReplaceResult ReplaceFilesAsOne(std::span<const FileReplacement> files,
                                const std::u16string& journal) noexcept;

// What RecoverReplacement found.
enum class Recovery {
    NoJournal, // nothing was left unfinished
    Finished,  // the deciding file had been put in place: the set stands as replaced
    Undone,    // it had not: the files replaced before it hold their old bytes again (where
               // nothing else has replaced them since), and the new files are gone
    Unreadable // a journal that tells nothing was removed
};

// Finishes or undoes a ReplaceFilesAsOne that a killed process left at `journal`, and removes the
// journal. Call it before anything else reads the files, and before leftovers of killed writers
// are cleared away: whether the deciding file's new copy is still waiting tells what happened.
Recovery RecoverReplacement(const std::u16string& journal) noexcept;

} // namespace platform
