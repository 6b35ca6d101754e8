// The dialog TForm1: its design (what a form file would hold) and its event handlers.
// The settings file is in Unit1Settings.cpp, the run in Unit1Run.cpp, the writing of both files
// after it in Unit1Save.cpp.
#include "app/Unit1.h"

#include "app/DialogInputs.h"
#include "app/Messages.h"

#include "platform/FileSet.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <new>
#include <utility>

namespace {

constexpr int32_t kFormColor = 192 + 220 * 256 + 192 * 65536;
constexpr int32_t kMemoColor = 187 + 235 * 256 + 244 * 65536;
constexpr int32_t kEditHeight = 21;
constexpr int32_t kComboHeight = 21;
constexpr int32_t kCheckHeight = 17;
// Japanese labels are laid out at one 13-pixel cell per character.
constexpr int32_t kCharCell = 13;
constexpr int32_t kLabelHeight = 13;

const char16_t* const kMarkerItems[] = {u"線矢印", u"△", u"□",  u"Ｏ", u"○",  u"■",
                                        u"▲",      u"●", u"～", u"＞", u"／", u"△"};

// kz38's memo: what it shares with whom and that it adds outside the chain only.
const char16_t* const kKz38MemoLines[] = {
    u"◇垂直寸法線の設定は",  u"　水平寸法線の設定とは", u"　別に呼出・登録しており",
    u"　水平寸法線の設定を", u"　共有利用していません", u"　",
    u"◆設定データは kz37と", u"　共用利用します。",     u"◆追加する寸法線は",
    u"　外側のみです。",     u"　内側には出来ません。", u"　",
};

// kz37's memo: what the three points are, and that kz38 goes on from the chain it starts.
const char16_t* const kKz37MemoLines[] = {
    u"◇直列寸法の最初の",
    u"　寸法を作図します。",
    u"　",
    u"◆指示する３点は",
    u"　１点目：寸法を測る点",
    u"　２点目：寸法を測る点",
    u"　３点目：寸法線の位置",
    u"　",
    u"◆続きの寸法は kz38で",
    u"　外側に追加します。",
    u"◆設定データは kz38と",
    u"　共用利用します。",
    u"　",
};

// Both tools draw through the host's external commands, which cannot reach into blocks.
const char16_t* const kBlockNoteLines[] = {
    u"◆ブロック図形内のもの",  u"　は処理出来ませんので", u"　御注意下さい。",
    u"　ブロック編集内で行う", u"　場合には、本ソフトを", u"　Jw_cadのインストール・",
    u"　フォルダに配置して",   u"　実行を行う必要がある", u"　場合があります。",
};

int32_t CellsWidth(const std::u16string& text) {
    return static_cast<int32_t>(text.size()) * kCharCell;
}

} // namespace

const ToolKind kKz38Tool = {
    .Name = "kz38",
    .Title = u"kz38－垂直寸法線の作図＋",
    .MemoLines = kKz38MemoLines,
    .NeedsSettingsFile = true,
    .PointsNeeded = 1,
    .MissingPointsMessage = kKz38MissingPointsMessage,
    .Run = &TForm1::RunGaibuProc,
    .Plan = &TForm1::ExtensionOfChain,
};

const ToolKind kKz37Tool = {
    .Name = "kz37",
    .Title = u"kz37－垂直寸法線の作図",
    .MemoLines = kKz37MemoLines,
    .NeedsSettingsFile = false,
    .PointsNeeded = 3,
    .MissingPointsMessage = kKz37MissingPointsMessage,
    .Run = &TForm1::RunFirstDimProc,
    .Plan = &TForm1::FirstDimension,
};

TForm1::TForm1(platform::FormHost& host, const ToolKind& tool) : Tool(tool), Host(host) {
    DesignForm();
}

TForm1::~TForm1() = default;

platform::TLabel& TForm1::AddLabel(platform::TControl& parent, const std::u16string& caption,
                                   int32_t left, int32_t top, int32_t width,
                                   platform::TControl* focusControl) {
    auto label = std::make_unique<platform::TLabel>(
        u"Label" + IntToText(static_cast<int32_t>(Labels.size() + 1)));
    label->Parent = &parent;
    label->Caption = caption;
    label->Left = left;
    label->Top = top;
    label->Width = width > 0 ? width : CellsWidth(caption);
    label->Height = kLabelHeight;
    label->FocusControl = focusControl;
    Labels.push_back(std::move(label));
    return *Labels.back();
}

// Builds the dialog the way its form file describes it. Tab order counts across the whole form:
// the twenty inputs 0 to 19, then the two buttons.
void TForm1::DesignForm() {
    Caption = Tool.Title;
    ClientWidth = 493;
    ClientHeight = 407;
    Color = kFormColor;
    Font = {u"Tahoma", 13};

    Panel2.Align = platform::PanelAlign::Bottom;
    Panel2.Left = 0;
    Panel2.Top = ClientHeight - 41;
    Panel2.Width = ClientWidth;
    Panel2.Height = 41;
    Panel2.Color = kFormColor;
    Panel1.Align = platform::PanelAlign::Client;
    Panel1.Left = 0;
    Panel1.Top = 0;
    Panel1.Width = ClientWidth;
    Panel1.Height = ClientHeight - 41;
    Panel1.Color = kFormColor;

    auto place = [](platform::TControl& control, platform::TControl& parent, int32_t left,
                    int32_t top, int32_t width, int32_t height, int32_t tab) {
        control.Parent = &parent;
        control.Left = left;
        control.Top = top;
        control.Width = width;
        control.Height = height;
        control.TabOrder = tab;
    };
    auto edit = [&](platform::TEdit& input, int32_t left, int32_t top, int32_t width, int32_t tab,
                    int32_t maxLength, bool imeOff, const std::u16string& text) {
        place(input, Panel1, left, top, width, kEditHeight, tab);
        input.MaxLength = maxLength;
        input.ImeOff = imeOff;
        input.Text = text;
    };
    auto combo = [&](platform::TComboBox& list, int32_t left, int32_t top, int32_t width,
                     int32_t tab) {
        place(list, Panel1, left, top, width, kComboHeight, tab);
        list.ImeOff = true;
    };

    for (auto* markers : {&ComboBox1, &ComboBox2}) {
        for (const char16_t* item : kMarkerItems) markers->Items.emplace_back(item);
        markers->SetItemIndex(0);
    }
    combo(ComboBox1, 48, 4, 80, 0);
    combo(ComboBox2, 48, 28, 80, 1);
    combo(ComboBox3, 136, 28, 170, 2);
    edit(Edit1, 72, 112, 40, 3, 16, true, u"1");
    edit(Edit2, 200, 56, 105, 4, 32, false, u"");
    edit(Edit3, 200, 80, 105, 5, 32, false, u"");
    edit(Edit4, 200, 252, 105, 6, 16, true, u"0.5");
    combo(ComboBox4, 200, 136, 105, 7);
    for (const char16_t* item : {u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001",
                                 u"0.000001", u"0.0000001", u"0.00000001"})
        ComboBox4.Items.emplace_back(item);
    ComboBox4.SetItemIndex(3);
    edit(Edit7, 48, 64, 50, 8, 8, true, u"3");
    edit(Edit8, 48, 88, 50, 9, 8, true, u"15");
    place(CheckBox1, Panel1, 8, 232, 140, kCheckHeight, 10);
    CheckBox1.Caption = u"３桁毎カンマ付加";
    place(CheckBox2, Panel1, 152, 232, 100, kCheckHeight, 11);
    CheckBox2.Caption = u"単位の付加";
    combo(ComboBox5, 200, 160, 105, 12);
    for (const char16_t* item : {u"切り捨て", u"切り上げ", u"四捨五入"})
        ComboBox5.Items.emplace_back(item);
    ComboBox5.SetItemIndex(2);
    place(RadioGroup1, Panel1, 8, 184, 145, 41, 13);
    RadioGroup1.Caption = u"小数点以下の０表示";
    RadioGroup1.Items = {u"無", u"有"};
    RadioGroup1.Columns = 2;
    RadioGroup1.SetItemIndex(0);
    place(RadioGroup2, Panel1, 160, 184, 145, 41, 14);
    RadioGroup2.Caption = u"寸法値の単位";
    RadioGroup2.Items = {u"mm", u"ｍ"};
    RadioGroup2.Columns = 2;
    RadioGroup2.SetItemIndex(0);
    place(CheckBox3, Panel1, 256, 232, 124, kCheckHeight, 15);
    CheckBox3.Caption = u"寸法値を全角化";
    place(CheckBox4, Panel1, 384, 232, 100, kCheckHeight, 16);
    CheckBox4.Caption = u"寸法図形化";
    edit(Edit5, 200, 276, 105, 17, 16, true, u"2");
    edit(Edit6, 200, 300, 105, 18, 16, true, u"2");
    edit(Edit9, 200, 324, 105, 19, 16, true, u"2");

    place(Memo1, Panel1, 311, 1, 177, 225, -1);
    Memo1.Color = kMemoColor;
    Memo1.ReadOnly = true;
    Memo1.TabStop = false;
    Memo1.VerticalScrollBar = true;
    Memo1.WordWrap = false;
    for (const char16_t* line : Tool.MemoLines) Memo1.Lines.emplace_back(line);
    for (const char16_t* line : kBlockNoteLines) Memo1.Lines.emplace_back(line);

    place(LabelM, Panel1, 0, 348, ClientWidth, 16, -1);
    LabelM.Alignment = platform::TextAlign::Center;

    // In the free space left of the buttons, on OK's middle line; a text longer than its width
    // ends in an ellipsis rather than running under the buttons.
    place(LabelPreview, Panel2, 8, 14, 280, kLabelHeight, -1);
    LabelPreview.AutoSize = false;

    place(Button1, Panel2, 296, 8, 89, 25, 20);
    Button1.Caption = u"ＯＫ (&Y)";
    Button1.Default = true;
    place(Button2, Panel2, 392, 8, 89, 25, 21);
    Button2.Caption = u"キャンセル (&N)";
    Button2.Cancel = true;

    // Labels beside their inputs: the name in front (or above), the unit after. The arrow length's
    // unit and the prefix's name share the 102 px between their inputs and rows only 8 px apart,
    // too close for both texts side by side: they stand a little above and below their rows.
    AddLabel(Panel1, u"始点", 8, 8, 0, &ComboBox1);
    AddLabel(Panel1, u"終点", 8, 32, 0, &ComboBox2);
    AddLabel(Panel1, u"寸法値の文字種", 136, 12, 0, &ComboBox3);
    auto& arrowCaption = AddLabel(Panel1, u"（線矢印）", 8, 52, 60, nullptr);
    arrowCaption.Font = {u"ＭＳ ゴシック", 11};
    arrowCaption.Height = 11;
    AddLabel(Panel1, u"長さ", 8, 68, 0, &Edit7);
    AddLabel(Panel1, u"図寸mm", 102, 70, 42, &Edit7);
    AddLabel(Panel1, u"角度", 8, 92, 0, &Edit8);
    AddLabel(Panel1, u"°", 102, 92, 10, &Edit8);
    AddLabel(Panel1, u"端点倍率", 8, 116, 0, &Edit1);
    AddLabel(Panel1, u"（点マーカ　線矢印を除く）", 116, 116, 180, &Edit1);
    AddLabel(Panel1, u"接頭文字", 148, 54, 0, &Edit2);
    AddLabel(Panel1, u"接尾文字", 148, 86, 0, &Edit3);
    AddLabel(Panel1, u"寸法値の精度", 120, 140, 0, &ComboBox4);
    AddLabel(Panel1, u"寸法値の丸め", 120, 164, 0, &ComboBox5);
    AddLabel(Panel1, u"寸法値と水平線との距離", 52, 256, 0, &Edit4);
    AddLabel(Panel1, u"図寸mm", 309, 256, 42, &Edit4);
    AddLabel(Panel1, u"計測点と寸法補助線の距離", 40, 280, 0, &Edit5);
    AddLabel(Panel1, u"図寸mm", 309, 280, 42, &Edit5);
    AddLabel(Panel1, u"寸法補助線のはみ出し距離", 40, 304, 0, &Edit6);
    AddLabel(Panel1, u"図寸mm", 309, 304, 42, &Edit6);
    AddLabel(Panel1, u"逆矢印の寸法はみだし距離", 40, 328, 0, &Edit9);
    AddLabel(Panel1, u"図寸mm", 309, 328, 42, &Edit9);

    Controls = {&Panel1,      &Panel2,      &ComboBox1, &ComboBox2, &ComboBox3,
                &Edit1,       &Edit2,       &Edit3,     &Edit4,     &ComboBox4,
                &Edit7,       &Edit8,       &CheckBox1, &CheckBox2, &ComboBox5,
                &RadioGroup1, &RadioGroup2, &CheckBox3, &CheckBox4, &Edit5,
                &Edit6,       &Edit9,       &Memo1,     &LabelM,    &LabelPreview};
    for (auto& label : Labels) Controls.push_back(label.get());
    Controls.push_back(&Button1);
    Controls.push_back(&Button2);
}

void TForm1::FormShow() {
    ExeDir = platform::ExecutableFolder();
    DatFile = ExeDir + kDatFileName;
    LabelM.Caption.clear();
    OKflag = false;
    // Another kz37 or kz38 on this folder (a second window of the host, a double start) would
    // read the files this run is about to replace: this one waits, then works on what the other
    // left, or refuses before reading anything, as it does when nothing can keep the other out.
    // TakeToolFolder has said why.
    if (!TakeToolFolder()) {
        Host.Close();
        return;
    }
    // Without the code page's converters every Japanese text would be lost on the way in and out.
    if (!platform::AnsiCodePageReady()) {
        Host.ShowConfirmation(
            FilledMessage(kNoConverterMessage, kReasonField, platform::LastFileError()));
        Host.Close();
        return;
    }
    JG = std::make_unique<TJGdata>();
    const std::u16string hostFile = ExeDir + kTempFileName;
    hostFileReadError.clear();
    if (!JG->OpenTempFile(hostFile) && FileExistsSafe(hostFile))
        hostFileReadError = platform::LastFileError();
    JG->S_Init();

    ComboBox3.Clear();
    ComboBox3.Items.push_back(u"現在の文字種(" + (JG->CurMjs == 0
                                                      ? std::u16string(u"Free)")
                                                      : u"No" + IntToText(JG->CurMjs) + u")"));
    for (int32_t i = 1; i <= 10; ++i) {
        const TJwwMojisyu& type = JG->Mojisyu[static_cast<size_t>(i)];
        ComboBox3.Items.push_back(u"No" + IntToText(i) + u":" + u" W" + RealToText(type.mw) +
                                  u" H" + RealToText(type.mh) + u" D" + RealToText(type.md));
    }

    const bool settingsFound = OpenDatFile();
    OpenChainsFile();
    // Refused before the user fills in anything, closing at once with nothing written.
    if (const std::u16string refusal = RefusalAtShow(settingsFound); !refusal.empty()) {
        Host.ShowConfirmation(refusal);
        Host.Close();
        return;
    }
    if (Tool.NeedsSettingsFile && !ChooseDrawingChain()) return;
    // The first run ever: the value takes the current text type, so that OK works at once.
    if (!settingsFound) ChooseCurrentTextType();
    Host.MoveForm(Fmx, Fmy);
    InputChange();
}

bool TForm1::TakeToolFolder() noexcept {
    using Outcome = platform::FolderLock::Outcome;
    try {
        const std::u16string ownLock = ExeDir + kToolLockFileName;
        // A kz37.dat that links into another folder is written there, where runs of that folder
        // write it too: its folder's lock keeps them apart. Always taken after this folder's own,
        // so that no two runs each hold the lock the other waits for (but for a loop of links,
        // which the wait ends).
        const std::u16string settingsFolder = platform::LinkedFileFolder(ExeDir, kDatFileName);
        const Outcome taken =
            settingsFolder.empty()
                ? ToolFolderLock.Acquire(ownLock, ToolLockWait)
                : ToolFolderLock.Acquire({ownLock, settingsFolder + kToolLockFileName},
                                         ToolLockWait);
        if (taken == Outcome::Busy) {
            Host.ShowConfirmation(kToolFolderBusyMessage);
            return false;
        }
        // Without the lock no other run would be kept from replacing the files this one reads,
        // and what stands in the lock file's place (a folder, a link) is the user's to clear.
        if (taken == Outcome::Unavailable) {
            const platform::FolderLock::Unusable& unusable = ToolFolderLock.LastUnusable();
            Host.ShowConfirmation(LockUnusableMessage(
                unusable.path == ownLock ? std::u16string(kToolLockFileName) : unusable.path,
                unusable.reason));
            return false;
        }
        // A run killed while it put its files in place left them for this one to finish or undo,
        // before anything reads them. Only a run holding the lock does it, and clears a killed
        // run's leftovers: no other writes there. Where another folder's run was killed, its
        // leftovers wait for that folder's next run.
        platform::RecoverReplacement(ExeDir + kJournalFileName);
        platform::RemoveStaleTemporaryFiles(
            {DatFile, ExeDir + kTempFileName, ExeDir + kChainsFileName}, kJournalFileName);
        return true;
    } catch (const std::bad_alloc&) {
        ToolFolderLock.Release();
        return false;
    }
}

// In this order: the host's file that could not be read at all, the chain kz38 extends, the
// points the host hands over for the tool's batch file (none when the tool was started some
// other way), the scale every length is drawn at.
std::u16string TForm1::RefusalAtShow(bool settingsFound) const {
    if (!hostFileReadError.empty())
        return FileMessage(kUnreadMessage, kTempFileName, hostFileReadError);
    if (Tool.NeedsSettingsFile) {
        if (!settingsFound) return kNoChainMessage;
        if (!datFileAsLoaded.readError.empty())
            return FileMessage(kUnreadMessage, kDatFileName, datFileAsLoaded.readError);
        if (!datFileAsLoaded.chainWhole) return kBrokenChainMessage;
    }
    if (!PickedPointsHandedOver()) return Tool.MissingPointsMessage;
    if (!JG->LGrpScaleGiven || !IsLayerGroupScale(CurrentScale())) return kScaleMessage;
    return {};
}

void TForm1::ChooseCurrentTextType() {
    // Before FormShow fills the list an empty entry stands for the current type.
    if (ComboBox3.Items.empty()) ComboBox3.Items.emplace_back();
    ComboBox3.SetItemIndex(0);
}

void TForm1::Button1Click() {
    if (const DialogInput* failed = FirstFailedOkCheck(*this)) {
        Host.ShowMessage(failed->check.message);
        Host.SetFocus(ControlOf(*this, *failed));
        return;
    }
    OKflag = true;
    Host.Close();
}

void TForm1::Button2Click() {
    OKflag = false;
    Host.Close();
}

void TForm1::FormClose() {
    if (OKflag) {
        // The dialog's place as it closes goes into the settings the run leaves to save.
        Fmx = Host.FormLeft();
        Fmy = Host.FormTop();
        AnswerWritten = SaveRunFiles((this->*Tool.Run)());
    }
    JG.reset();
    ToolFolderLock.Release();
}
