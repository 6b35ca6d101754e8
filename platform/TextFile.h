// Text files at the edge of the tool: whole files decoded into UTF-16 lines, and lines encoded
// into whole files with CR LF, written so that a reader never finds a half-written file.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a file's bytes were decoded: its byte-order mark, or none (the ANSI code page).
enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

// The ANSI code page: the system's on Windows (CP_ACP), code page 932 elsewhere (iconv "CP932").
// Bytes that do not decode and characters that cannot be encoded become a replacement
// character; these never fail.
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);
// UTF-8 without any mark; invalid sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

// Decodes a whole file's bytes by its mark (EF BB BF, FF FE, FE FF; the mark is dropped) or,
// without one, in the ANSI code page. An odd byte count after a UTF-16 mark decodes the last
// byte as U+FFFD.
std::u16string DecodeText(std::string_view bytes, TextEncoding& encoding);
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

// Whole files. Paths are UTF-16 on every target.
bool ReadFileBytes(const std::u16string& path, std::string& bytes) noexcept;
bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& encoding) noexcept;
// Whether a new file reaches the disk before it replaces the old one. The settings must survive
// a power cut; the answer, which the host reads at once and then discards, need not wait for the
// disk (a flush costs a millisecond or more, most of a run).
enum class FlushToDisk { Yes, No };

// Writes the bytes to a new file in the same folder and renames it over `path`. On any failure
// the temporary file is removed, `path` is left as it was, and the result is false.
bool WriteFileReplacing(const std::u16string& path, std::string_view bytes,
                        FlushToDisk flush = FlushToDisk::Yes) noexcept;
bool WriteTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                    bool utf8WithBom) noexcept;

// A regular file (not a folder) exists at `path`, following symbolic links.
bool FileExists(const std::u16string& path) noexcept;
// Deletes the file; false when that was refused (missing, denied, in use, invalid path).
bool RemoveFile(const std::u16string& path) noexcept;

// Tests simulate a full disk: while set, every WriteFileReplacing fails after it has created its
// temporary file, so the clean-up path runs as it would on a real write error.
void SetWriteFailureForTest(bool fail) noexcept;
bool WriteFailureForTest() noexcept;

} // namespace platform
