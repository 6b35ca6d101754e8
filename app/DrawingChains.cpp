// The records of the file of chains per drawing: reading and writing their lines, comparing the
// drawings' paths, and keeping the newest first.
#include "app/DrawingChains.h"

#include "app/SettingsFile.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr size_t kRecordLines = 1 + kChainLineCount;

// A letter as Windows compares it without regard to case: the Latin letters, the accented ones
// of Latin-1 and the full-width ones a Japanese path may hold; and "/" as "\".
char16_t Folded(char16_t c) noexcept {
    if (c == u'/') return u'\\';
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= u'\u00E0' && c <= u'\u00FE' && c != u'\u00F7') return static_cast<char16_t>(c - 0x20);
    if (c >= u'\uFF41' && c <= u'\uFF5A') return static_cast<char16_t>(c - 0x20);
    return c;
}

// The path with every character as SameDrawing compares it: equal for the same drawing.
std::u16string FoldedPath(std::u16string_view path) {
    std::u16string folded(path);
    for (char16_t& c : folded) c = Folded(c);
    return folded;
}

} // namespace

// Each path is folded once and looked up among those read before: a run reads the whole file, and
// comparing each record with every one kept before it took most of a full file's reading.
std::vector<DrawingChain> ReadDrawingChains(const std::vector<std::u16string>& lines) {
    std::vector<DrawingChain> chains;
    std::unordered_set<std::u16string> drawingsRead;
    for (size_t at = 0; at + kRecordLines <= lines.size(); at += kRecordLines) {
        const std::span<const std::u16string> chain(lines.data() + at + 1, kChainLineCount);
        if (lines[at].empty() || !ChainLinesAreWhole(chain)) continue;
        // An older record of a drawing read already is passed over.
        if (!drawingsRead.insert(FoldedPath(lines[at])).second) continue;
        chains.push_back({lines[at], ChainLinesAsSaved(chain)});
        if (chains.size() == kRecordedDrawings) break;
    }
    return chains;
}

std::vector<std::u16string> DrawingChainsLines(std::span<const DrawingChain> chains) {
    std::vector<std::u16string> lines;
    for (const DrawingChain& record : chains) {
        lines.push_back(record.Drawing);
        lines.insert(lines.end(), record.Chain.begin(), record.Chain.end());
    }
    return lines;
}

bool SameDrawing(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

const DrawingChain* ChainOfDrawing(std::span<const DrawingChain> chains,
                                   std::u16string_view drawing) noexcept {
    for (const DrawingChain& record : chains)
        if (SameDrawing(record.Drawing, drawing)) return &record;
    return nullptr;
}

const DrawingChain* DrawingOfLastChain(std::span<const DrawingChain> chains,
                                       std::span<const std::u16string> lastChain) noexcept {
    if (chains.empty()) return nullptr;
    const DrawingChain& newest = chains.front();
    return std::equal(newest.Chain.begin(), newest.Chain.end(), lastChain.begin(), lastChain.end())
               ? &newest
               : nullptr;
}

std::vector<DrawingChain> WithNewestChain(std::span<const DrawingChain> chains,
                                          DrawingChain chain) {
    std::vector<DrawingChain> kept{std::move(chain)};
    for (const DrawingChain& record : chains) {
        if (kept.size() == kRecordedDrawings) break;
        if (!SameDrawing(record.Drawing, kept.front().Drawing)) kept.push_back(record);
    }
    return kept;
}
