// The chain of each drawing, kept beside kz37.dat in a file of the tools' own: kz37.dat holds the
// chain drawn last, in whichever drawing, while this file remembers, for each saved drawing the
// tools have drawn in, the chain drawn there last, so that going back to a drawing continues its
// own chain. A drawing is named by the path the host hands over ("file=" with the batch files'
// #hf); a drawing never saved has none and keeps sharing kz37.dat's chain.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The file: UTF-8 with its mark, CR LF, records of ten lines, the newest first: the drawing's
// path, then its chain's nine lines as kz37.dat's last nine hold them.
inline constexpr const char16_t* kChainsFileName = u"kz37chains.dat";
// How many drawings it remembers: the oldest goes when one more is recorded.
inline constexpr size_t kRecordedDrawings = 100;
// Far beyond what a hundred records take: a larger file is none of ours and is not read.
inline constexpr size_t kLargestChainsFile = 4u << 20;

struct DrawingChain {
    std::u16string Drawing;            // the drawing's path as the host names it
    std::vector<std::u16string> Chain; // the nine lines, as kz37.dat writes them
};

// The records of the file's lines, newest first; a record that is not whole (its path empty, a
// chain line that is no number) is passed over, and the lines after it are read on.
std::vector<DrawingChain> ReadDrawingChains(const std::vector<std::u16string>& lines);
std::vector<std::u16string> DrawingChainsLines(std::span<const DrawingChain> chains);

// The same drawing, as Windows compares paths: letters of either case, and "/" and "\" alike.
bool SameDrawing(std::u16string_view a, std::u16string_view b) noexcept;

// The record of the drawing, or null.
const DrawingChain* ChainOfDrawing(std::span<const DrawingChain> chains,
                                   std::u16string_view drawing) noexcept;

// The drawing kz37.dat's chain (`lastChain`, its nine lines as written) was drawn in: the newest
// record's, when it holds that very chain; null when it does not, which means the chain was drawn
// last in a drawing never saved, or by a tool that keeps no records.
const DrawingChain* DrawingOfLastChain(std::span<const DrawingChain> chains,
                                       std::span<const std::u16string> lastChain) noexcept;

// The records with `chain` as the newest, in place of the drawing's own record, and no more than
// kRecordedDrawings of them.
std::vector<DrawingChain> WithNewestChain(std::span<const DrawingChain> chains, DrawingChain chain);
