// TForm1 and the settings file kz37.dat it shares with the sibling tool kz37: loading it when the
// dialog is shown and the bytes it is saved as after OK, both by the one table of fields in
// SettingsFile.cpp (Unit1Save.cpp writes them).
#include "app/SettingsFile.h"
#include "app/Unit1.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <new>

void TForm1::OpenDatFile() {
    Fmx = kOpeningLeft;
    Fmy = kOpeningTop;
    keepLoadedChain = false;
    loadedDatBytes.reset();
    datFileExisted = FileExistsSafe(DatFile);
    std::string bytes;
    std::vector<std::u16string> lines;
    try {
        if (datFileExisted && platform::ReadFileBytes(DatFile, bytes)) {
            platform::TextEncoding encoding = platform::TextEncoding::Ansi;
            // A file a person saved with a modern editor is UTF-8 without a mark; the tools' own
            // files carry the mark, and older hand-made ones the ANSI code page.
            platform::SplitLines(
                platform::DecodeText(bytes, encoding, platform::Unmarked::Utf8WhenValid), lines);
            loadedDatBytes = std::move(bytes);
        }
    } catch (const std::bad_alloc&) {
        // A file too large to hold is one that could not be read.
        lines.clear();
        loadedDatBytes.reset();
    }
    ReadSettingsLines(*this, lines);
    loadedP1 = {p1x, p1y};
    loadedP2 = {p2x, p2y};
    loadedP3 = {p3x, p3y};
}

// After a run that drew nothing the chain goes back as loaded, in the frame it was loaded in;
// after a drawn one it is in the current frame, which the exchange data describes.
void TForm1::SettleChainFrame() noexcept {
    if (keepLoadedChain) {
        StoreChain(loadedP1, loadedP2, loadedP3);
    } else if (JG) {
        plg = JG->CurLGrp;
        psc = CurrentScale();
        pjk = JG->Jikukaku;
    }
}

std::string TForm1::SettingsFileBytes() {
    SettleChainFrame();
    return platform::EncodeTextLines(SettingsLinesOf(*this), true);
}
