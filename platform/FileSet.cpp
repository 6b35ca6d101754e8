// Files replaced as one outcome, over the pending files of TextFile.h, and the journal that lets a
// next run finish or undo what a killed one left.
#include "platform/FileSet.h"

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The journal: a first line naming its kind, the deciding file's new copy, then for every other
// file its path, its new copy, a hash of its new bytes and what it held before, and a last line.
// Paths and bytes go in whole, each announced by its length, so that no byte of them needs
// escaping.
constexpr std::string_view kJournalHeader = "kz38 journal 1\n";
constexpr std::string_view kJournalEnd = "end\n";
// A journal holds two settings files at most; anything far larger is none of ours.
constexpr size_t kLargestJournal = 64u << 20;

// FNV-1a: tells whether a file still holds the bytes a replacement wrote, which nothing else would
// write by chance.
uint64_t HashOf(std::string_view bytes) noexcept {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Number(uint64_t value) {
    return std::to_string(value);
}

struct JournalFile {
    std::u16string path, temporary;
    uint64_t hash = 0;
    bool existed = false;
    std::optional<std::string> before;
};

struct Journal {
    std::u16string decidingTemporary;
    std::vector<JournalFile> files;
};

std::string JournalBytes(const Journal& journal) {
    std::string bytes(kJournalHeader);
    const std::string deciding = Utf16ToUtf8(journal.decidingTemporary);
    bytes += "decide " + Number(deciding.size()) + "\n" + deciding + "\n";
    for (const JournalFile& file : journal.files) {
        const std::string path = Utf16ToUtf8(file.path), temporary = Utf16ToUtf8(file.temporary);
        const char* state = file.before ? "b" : file.existed ? "u" : "a";
        const size_t beforeSize = file.before ? file.before->size() : 0;
        bytes += "file " + Number(path.size()) + " " + Number(temporary.size()) + " " +
                 Number(file.hash) + " " + state + " " + Number(beforeSize) + "\n" + path +
                 temporary + (file.before ? *file.before : std::string()) + "\n";
    }
    bytes += kJournalEnd;
    return bytes;
}

// Reads a journal back; false for anything that is not one whole.
class JournalReader {
  public:
    explicit JournalReader(std::string_view bytes) : rest(bytes) {}

    bool Read(Journal& journal) {
        if (!Skip(kJournalHeader)) return false;
        uint64_t size = 0;
        std::string deciding;
        if (!Skip("decide ") || !NumberThen('\n', size) || !Take(size, deciding) || !Skip("\n"))
            return false;
        journal.decidingTemporary = Utf8ToUtf16(deciding);
        while (!Skip(kJournalEnd)) {
            JournalFile file;
            uint64_t pathSize = 0, temporarySize = 0, beforeSize = 0;
            std::string path, temporary, before;
            if (!Skip("file ") || !NumberThen(' ', pathSize) || !NumberThen(' ', temporarySize) ||
                !NumberThen(' ', file.hash) || rest.size() < 2 || rest[1] != ' ')
                return false;
            const char state = rest[0];
            rest.remove_prefix(2);
            if (!NumberThen('\n', beforeSize) || !Take(pathSize, path) ||
                !Take(temporarySize, temporary) || !Take(beforeSize, before) || !Skip("\n"))
                return false;
            if (state != 'a' && state != 'b' && state != 'u') return false;
            file.path = Utf8ToUtf16(path);
            file.temporary = Utf8ToUtf16(temporary);
            file.existed = state != 'a';
            if (state == 'b') file.before = std::move(before);
            journal.files.push_back(std::move(file));
        }
        return rest.empty();
    }

  private:
    std::string_view rest;

    bool Skip(std::string_view text) {
        if (!rest.starts_with(text)) return false;
        rest.remove_prefix(text.size());
        return true;
    }
    bool NumberThen(char end, uint64_t& value) {
        value = 0;
        size_t digits = 0;
        while (digits < rest.size() && digits < 20 && rest[digits] >= '0' && rest[digits] <= '9')
            value = value * 10 + static_cast<uint64_t>(rest[digits++] - '0');
        if (digits == 0 || digits >= rest.size() || rest[digits] != end) return false;
        rest.remove_prefix(digits + 1);
        return true;
    }
    bool Take(uint64_t size, std::string& out) {
        if (size > rest.size()) return false;
        out.assign(rest.substr(0, static_cast<size_t>(size)));
        rest.remove_prefix(static_cast<size_t>(size));
        return true;
    }
};

// The bytes a file held before go back; a file that was not there goes again. False, with
// LastFileError, when that could not be done (a file that was there but unread has no bytes to
// give back).
bool PutBack(const std::u16string& path, bool existed, const std::optional<std::string>& before) {
    if (before) return WriteFileReplacing(path, *before);
    if (!existed) return RemoveFile(path) || !FileExists(path);
    return false;
}

} // namespace

ReplaceResult ReplaceFilesAsOne(std::span<const FileReplacement> files,
                                const std::u16string& journal) noexcept {
    ReplaceResult result;
    try {
        std::vector<PendingFile> pending(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            if (pending[i].Prepare(files[i].path, files[i].bytes, files[i].flush)) continue;
            result.failed = i;
            result.reason = LastFileError();
            return result; // what was prepared goes with `pending`
        }
        if (files.size() > 1) {
            Journal record;
            record.decidingTemporary = pending.back().TemporaryPath();
            for (size_t i = 0; i + 1 < files.size(); ++i)
                record.files.push_back({files[i].path, pending[i].TemporaryPath(),
                                        HashOf(files[i].bytes), files[i].existed, files[i].before});
            if (!WriteFileReplacing(journal, JournalBytes(record))) {
                result.failed = files.size();
                result.reason = LastFileError();
                return result;
            }
        }
        for (size_t i = 0; i < files.size(); ++i) {
            if (pending[i].Commit()) continue;
            result.failed = i;
            result.reason = LastFileError();
            // The latest first; the new copy of the file that failed stays until the journal is
            // gone, so that a kill before then still reads as a set never replaced.
            for (size_t j = i; j-- > 0;) {
                if (PutBack(files[j].path, files[j].existed, files[j].before) || !result.putBack)
                    continue;
                result.putBack = false;
                result.notPutBack = j;
                result.putBackReason = LastFileError();
            }
            if (files.size() > 1) RemoveFile(journal);
            return result;
        }
        if (files.size() > 1) RemoveFile(journal);
        result.replaced = true;
        return result;
    } catch (const std::bad_alloc&) {
        RecordOutOfMemory();
        result.replaced = false;
        result.reason = LastFileError();
        return result;
    }
}

Recovery RecoverReplacement(const std::u16string& journal) noexcept {
    try {
        if (!FileExists(journal)) return Recovery::NoJournal;
        std::string bytes;
        Journal record;
        if (ReadFileBytes(journal, kLargestJournal, bytes) != ReadResult::Read ||
            !JournalReader(bytes).Read(record)) {
            RemoveFile(journal);
            return Recovery::Unreadable;
        }
        // The deciding file's new copy is renamed last: gone, it is in place and every file
        // before it too; still waiting, none of the renames after the journal counted.
        const bool decided = !FileExists(record.decidingTemporary);
        for (const JournalFile& file : record.files) {
            if (FileExists(file.temporary)) {
                RemoveFile(file.temporary);
                continue;
            }
            if (decided) continue;
            // Renamed: undone, unless something has replaced the file since.
            std::string now;
            if (ReadFileBytes(file.path, now) && HashOf(now) == file.hash)
                PutBack(file.path, file.existed, file.before);
        }
        if (!decided) RemoveFile(record.decidingTemporary);
        RemoveFile(journal);
        return decided ? Recovery::Finished : Recovery::Undone;
    } catch (const std::bad_alloc&) {
        return Recovery::Unreadable;
    }
}

} // namespace platform
