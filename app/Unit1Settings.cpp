// TForm1 and the settings file kz37.dat it shares with the sibling tool kz37: loading it when the
// dialog is shown and saving it after OK, both by the one table of fields in SettingsFile.h.
#include "app/SettingsFile.h"
#include "app/Unit1.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

static_assert(SettingsTableIsWhole<TForm1>());

void TForm1::OpenDatFile() {
    Fmx = kOpeningLeft;
    Fmy = kOpeningTop;
    keepLoadedChain = false;
    if (FileExistsSafe(DatFile)) {
        std::vector<std::u16string> lines;
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        if (platform::ReadTextLines(DatFile, lines, encoding)) ReadSettingsLines(*this, lines);
    }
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

void TForm1::SaveDatFile() {
    SettleChainFrame();
    // Written beside the old file and renamed over it: a failed write leaves the old one whole,
    // so the chain drawn so far is never lost to a full disk or a locked file.
    platform::WriteTextLines(DatFile, SettingsLinesOf(*this), true);
}
