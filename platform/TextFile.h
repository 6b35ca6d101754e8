// Text files at the edge of the tool: whole files decoded into UTF-16 lines, and lines encoded
// into whole files with CR LF, written so that a reader never finds a half-written file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a file's bytes were decoded: its byte-order mark, or none (the ANSI code page, or UTF-8
// recognised by its bytes where the reader allows it).
enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE, Utf8 };

// How a file without a byte-order mark is read: in the ANSI code page; or as UTF-8 when its bytes
// are strict UTF-8 and hold a character beyond ASCII (a file a person saved with a modern editor),
// and in the ANSI code page otherwise.
enum class Unmarked { Ansi, Utf8WhenValid };

// The ANSI code page: the system's on Windows (CP_ACP), code page 932 elsewhere (iconv "CP932").
// Bytes that do not decode and characters that cannot be encoded become a replacement
// character; these never fail.
std::u16string AnsiToUtf16(std::string_view bytes);
// The ANSI code page's converters can be used. False, with the system's reason as LastFileError,
// where they cannot be opened (a system without glibc's CP932 module): every Japanese character
// would then be lost on the way in and out.
bool AnsiCodePageReady() noexcept;
std::string Utf16ToAnsi(std::u16string_view text);
// UTF-8 without any mark; invalid sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

// Strict UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF, no sequence cut off.
bool IsStrictUtf8(std::string_view bytes) noexcept;

// Decodes a whole file's bytes by its mark (EF BB BF, FF FE, FE FF; the mark is dropped) or,
// without one, as `unmarked` says. An odd byte count after a UTF-16 mark decodes the last byte
// as U+FFFD.
std::u16string DecodeText(std::string_view bytes, TextEncoding& encoding,
                          Unmarked unmarked = Unmarked::Ansi);
// The line of `text` that begins at `pos` (< the text's length), without its end, and where the
// next line begins: CR LF, LF and a lone CR end a line; a last line without an end counts.
struct TextLine {
    std::u16string_view line;
    size_t next;
};
TextLine LineAt(std::u16string_view text, size_t pos) noexcept;
// Every line of the text by LineAt; "" has no lines.
void SplitLines(std::u16string_view text, std::vector<std::u16string>& lines);
// Every line followed by CR LF, in UTF-8 with its mark or in the ANSI code page. Lines of ASCII
// only, nearly all of an answer, are the same bytes in every one of these encodings and are
// copied as they are; only runs of other lines go through the converter.
std::string EncodeTextLines(std::span<const std::u16string> lines, bool utf8WithBom);
inline std::string EncodeTextLines(std::initializer_list<std::u16string> lines, bool utf8WithBom) {
    return EncodeTextLines(std::span<const std::u16string>(lines.begin(), lines.size()),
                           utf8WithBom);
}

// The system's reason for the last file operation of this layer that failed on this thread
// (reading, writing, replacing or deleting a file), as the system words it: in the user's language
// on Windows, strerror's words elsewhere; without a line end.
std::u16string LastFileError();
// Keeps the system's words for memory running out as LastFileError: a file too large to hold
// is one that could not be read.
void RecordOutOfMemory() noexcept;

// Whole files. Paths are UTF-16 on every target.
bool ReadFileBytes(const std::u16string& path, std::string& bytes) noexcept;
// The same for a file that may hold at most `largest` bytes: a larger one is not read into
// memory; it is refused as TooLarge, with the system's words for a file too large.
enum class ReadResult { Read, Failed, TooLarge };
ReadResult ReadFileBytes(const std::u16string& path, size_t largest, std::string& bytes) noexcept;
bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& encoding) noexcept;
// Whether a new file reaches the disk before it replaces the old one. The settings must survive
// a power cut; the answer, which the host reads at once and then discards, need not wait for the
// disk (a flush costs a millisecond or more, most of a run).
enum class FlushToDisk { Yes, No };

// A new file written in full beside the file it is to replace, and renamed over it only when
// asked: two files can be made ready first and then put in place one right after the other.
// Dropped, or destroyed unrenamed, it is removed; the file it was to replace stays as it was.
class PendingFile {
  public:
    PendingFile();
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes the bytes into a new file in the folder of the file that a write to `path` replaces
    // (a symbolic link is followed to the file it names), flushed to disk when asked. False, with
    // LastFileError, when that failed; nothing is left behind then.
    bool Prepare(const std::u16string& path, std::string_view bytes, FlushToDisk flush) noexcept;
    // Renames the prepared file over the file it replaces; `flushFirst` makes one prepared without
    // a flush reach the disk before. False, with LastFileError, when that failed (or nothing was
    // prepared); the old file stays then, and the prepared one until Drop or the end of this
    // object, so that whoever waits on it can still tell that it was never put in place.
    bool Commit(FlushToDisk flushFirst = FlushToDisk::No) noexcept;
    void Drop() noexcept;
    // The prepared file's own path while it waits; empty when nothing waits.
    std::u16string TemporaryPath() const;

  private:
    // The new file and the one it replaces (`requested` with its links followed), as the system
    // names them.
    struct Paths;
    std::unique_ptr<Paths> paths;
    std::u16string requested; // the path as the caller named it
    bool flushed = false;
};

// Writes the bytes to a new file in the same folder and renames it over `path`. On any failure
// the temporary file is removed, `path` is left as it was, and the result is false.
bool WriteFileReplacing(const std::u16string& path, std::string_view bytes,
                        FlushToDisk flush = FlushToDisk::Yes) noexcept;
bool WriteTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                    bool utf8WithBom) noexcept;

// Removes, in the folder of each file that a write to one of `paths` replaces, the temporary
// files that writes of this program left there when their process was killed: only names of its
// own pattern whose process is no longer running, or is this one (call it before this process
// starts writing there), and only when the name is a regular file lying there itself. A link
// under such a name, a folder, or anything else stays, and nothing is deleted through a link.
// A folder holding a file named `unlessHolding` is left alone: what lies there belongs to an
// unfinished replacement that its own next run finishes.
void RemoveStaleTemporaryFiles(std::initializer_list<std::u16string> paths,
                               std::u16string_view unlessHolding = {}) noexcept;

// A regular file (not a folder) exists at `path`, following symbolic links.
bool FileExists(const std::u16string& path) noexcept;
// Deletes the file; false when that was refused (missing, denied, in use, invalid path).
bool RemoveFile(const std::u16string& path) noexcept;

// Tests simulate a failing disk. Where a failure strikes: while the new file's contents are
// written (a full disk), or at the rename that puts it in place (a file another program holds).
enum class WriteStage { Contents, Rename };
// While set, every write fails while writing its contents, after it has created its temporary
// file, so the clean-up path runs as it would on a real write error. Either call ends the
// failures added below.
void SetWriteFailureForTest(bool fail) noexcept;
// The writes to `path` (as the caller names it) fail at `stage`, with `reason` as the system's
// reason, once `passing` of them have gone through.
void AddWriteFailureForTest(const std::u16string& path, WriteStage stage,
                            const std::u16string& reason, int passing = 0);
// Whether an injected failure strikes the write to `path` at `stage`; if so it is recorded as
// the last file error.
bool WriteFailsForTest(const std::u16string& path, WriteStage stage) noexcept;

} // namespace platform
