// The portable half of the text files: UTF-8 and UTF-16 coding, the byte-order marks, line
// splitting and joining, and the steps of the replacing write; the code page and the file
// system's own calls live in the _posix/_win twins.
#include "platform/TextFile.h"
#include "platform/TextFileNative.h"
#include "platform/TextSearch.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace platform {

namespace {

// Turns file bytes into UTF-16 lines and back, and puts a finished file in place of an old one.
// Reading runs from ReadTextLines through ReadFileBytes and ReadOpenFile to DecodeText, which
// picks the converter, and then to SplitLines. Writing runs from EncodeTextLines through
// WriteFileReplacing to a PendingFile, whose Prepare must succeed before Commit can rename. File
// operations report failure by their result and leave the reason in the per-thread lastFileError,
// so a reason has to be recorded before a later system call, such as a close, can replace it.
// Prepare and Commit both ask WriteFailsForTest whether a test wants them to fail.
constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence starting at `pos`, or 0 when it is ill-formed;
// `bad` then holds how many bytes form its maximal ill-formed prefix (at least 1), so that one
// U+FFFD stands for each such prefix, as Windows and the Unicode standard both do.
size_t Utf8SequenceLength(std::string_view bytes, size_t pos, size_t& bad) noexcept {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        // A stray continuation byte, C0 or C1 (which could only start overlong forms), or F5 and
        // above: the byte is an ill-formed prefix by itself.
        bad = 1;
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (pos + i >= bytes.size()) {
            // The bytes end inside the sequence; the i bytes that were there all fitted, so
            // together they are one prefix.
            bad = i;
            return 0;
        }
        const auto byte = static_cast<unsigned char>(bytes[pos + i]);
        // Only the second byte has a range narrowed by the lead. E0 80 fails at i = 1, which gives
        // bad = 1, and the 80 is then judged afresh as a lead.
        const bool fits = i == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
        if (!fits) {
            // The byte that does not fit is left out of the count, since it may start a character
            // of its own: E2 82 41 gives bad = 2, and the 41 is then decoded as "A".
            bad = i;
            return 0;
        }
    }
    return length;
}

// Has no check for surrogates, so callers must replace lone ones first. U+3042 takes the
// three-byte branch: E0 | 3, 80 | 1, 80 | 2, that is E3 81 82.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::u16string Utf16ToText(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    // An odd last byte gets a unit of its own, so five bytes make three units, the last of them
    // U+FFFD.
    text.resize(bytes.size() / 2 + bytes.size() % 2);
    const size_t pairs = bytes.size() / 2;
    for (size_t i = 0; i < pairs; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Each unit is put together from its two bytes, so the result does not depend on the byte
        // order of the machine.
        text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second)
                            : static_cast<char16_t>(second << 8 | first);
    }
    if (bytes.size() % 2 != 0) text[pairs] = kReplacement;
    return text;
}

// The failures a test injects: into every write's contents, or into the writes to one path.
bool everyWriteFails = false;
struct InjectedFailure {
    std::u16string path;
    WriteStage stage = WriteStage::Contents;
    std::u16string reason;
    // How many matching writes still go through before this entry strikes; WriteFailsForTest
    // counts it down.
    int passing = 0;
};
// An entry stays after it has struck and goes on failing its path until SetWriteFailureForTest
// clears the list.
std::vector<InjectedFailure> injectedFailures;

// One per thread, so a failure on one thread cannot replace the reason another is about to read.
thread_local std::u16string lastFileError;

// The reason of the call that has just failed is kept; the result is false.
bool Failed() noexcept {
    native::RecordFileError();
    return false;
}

// ORs all units together and tests once at the end: any unit of 0x80 or more leaves a bit at or
// above bit 7 in `seen`. An empty line counts as ASCII.
bool IsAscii(std::u16string_view line) noexcept {
    char16_t seen = 0;
    for (const char16_t c : line) seen |= c;
    return seen < 0x80;
}

bool IsAscii(std::string_view bytes) noexcept {
    unsigned char seen = 0;
    for (const char c : bytes) seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

// Copies a line of ASCII only with its CR LF; false, and nothing appended, for any other line.
bool AppendAsciiLine(std::string& bytes, std::u16string_view line) {
    const size_t at = bytes.size();
    // Room for the whole line and its CR LF is made first, so the loop can copy and test in a
    // single pass.
    bytes.resize(at + line.size() + 2);
    char* out = bytes.data() + at;
    char16_t seen = 0;
    for (const char16_t c : line) {
        seen |= c;
        *out++ = static_cast<char>(c);
    }
    if (seen >= 0x80) {
        // Units beyond ASCII were cut to one byte while copying, so everything written since `at`
        // is taken back.
        bytes.resize(at);
        return false;
    }
    out[0] = '\r';
    out[1] = '\n';
    return true;
}

// The whole of an open file into `bytes`, as long as it holds no more than `largest` bytes.
ReadResult ReadOpenFile(native::File file, size_t largest, std::string& bytes) noexcept {
    auto tooLarge = [] {
        native::RecordFault(native::Fault::TooLarge);
        return ReadResult::TooLarge;
    };
    try {
        // The size is a hint only: a file may grow or shrink while it is read.
        unsigned long long size = 0;
        // A size that cannot be had is no error; the reading then starts with the default buffer.
        if (!native::SizeOf(file, size)) size = 0;
        if (size > largest) return tooLarge();
        std::string buffer;
        // The extra byte leaves room for the read that finds the end: for a size of 1000 the first
        // read can fill 1000 of 1001 bytes, and the next returns 0 without the buffer having to
        // double.
        buffer.resize(size > 0 ? static_cast<size_t>(size) + 1 : 65536);
        size_t filled = 0;
        for (;;) {
            // There must be room before each read, because a read into no room would give 0 bytes
            // and look like the end of the file.
            if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
            size_t got = 0;
            if (!native::ReadSome(file, buffer.data() + filled, buffer.size() - filled, got)) {
                native::RecordFileError();
                return ReadResult::Failed;
            }
            if (got == 0) break;
            filled += got;
            // Checked again on what was really read, since the file may have grown past the size
            // reported at the start.
            if (filled > largest) return tooLarge();
        }
        buffer.resize(filled);
        bytes = std::move(buffer);
        return ReadResult::Read;
    } catch (const std::bad_alloc&) {
        native::RecordFault(native::Fault::OutOfMemory);
        return ReadResult::Failed;
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.resize(bytes.size()); // never more code units than bytes
    size_t out = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            text[out++] = lead;
            ++pos;
            continue;
        }
        size_t bad = 0;
        const size_t length = Utf8SequenceLength(bytes, pos, bad);
        if (length == 0) {
            text[out++] = kReplacement;
            // Skips the whole ill-formed prefix. `bad` is at least 1, so the loop always moves on.
            pos += bad;
            continue;
        }
        // Keeps the payload bits of the lead: the mask is 1F, 0F or 07 for a length of 2, 3 or 4.
        // E3 81 82 starts as 3, becomes C1 and ends as 3042.
        char32_t code = lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i)
            code = code << 6 | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
        if (code >= 0x10000) {
            // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves F600, whose
            // upper ten bits 3D give D83D and whose lower ten bits 200 give DE00.
            code -= 0x10000;
            text[out++] = static_cast<char16_t>(0xD800 + (code >> 10));
            text[out++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text[out++] = static_cast<char16_t>(code);
        }
        pos += length;
    }
    text.resize(out);
    return text;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string bytes;
    // A starting guess only; a kanji takes three bytes for its one unit, and the string then grows
    // by itself.
    bytes.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of the split in Utf8ToUtf16: D83D DE00 gives 10000 + F400 + 200 = 1F600.
            // Both units are used up, hence the extra step of `i`.
            AppendUtf8(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(bytes, kReplacement); // a surrogate without its partner
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

// Uses the same sequence check as Utf8ToUtf16, so it accepts exactly the bytes that decode there
// without a replacement being put in. Empty input is accepted.
bool IsStrictUtf8(std::string_view bytes) noexcept {
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        size_t bad = 0;
        const size_t length = Utf8SequenceLength(bytes, pos, bad);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// `encoding` is set on each path before the conversion. Unmarked bytes of ASCII only are reported
// as Ansi, even with Utf8WhenValid.
std::u16string DecodeText(std::string_view bytes, TextEncoding& encoding, Unmarked unmarked) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8Bom;
        return Utf8ToUtf16(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LE;
        return Utf16ToText(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BE;
        return Utf16ToText(bytes.substr(2), true);
    }
    // Pure ASCII reads the same either way; bytes that are not strict UTF-8 (code page 932's
    // kanji nearly never are) keep the ANSI code page.
    if (unmarked == Unmarked::Utf8WhenValid && !IsAscii(bytes) && IsStrictUtf8(bytes)) {
        encoding = TextEncoding::Utf8;
        return Utf8ToUtf16(bytes);
    }
    encoding = TextEncoding::Ansi;
    return AnsiToUtf16(bytes);
}

TextLine LineAt(std::u16string_view text, size_t pos) noexcept {
    const size_t end = FirstOf<u'\r', u'\n'>(text, pos);
    size_t next = end + 1;
    // CR LF counts as one line end: in "a\r\nb" from 0, `end` is 1 and `next` moves from 2 to 3.
    // Without this step the LF would start an extra empty line.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++next;
    return {text.substr(pos, end - pos), next};
}

// `text` must not view a string held in `lines`, which is emptied first. A line end at the very
// end adds no empty line: "a\r\n" gives one line, "a\n\nb" gives three.
void SplitLines(std::u16string_view text, std::vector<std::u16string>& lines) {
    lines.clear();
    for (size_t pos = 0; pos < text.size();) {
        const TextLine found = LineAt(text, pos);
        lines.emplace_back(found.line);
        pos = found.next;
    }
}

std::string EncodeTextLines(std::span<const std::u16string> lines, bool utf8WithBom) {
    // Three bytes for the mark, then one per unit and two per line end. This is exact for ASCII in
    // marked UTF-8; other text may need more.
    size_t length = 3;
    for (const std::u16string& line : lines) length += line.size() + 2;
    std::string bytes;
    bytes.reserve(length);
    if (utf8WithBom) bytes += "\xEF\xBB\xBF";
    // Lines that are not plain ASCII wait here, with their CR LF, for one conversion per run.
    std::u16string pending;
    const auto convertPending = [&] {
        if (pending.empty()) return;
        bytes += utf8WithBom ? Utf16ToUtf8(pending) : Utf16ToAnsi(pending);
        pending.clear();
    };
    for (const std::u16string& line : lines) {
        // An ASCII line ends the run, which has to be written out first to keep the lines in
        // order. For "a", "あ", "い", "b", the two middle lines wait together and are converted
        // once, when "b" arrives.
        if (!pending.empty() && IsAscii(line)) convertPending();
        // While a run is still waiting here the line is known not to be ASCII, so the copy is not
        // even tried.
        if (pending.empty() && AppendAsciiLine(bytes, line)) continue;
        pending += line;
        pending += u"\r\n";
    }
    // Writes the run that reaches the last line, which no ASCII line has ended.
    convertPending();
    return bytes;
}

bool ReadFileBytes(const std::u16string& path, std::string& bytes) noexcept {
    // The largest size_t serves as no limit, since no count of bytes read can exceed it.
    return ReadFileBytes(path, static_cast<size_t>(-1), bytes) == ReadResult::Read;
}

ReadResult ReadFileBytes(const std::u16string& path, size_t largest, std::string& bytes) noexcept {
    // Emptied at once, so a failed read leaves no earlier contents in the caller's string.
    bytes.clear();
    native::Path target;
    if (!native::ToPath(path, target)) return ReadResult::Failed;
    const native::File file = native::OpenToRead(target);
    if (file == native::kNoFile) {
        native::RecordFileError();
        return ReadResult::Failed;
    }
    const ReadResult result = ReadOpenFile(file, largest, bytes);
    // The single close for every outcome of ReadOpenFile. Any failure has been recorded by then,
    // so closing cannot change the reason.
    native::Close(file);
    return result;
}

bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& encoding) noexcept {
    lines.clear();
    try {
        std::string bytes;
        if (!ReadFileBytes(path, bytes)) return false;
        const std::u16string text = DecodeText(bytes, encoding);
        bytes = std::string(); // give back the raw bytes before the lines take their room
        SplitLines(text, lines);
        return true;
    } catch (const std::bad_alloc&) {
        // Memory may run out halfway through the splitting; a partial list must not pass for the
        // file.
        lines.clear();
        return false;
    }
}

// Defined here so that the public header need not know native::Path. A non-null `paths` is what
// marks a prepared file as waiting.
struct PendingFile::Paths {
    native::Path temporary, destination;
};

PendingFile::PendingFile() = default;

// Defined where Paths is complete, as unique_ptr needs to delete it. A file never committed is
// removed here.
PendingFile::~PendingFile() {
    Drop();
}

bool PendingFile::Prepare(const std::u16string& path, std::string_view bytes,
                          FlushToDisk flush) noexcept {
    // An object holds one prepared file at most; an earlier one that is still waiting is removed,
    // even if this call then fails.
    Drop();
    try {
        native::Path target;
        if (!native::ToPath(path, target)) return false;
        // Allocated before the temporary file is created, so running out of memory here leaves no
        // file to remove.
        auto made = std::make_unique<Paths>();
        made->destination = native::WriteDestination(target);
        const native::File file = native::CreateTemporaryBeside(made->destination, made->temporary);
        if (file == native::kNoFile) return Failed();
        // Flushed before the rename: after a crash the target is the old file or the whole new
        // one, never an empty file that the rename made visible before its data reached disk.
        bool written =
            native::WriteAll(file, bytes) && (flush == FlushToDisk::No || native::Flush(file));
        // Recorded before the close, which could replace the system's reason.
        if (!written) native::RecordFileError();
        // The file is closed in either case, but a failed close counts only after a good write, so
        // that the first reason is the one kept. A close can be the call that reports a delayed
        // write error.
        if (!native::Close(file) && written) written = Failed();
        // Asked after the file is written and closed, so an injected failure takes the same
        // removal below as a real one.
        if (written && WriteFailsForTest(path, WriteStage::Contents)) written = false;
        if (!written) {
            native::Remove(made->temporary);
            return false;
        }
        // The object takes over the temporary file only now that its contents are complete.
        paths = std::move(made);
        requested = path;
        // Lets Commit leave out a second flush.
        flushed = flush == FlushToDisk::Yes;
        return true;
    } catch (const std::bad_alloc&) {
        native::RecordFault(native::Fault::OutOfMemory);
        return false;
    }
}

bool PendingFile::Commit(FlushToDisk flushFirst) noexcept {
    if (!paths) {
        native::RecordFault(native::Fault::NothingPrepared);
        return false;
    }
    bool renamed = false;
    // Matched by the path as the caller named it, not by the file its links lead to. When it
    // strikes, `paths` stays set and the prepared file goes on waiting.
    if (!WriteFailsForTest(requested, WriteStage::Rename)) {
        const bool flush = flushFirst == FlushToDisk::Yes && !flushed;
        bool ready = true;
        if (flush) {
            const native::File file = native::OpenToFlush(paths->temporary);
            // A flush that was asked for and failed stops the rename, so the old file stays in
            // place.
            ready = file != native::kNoFile && native::Flush(file);
            if (!ready) native::RecordFileError();
            if (file != native::kNoFile) native::Close(file);
        }
        // Write-through is asked for whenever the contents have been flushed, be it by Prepare or
        // just above.
        const FlushToDisk writeThrough = flushed || flush ? FlushToDisk::Yes : FlushToDisk::No;
        renamed = ready && native::Rename(paths->temporary, paths->destination, writeThrough);
        // Only for a failure of the rename itself; when the flush failed, its reason is already
        // recorded and must not be replaced.
        if (ready && !renamed) native::RecordFileError();
    }
    // The temporary name is gone after the rename, so it is forgotten without a removal. After a
    // failure it is kept, for another Commit or for Drop.
    if (renamed) paths.reset();
    return renamed;
}

// May be called at any time and repeatedly; with nothing waiting it does nothing.
void PendingFile::Drop() noexcept {
    if (paths) native::Remove(paths->temporary);
    paths.reset();
}

std::u16string PendingFile::TemporaryPath() const {
    return paths ? native::FromPath(paths->temporary) : std::u16string();
}

bool WriteFileReplacing(const std::u16string& path, std::string_view bytes,
                        FlushToDisk flush) noexcept {
    PendingFile file;
    // Commit needs no flush of its own, as Prepare has done it when asked. If the rename fails,
    // the destructor of `file` removes the temporary file.
    return file.Prepare(path, bytes, flush) && file.Commit();
}

bool WriteTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                    bool utf8WithBom) noexcept {
    try {
        // The lines are encoded in full before any file is touched, so running out of memory there
        // leaves `path` as it was.
        return WriteFileReplacing(path, EncodeTextLines(lines, utf8WithBom));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void SetLastFileError(std::u16string reason) noexcept {
    lastFileError = std::move(reason);
}

// A success does not clear the reason, so it means something only right after a call that reported
// failure.
std::u16string LastFileError() {
    return lastFileError;
}

void RecordOutOfMemory() noexcept {
    native::RecordFault(native::Fault::OutOfMemory);
}

void SetWriteFailureForTest(bool fail) noexcept {
    everyWriteFails = fail;
    injectedFailures.clear();
}

void AddWriteFailureForTest(const std::u16string& path, WriteStage stage,
                            const std::u16string& reason, int passing) {
    injectedFailures.push_back({path, stage, reason, passing});
}

// Each call for a matching path and stage uses up one pass, so it should be asked once per write
// and stage.
bool WriteFailsForTest(const std::u16string& path, WriteStage stage) noexcept {
    if (everyWriteFails && stage == WriteStage::Contents) {
        native::RecordFault(native::Fault::WriteFault);
        return true;
    }
    for (InjectedFailure& failure : injectedFailures) {
        if (failure.path != path || failure.stage != stage) continue;
        if (failure.passing > 0) {
            --failure.passing;
            // Goes on to the next entry, since another one for the same path and stage may strike
            // now. With `passing` at 2, the first two calls get past this entry and the third
            // strikes.
            continue;
        }
        try {
            SetLastFileError(failure.reason);
        } catch (const std::bad_alloc&) {
            // Copying the reason can run out of memory; the write still fails then, with an empty
            // reason instead of an old one.
            SetLastFileError({});
        }
        return true;
    }
    return false;
}

} // namespace platform
