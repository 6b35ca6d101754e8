// The settings file kz37.dat shared with the sibling tool kz37: 31 lines whose position is their
// meaning — the dialog's options and position, then the chain drawn so far and its frame.
#include "app/Unit1.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t kSettingsLines = 31;
// A stored scale at or below this cannot have been a layer group's scale.
constexpr double kSmallestScale = 1e-10;

// An index line: a negative value selects the first entry; one past the list leaves none.
int32_t IndexFromLine(const std::u16string& line) {
    const int32_t index = TextToInt(line);
    return index < 0 ? 0 : index;
}

} // namespace

void TForm1::OpenDatFile() {
    Fmx = 50;
    Fmy = 50;
    keepLoadedChain = false;
    if (FileExistsSafe(DatFile)) {
        std::vector<std::u16string> lines;
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        if (platform::ReadTextLines(DatFile, lines, encoding)) {
            auto realLine = [](double& field) {
                return [&field](const std::u16string& line) { field = TextToReal(line); };
            };
            auto textLine = [](platform::TEdit& edit) {
                return [&edit](const std::u16string& line) { edit.Text = line; };
            };
            auto comboLine = [](platform::TComboBox& combo) {
                return [&combo](const std::u16string& line) {
                    combo.SetItemIndex(IndexFromLine(line));
                };
            };
            auto radioLine = [](platform::TRadioGroup& group) {
                return [&group](const std::u16string& line) {
                    group.SetItemIndex(IndexFromLine(line));
                };
            };
            auto checkLine = [](platform::TCheckBox& box) {
                return [&box](const std::u16string& line) {
                    box.Checked = false;
                    if (TextToInt(line) != 0) box.Checked = true;
                };
            };
            const std::function<void(const std::u16string&)> apply[kSettingsLines] = {
                [this](const std::u16string& line) { Fmx = TextToInt(line); },
                [this](const std::u16string& line) { Fmy = TextToInt(line); },
                comboLine(ComboBox1),
                comboLine(ComboBox2),
                comboLine(ComboBox3),
                comboLine(ComboBox4),
                comboLine(ComboBox5),
                textLine(Edit1),
                textLine(Edit2),
                textLine(Edit3),
                textLine(Edit4),
                textLine(Edit5),
                textLine(Edit6),
                textLine(Edit7),
                textLine(Edit8),
                textLine(Edit9),
                radioLine(RadioGroup1),
                radioLine(RadioGroup2),
                checkLine(CheckBox1),
                checkLine(CheckBox2),
                checkLine(CheckBox3),
                checkLine(CheckBox4),
                [this](const std::u16string& line) {
                    plg = TextToInt(line);
                    if (plg < 0 || plg > 15) plg = 0;
                },
                [this](const std::u16string& line) {
                    psc = TextToReal(line);
                    if (psc <= kSmallestScale) psc = 1.0;
                },
                realLine(pjk),
                realLine(p1x),
                realLine(p1y),
                realLine(p2x),
                realLine(p2y),
                realLine(p3x),
                realLine(p3y),
            };
            const size_t present = std::min(lines.size(), static_cast<size_t>(kSettingsLines));
            for (size_t i = 0; i < present; ++i) apply[i](lines[i]);
        }
    }
    loadedP1 = {p1x, p1y};
    loadedP2 = {p2x, p2y};
    loadedP3 = {p3x, p3y};
}

void TForm1::SaveDatFile() {
    std::vector<std::u16string> lines;
    lines.reserve(kSettingsLines);
    lines.push_back(IntToText(Fmx));
    lines.push_back(IntToText(Fmy));
    for (const auto* combo : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5})
        lines.push_back(IntToText(combo->ItemIndex()));
    for (const auto* edit :
         {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9})
        lines.push_back(edit->Text);
    lines.push_back(IntToText(RadioGroup1.ItemIndex()));
    lines.push_back(IntToText(RadioGroup2.ItemIndex()));
    for (const auto* box : {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4})
        lines.push_back(BoolToText(box->Checked));

    // After a refused run the chain is written back in the frame it was loaded in; after a
    // drawn one it is in the current frame, which the exchange data describes.
    PlanePoint p1{p1x, p1y}, p2{p2x, p2y}, p3{p3x, p3y};
    if (keepLoadedChain || !JG) {
        lines.push_back(IntToText(plg));
        lines.push_back(RealToText(psc));
        lines.push_back(RealToText(pjk));
        if (keepLoadedChain) {
            p1 = loadedP1;
            p2 = loadedP2;
            p3 = loadedP3;
        }
    } else {
        lines.push_back(IntToText(JG->CurLGrp));
        lines.push_back(RealToText(CurrentScale()));
        lines.push_back(RealToText(JG->Jikukaku));
    }
    for (const PlanePoint* p : {&p1, &p2, &p3}) {
        lines.push_back(RealToText(p->x));
        lines.push_back(RealToText(p->y));
    }

    // Written beside the old file and renamed over it: a failed write leaves the old one whole,
    // so the chain drawn so far is never lost to a full disk or a locked file.
    platform::WriteTextLines(DatFile, lines, true);
}
