// TForm1 and the settings file kz37.dat it shares with the sibling tool kz37: loading it when the
// dialog is shown and the lines a run leaves to save, both by the one table of fields in
// SettingsFile.cpp (Unit1Save.cpp writes them).
#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "app/Unit1.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <new>
#include <utility>

bool TForm1::OpenDatFile() {
    Fmx = kOpeningLeft;
    Fmy = kOpeningTop;
    datFileAsLoaded = {};
    datFileAsLoaded.existed = FileExistsSafe(DatFile);
    std::string bytes;
    std::vector<std::u16string> lines;
    bool lastLineEnded = false;
    try {
        // A file far larger than the tools write is no settings file of theirs: it is not read
        // (a file of a hundred megabytes took seconds and a gigabyte), and holds no chain.
        const platform::ReadResult read =
            datFileAsLoaded.existed ? platform::ReadFileBytes(DatFile, kLargestSettingsFile, bytes)
                                    : platform::ReadResult::Failed;
        if (read == platform::ReadResult::Read) {
            platform::TextEncoding encoding = platform::TextEncoding::Ansi;
            // A file a person saved with a modern editor is UTF-8 without a mark; the tools' own
            // files carry the mark, and older hand-made ones the ANSI code page.
            const std::u16string text =
                platform::DecodeText(bytes, encoding, platform::Unmarked::Utf8WhenValid);
            lastLineEnded = !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
            platform::SplitLines(text, lines);
            datFileAsLoaded.bytes = std::move(bytes);
        } else if (read == platform::ReadResult::Failed && datFileAsLoaded.existed) {
            datFileAsLoaded.readError = platform::LastFileError();
        }
    } catch (const std::bad_alloc&) {
        // A file too large to hold is one that could not be read.
        lines.clear();
        datFileAsLoaded.bytes.reset();
        platform::RecordOutOfMemory();
        datFileAsLoaded.readError = platform::LastFileError();
    }
    datFileAsLoaded.chainWhole = SettingsChainIsWhole(lines, lastLineEnded);
    ReadSettingsLines(*this, lines);
    const std::vector<std::u16string> asLoaded = SettingsLinesOf(*this);
    loadedChainLines.assign(asLoaded.begin() + SettingsLine::LayerGroup, asLoaded.end());
    return datFileAsLoaded.existed;
}

// The chain as the run left it, in drawing units of the current scale, with the frame the
// exchange data describes; in a saved drawing, recorded as that drawing's chain too.
RunOutcome TForm1::Drawn() {
    plg = JG->CurLGrp;
    psc = CurrentScale();
    pjk = JG->Jikukaku;
    RunOutcome outcome{.Answer = JG->BuildTempBytes(), .Settings = SettingsLinesOf(*this)};
    if (!JG->ZumenFile.empty()) {
        DrawingChain drawn{JG->ZumenFile, std::vector<std::u16string>(outcome.Settings->begin() +
                                                                          SettingsLine::LayerGroup,
                                                                      outcome.Settings->end())};
        outcome.Chains = DrawingChainsLines(WithNewestChain(drawingChains, std::move(drawn)));
    }
    return outcome;
}

void TForm1::OpenChainsFile() {
    const std::u16string path = ExeDir + kChainsFileName;
    drawingChains.clear();
    chainsFileAsLoaded = {};
    chainsFileAsLoaded.existed = FileExistsSafe(path);
    if (!chainsFileAsLoaded.existed) return;
    try {
        // A file that cannot be read, or is far too large to be ours, holds no chain: each
        // drawing then starts as if none had been recorded, and the next drawn run writes the
        // file anew.
        std::string bytes;
        if (platform::ReadFileBytes(path, kLargestChainsFile, bytes) != platform::ReadResult::Read)
            return;
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        std::vector<std::u16string> lines;
        platform::SplitLines(
            platform::DecodeText(bytes, encoding, platform::Unmarked::Utf8WhenValid), lines);
        drawingChains = ReadDrawingChains(lines);
        chainsFileAsLoaded.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        drawingChains.clear();
        chainsFileAsLoaded.bytes.reset();
    }
}

// A drawing with a path continues the chain recorded for it, whatever was drawn elsewhere since.
// Without one recorded, kz37.dat's chain is continued here when it was drawn in a drawing never
// saved; when it was drawn in another saved drawing, it lies elsewhere in that drawing's frame:
// only the user can say that this drawing is that one under a new name.
bool TForm1::ChooseDrawingChain() {
    const std::u16string& drawing = JG->ZumenFile;
    if (drawing.empty()) return true;
    if (const DrawingChain* own = ChainOfDrawing(drawingChains, drawing)) {
        ReadChainLines(*this, own->Chain);
        return true;
    }
    const DrawingChain* last = DrawingOfLastChain(drawingChains, loadedChainLines);
    if (!last) return true;
    if (!Quick && Host.AskYesNo(FilledMessage(kOtherDrawingQuestion, kDrawingField, last->Drawing)))
        return true;
    if (Quick)
        Host.ShowConfirmation(FilledMessage(kOtherDrawingMessage, kDrawingField, last->Drawing));
    Host.Close();
    return false;
}

// The options and the dialog's place as they are now, the chain as loaded.
RunOutcome TForm1::OptionsOnly() {
    std::vector<std::u16string> lines = SettingsLinesOf(*this);
    std::copy(loadedChainLines.begin(), loadedChainLines.end(),
              lines.begin() + SettingsLine::LayerGroup);
    return {.Answer = std::nullopt, .Settings = std::move(lines)};
}
