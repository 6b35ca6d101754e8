// The dialog: its design, showing it, the OK checks in their order, Cancel and the refusal
// without a settings file.
#include "AppFixture.h"

#include "app/Messages.h"

#include "app/SettingsFile.h"

#include "util/MyFunc.h"

#include <algorithm>
#include <set>

using Kind = RecordingHost::Kind;

namespace {

// A control's edges, right and bottom exclusive: a control at left 48 with width 10 covers 48 to
// 57 and has right 58.
struct Rect {
    int32_t left, top, right, bottom;
};

// Left and Top are relative to the control's parent, so two of these rectangles can be compared
// only when the controls share a parent.
Rect Bounds(const platform::TControl& c) {
    return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Pins the frame that the layout tests below build on. The two panels share the client height: the
// bottom one is 41 high and the other takes the remaining 366, with no gap between them.
TEST(DialogDesign, FormHasItsCaptionSizeColourAndTheButtonsOnTheBottomPanel) {
    RecordingHost host;
    TForm1 form(host);
    EXPECT_EQ(form.Caption, u"kz38－垂直寸法線の作図＋");
    EXPECT_EQ(form.ClientWidth, 493);
    EXPECT_EQ(form.ClientHeight, 407);
    // Three colour bytes packed with the lowest first: 192 + 56320 + 12582912 = 12639424.
    EXPECT_EQ(form.Color, 192 + 220 * 256 + 192 * 65536);
    EXPECT_EQ(form.Font.Name, u"Tahoma");
    EXPECT_EQ(form.Font.Height, 13);
    EXPECT_EQ(form.Panel2.Align, platform::PanelAlign::Bottom);
    EXPECT_EQ(form.Panel2.Height, 41);
    // Top is checked through the sum, so it must be 366; a panel of the right height placed
    // elsewhere would fail.
    EXPECT_EQ(form.Panel2.Top + form.Panel2.Height, 407);
    EXPECT_EQ(form.Panel1.Align, platform::PanelAlign::Client);
    EXPECT_EQ(form.Panel1.Height, 407 - 41);
    EXPECT_EQ(form.Button1.Caption, u"ＯＫ (&Y)");
    EXPECT_TRUE(form.Button1.Default);
    EXPECT_EQ(form.Button2.Caption, u"キャンセル (&N)");
    EXPECT_TRUE(form.Button2.Cancel);
    EXPECT_EQ(form.Button1.Parent, &form.Panel2);
    EXPECT_EQ(form.Button2.Parent, &form.Panel2);
}

// The inputs in tab order with their place, defaults and limits; the buttons follow Edit9.
TEST(DialogDesign, InputsInTabOrderWithPlacesDefaultsAndLimits) {
    RecordingHost host;
    TForm1 form(host);
    // One row of the table below. A null text marks a control that is not an edit, and its
    // maxLength is then not looked at.
    struct Input {
        platform::TControl* control;
        int32_t left, top;
        int32_t maxLength; // edits only
        const char16_t* text;
    };
    // The position of a row is the tab order it expects, from 0 for ComboBox1 to 19 for Edit9.
    // Inserting or moving a row shifts the expected order of those after it, and the button orders
    // checked after the loop must then move too.
    const Input inputs[] = {
        {&form.ComboBox1, 48, 4, 0, nullptr},
        {&form.ComboBox2, 48, 28, 0, nullptr},
        {&form.ComboBox3, 136, 28, 0, nullptr},
        {&form.Edit1, 72, 112, 16, u"1"},
        {&form.Edit2, 200, 56, 32, u""},
        {&form.Edit3, 200, 80, 32, u""},
        {&form.Edit4, 200, 252, 16, u"0.5"},
        {&form.ComboBox4, 200, 136, 0, nullptr},
        {&form.Edit7, 48, 64, 8, u"3"},
        {&form.Edit8, 48, 88, 8, u"15"},
        {&form.CheckBox1, 8, 232, 0, nullptr},
        {&form.CheckBox2, 152, 232, 0, nullptr},
        {&form.ComboBox5, 200, 160, 0, nullptr},
        {&form.RadioGroup1, 8, 184, 0, nullptr},
        {&form.RadioGroup2, 160, 184, 0, nullptr},
        {&form.CheckBox3, 256, 232, 0, nullptr},
        {&form.CheckBox4, 384, 232, 0, nullptr},
        {&form.Edit5, 200, 276, 16, u"2"},
        {&form.Edit6, 200, 300, 16, u"2"},
        {&form.Edit9, 200, 324, 16, u"2"},
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        const Input& in = inputs[i];
        SCOPED_TRACE(platform::Utf16ToUtf8(in.control->Name));
        EXPECT_EQ(in.control->TabOrder, static_cast<int32_t>(i));
        EXPECT_EQ(in.control->Parent, &form.Panel1);
        EXPECT_EQ(in.control->Left, in.left);
        EXPECT_EQ(in.control->Top, in.top);
        // Edit2 and Edit3 hold the prefix and suffix of the dimension text, which may be Japanese.
        // The other edits hold numbers, so an input method would only get in the way there, and
        // the lists take no typed Japanese either.
        const bool imeAllowed = in.control == &form.Edit2 || in.control == &form.Edit3;
        if (in.control->Kind != platform::ControlKind::CheckBox &&
            in.control->Kind != platform::ControlKind::RadioGroup) {
            EXPECT_EQ(in.control->ImeOff, !imeAllowed);
        }
        // The test is on the pointer, not on the text. It also guards the cast, which is
        // unchecked: giving a text to a row whose control is not a TEdit would be undefined
        // behaviour.
        if (in.text) {
            const auto& edit = static_cast<const platform::TEdit&>(*in.control);
            EXPECT_EQ(edit.Text, in.text);
            EXPECT_EQ(edit.MaxLength, in.maxLength);
        }
    }
    EXPECT_EQ(form.Button1.TabOrder, 20);
    EXPECT_EQ(form.Button2.TabOrder, 21);
    // The memo stands outside the tab order, which agrees with its TabStop being false in the memo
    // test.
    EXPECT_EQ(form.Memo1.TabOrder, -1);

    // The run receives the index of the chosen marker, not its text, so the order of this list
    // carries meaning. △ stands at both index 1 and index 11, and only the index tells the two
    // apart.
    const std::vector<std::u16string> markers = {u"線矢印", u"△", u"□",  u"Ｏ", u"○",  u"■",
                                                 u"▲",      u"●", u"～", u"＞", u"／", u"△"};
    EXPECT_EQ(form.ComboBox1.Items, markers);
    EXPECT_EQ(form.ComboBox2.Items, markers);
    EXPECT_EQ(form.ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(form.ComboBox2.ItemIndex(), 0);
    // Nothing is selected at design time because the text types come in when the dialog is shown.
    // Left at -1, the OK check for the text type would refuse.
    EXPECT_EQ(form.ComboBox3.ItemIndex(), -1);
    // The index equals the number of decimals: index 0 is "1", index 3 is "0.001" and index 8 is
    // "0.00000001". An entry added anywhere but at the end would break that relation.
    EXPECT_EQ(form.ComboBox4.Items,
              (std::vector<std::u16string>{u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001",
                                           u"0.000001", u"0.0000001", u"0.00000001"}));
    EXPECT_EQ(form.ComboBox4.ItemIndex(), 3);
    EXPECT_EQ(form.ComboBox5.Items,
              (std::vector<std::u16string>{u"切り捨て", u"切り上げ", u"四捨五入"}));
    // Index 2 is 四捨五入, rounding half up; like the markers, the rounding reaches the run as an
    // index.
    EXPECT_EQ(form.ComboBox5.ItemIndex(), 2);
    EXPECT_EQ(form.RadioGroup1.Caption, u"小数点以下の０表示");
    EXPECT_EQ(form.RadioGroup1.Items, (std::vector<std::u16string>{u"無", u"有"}));
    EXPECT_EQ(form.RadioGroup1.Columns, 2);
    EXPECT_EQ(form.RadioGroup1.ItemIndex(), 0);
    EXPECT_EQ(form.RadioGroup2.Caption, u"寸法値の単位");
    EXPECT_EQ(form.RadioGroup2.Items, (std::vector<std::u16string>{u"mm", u"ｍ"}));
    EXPECT_EQ(form.RadioGroup2.Columns, 2);
    EXPECT_EQ(form.RadioGroup2.ItemIndex(), 0);
    EXPECT_EQ(form.CheckBox1.Caption, u"３桁毎カンマ付加");
    EXPECT_EQ(form.CheckBox2.Caption, u"単位の付加");
    EXPECT_EQ(form.CheckBox3.Caption, u"寸法値を全角化");
    EXPECT_EQ(form.CheckBox4.Caption, u"寸法図形化");
}

// The memo's text is broken into lines by hand, sometimes in mid-sentence. Word wrap is off, so
// these breaks are the ones shown, and a changed wording has to be split again to suit the memo's
// width.
TEST(DialogDesign, MemoHoldsItsTwentyOneLines) {
    RecordingHost host;
    TForm1 form(host);
    const std::vector<std::u16string> lines = {
        u"◇垂直寸法線の設定は",    u"　水平寸法線の設定とは", u"　別に呼出・登録しており",
        u"　水平寸法線の設定を",   u"　共有利用していません", u"　",
        u"◆設定データは kz37と",   u"　共用利用します。",     u"◆追加する寸法線は",
        u"　外側のみです。",       u"　内側には出来ません。", u"　",
        u"◆ブロック図形内のもの",  u"　は処理出来ませんので", u"　御注意下さい。",
        u"　ブロック編集内で行う", u"　場合には、本ソフトを", u"　Jw_cadのインストール・",
        u"　フォルダに配置して",   u"　実行を行う必要がある", u"　場合があります。"};
    EXPECT_EQ(form.Memo1.Lines, lines);
    EXPECT_EQ(form.Memo1.Lines[5], std::u16string(1, u'\u3000'));
    EXPECT_EQ(form.Memo1.Left, 311);
    EXPECT_EQ(form.Memo1.Top, 1);
    EXPECT_EQ(form.Memo1.Width, 177);
    EXPECT_EQ(form.Memo1.Height, 225);
    EXPECT_EQ(form.Memo1.Color, 187 + 235 * 256 + 244 * 65536);
    EXPECT_TRUE(form.Memo1.ReadOnly);
    EXPECT_FALSE(form.Memo1.TabStop);
    EXPECT_TRUE(form.Memo1.VerticalScrollBar);
    EXPECT_FALSE(form.Memo1.WordWrap);
}

// kz37 is the same dialog under its own caption and memo: every control where kz38 has it, with
// the same captions, limits and defaults, so both read and write kz37.dat alike.
TEST(DialogDesign, Kz37HasKz38sControlsUnderItsOwnCaptionAndMemo) {
    RecordingHost host;
    const TForm1 kz38(host, kKz38Tool);
    const TForm1 kz37(host, kKz37Tool);
    EXPECT_EQ(kz37.Caption, u"kz37－垂直寸法線の作図");
    // Its memo names the three points, sends the user on to kz38, and ends with the same note
    // on block figures as kz38's.
    const std::vector<std::u16string>& memo = kz37.Memo1.Lines;
    // Looks for a part of a line, so the wording around the searched text may change without
    // failing the test.
    const auto says = [&memo](std::u16string_view text) {
        return std::any_of(memo.begin(), memo.end(), [text](const std::u16string& line) {
            return line.find(text) != std::u16string::npos;
        });
    };
    for (std::u16string_view text :
         {u"１点目：寸法を測る点", u"２点目：寸法を測る点", u"３点目：寸法線の位置", u"kz38"})
        EXPECT_TRUE(says(text)) << platform::Utf16ToUtf8(std::u16string(text));
    EXPECT_NE(memo, kz38.Memo1.Lines);
    // Counted from the end because the two memos need not be equally long. In kz38's memo of 21
    // lines the note starts at index 12 and runs to 20.
    const size_t blockNote = 9; // "◆ブロック図形内のもの" to the end
    // These two stop the test rather than let it go on: end() - blockNote on a shorter memo would
    // point before its beginning. Greater, not equal, also demands some text ahead of the note.
    ASSERT_GT(memo.size(), blockNote);
    ASSERT_GT(kz38.Memo1.Lines.size(), blockNote);
    EXPECT_TRUE(std::equal(memo.end() - blockNote, memo.end(), kz38.Memo1.Lines.end() - blockNote));
    EXPECT_EQ(memo[memo.size() - blockNote], u"◆ブロック図形内のもの");
    EXPECT_EQ(SettingsLinesOf(kz37), SettingsLinesOf(kz38));
    // Stops the test on a difference, since the loop uses one index for both lists. Controls are
    // paired by position, so the order of the lists must agree as well.
    ASSERT_EQ(kz37.Controls.size(), kz38.Controls.size());
    for (size_t i = 0; i < kz37.Controls.size(); ++i) {
        const platform::TControl& a = *kz37.Controls[i];
        const platform::TControl& b = *kz38.Controls[i];
        SCOPED_TRACE(platform::Utf16ToUtf8(b.Name));
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ((std::vector<int32_t>{a.Left, a.Top, a.Width, a.Height, a.TabOrder, a.Color}),
                  (std::vector<int32_t>{b.Left, b.Top, b.Width, b.Height, b.TabOrder, b.Color}));
        EXPECT_EQ(a.Caption, b.Caption);
        EXPECT_EQ(a.ImeOff, b.ImeOff);
    }
    // MaxLength belongs to TEdit and cannot be read through the TControl references above. A
    // pointer to member picks the same edit out of both forms.
    for (platform::TEdit TForm1::*edit :
         {&TForm1::Edit1, &TForm1::Edit2, &TForm1::Edit3, &TForm1::Edit4, &TForm1::Edit5,
          &TForm1::Edit6, &TForm1::Edit7, &TForm1::Edit8, &TForm1::Edit9})
        EXPECT_EQ((kz37.*edit).MaxLength, (kz38.*edit).MaxLength);
}

// Every control once, parents first, inside its parent, and no two of Panel1's children on
// top of each other (the memo and the status line included).
TEST(DialogDesign, ControlsListedParentsFirstAndLaidOutWithoutOverlap) {
    RecordingHost host;
    TForm1 form(host);
    std::set<const platform::TControl*> seen;
    for (const platform::TControl* c : form.Controls) {
        // insert reports false in second when the control is already in the set, which is how a
        // control listed twice is caught.
        EXPECT_TRUE(seen.insert(c).second) << platform::Utf16ToUtf8(c->Name);
        if (c->Parent) {
            // Works because the list is walked in order: a parent listed after its child has not
            // been seen yet and fails here.
            EXPECT_TRUE(seen.count(c->Parent)) << platform::Utf16ToUtf8(c->Name);
        }
    }
    // 27 is the twenty inputs, two buttons, the memo, two panels, LabelM and LabelPreview. Caption
    // labels are counted by their own list, so adding one leaves the 27 alone, while a new control
    // of another sort changes it.
    EXPECT_EQ(form.Controls.size(), 27 + form.Labels.size());

    // Within each panel, nothing overlaps and nothing reaches past its edges: the inputs and
    // their labels, and the line left of OK beside the buttons.
    for (const platform::TPanel* panel : {&form.Panel1, &form.Panel2}) {
        std::vector<const platform::TControl*> children;
        for (const platform::TControl* c : form.Controls) {
            // Positions count from the parent's corner, so children of different panels are not
            // comparable; controls inside neither panel directly are passed over.
            if (c->Parent != panel) continue;
            const Rect r = Bounds(*c);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= panel->Width &&
                        r.bottom <= panel->Height)
                << platform::Utf16ToUtf8(c->Name);
            // Compares with the children met so far, and the control is added only afterwards. So
            // each pair is tested once and no control is compared with itself.
            for (const platform::TControl* other : children)
                EXPECT_FALSE(Overlap(r, Bounds(*other)))
                    << platform::Utf16ToUtf8(c->Name) << " overlaps "
                    << platform::Utf16ToUtf8(other->Name);
            children.push_back(c);
        }
    }
    // The line stands on OK's middle line, and keeps its width whatever its text.
    EXPECT_EQ(form.LabelPreview.Parent, &form.Panel2);
    // Both sides are twice the middle line. Halving in integers would lose half a pixel: top 8
    // with height 25 has its middle at 20.5, which stays exact as 41.
    EXPECT_EQ(2 * form.LabelPreview.Top + form.LabelPreview.Height,
              2 * form.Button1.Top + form.Button1.Height);
    EXPECT_FALSE(form.LabelPreview.AutoSize);

    const platform::TLabel* arrowCaption = nullptr;
    // These labels are found by their caption because they have no member of their own in the
    // form. Changing that caption therefore fails the assertion below, which also keeps the null
    // pointer from being used.
    for (const auto& label : form.Labels)
        if (label->Caption == u"（線矢印）") arrowCaption = label.get();
    ASSERT_NE(arrowCaption, nullptr);
    EXPECT_EQ(arrowCaption->Font.Name, u"ＭＳ ゴシック");
    EXPECT_EQ(arrowCaption->Font.Height, 11);
    EXPECT_EQ(form.LabelM.Height, 16);
    EXPECT_EQ(form.LabelM.Alignment, platform::TextAlign::Center);
}

// Puts a host file and a settings file in place before each test. Both must exist before Show is
// called: without the settings file the tool refuses and closes instead of showing the dialog.
class ShownDialog : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        WriteHost(HostLines());
        WriteSettings(SettingsLines());
    }
};

TEST_F(ShownDialog, ShowFillsTextTypesLoadsSettingsAndMovesTheForm) {
    TForm1& f = Show();
    EXPECT_EQ(f.ExeDir, folder.Dir());
    EXPECT_EQ(f.DatFile, folder.Dir() + u"kz37.dat");
    // Entry 0 is the current type named by the host's file, and entries 1 to 10 are the numbered
    // types, so an index above 0 is also the type's number.
    const std::vector<std::u16string> types = {
        u"現在の文字種(No3)", u"No1: W2 H2 D0",   u"No2: W2.5 H2.5 D0", u"No3: W3 H3 D0.5",
        u"No4: W4 H4 D0.5",   u"No5: W5 H5 D0.5", u"No6: W6 H6 D0.5",   u"No7: W7 H7 D1",
        u"No8: W8 H8 D1",     u"No9: W9 H9 D1",   u"No10: W10 H10 D1"};
    EXPECT_EQ(f.ComboBox3.Items, types);
    EXPECT_EQ(f.ComboBox3.ItemIndex(), 0);
    // The whole event list is compared, so a message or a close request during a normal show would
    // fail here, not just a wrong position.
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 120, 80}}));
    EXPECT_TRUE(f.LabelM.Caption.empty());
    EXPECT_FALSE(f.OKflag);
}

// A number outside the list is shown as it stands: 12 and -1 appear unchanged although the entries
// end at No10. Only 0 has a word of its own.
TEST_F(ShownDialog, CurrentTextTypeEntryShowsFreeOrTheNumberAsItIs) {
    const struct {
        const char16_t* line;
        const char16_t* entry;
    } cases[] = {{u"cn0 2.5 2.5 0 2", u"現在の文字種(Free)"},
                 {u"cn12", u"現在の文字種(No12)"},
                 {u"cn-1", u"現在の文字種(No-1)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.line));
        auto lines = HostLines();
        // Replaces the "cn3" line of the standard host file. If that line were renamed there,
        // nothing would be replaced and the entry would not match.
        for (auto& line : lines)
            if (line == u"cn3") line = c.line;
        WriteHost(lines);
        TForm1& f = Show();
        EXPECT_EQ(f.ComboBox3.Items.at(0), c.entry);
    }
}

// Each check fails alone (all others passing), in the table's order; the message and focus
// are those of the first failing check, and the dialog stays open. The messages are written out
// here rather than taken from the catalogue: this table pins their exact text.
TEST_F(ShownDialog, OkChecksReportTheFirstFailureAndKeepTheDialogOpen) {
    // spoil is a plain function pointer, so the lambdas in the table cannot capture anything; they
    // reach the form through their argument. focus is the name of the control that gets the focus.
    struct Case {
        const char* what;
        void (*spoil)(TForm1&);
        const char16_t* message; // nullptr: the check passes
        const char16_t* focus;
    };
    // The rows pin the limits: arrow length above 0 up to and including 1000, arrow angle above 0
    // and below 180, gaps and overshoots from 0 up. An edit that is no number reads as 0, so a
    // word is refused for the magnification, which must be above 0, but accepted for the point
    // gap.
    const Case cases[] = {
        {"no start marker", [](TForm1& f) { f.ComboBox1.SetItemIndex(-1); },
         u"始点側の端点・矢印を指定して下さい", u"ComboBox1"},
        {"no end marker", [](TForm1& f) { f.ComboBox2.SetItemIndex(-1); },
         u"終点側の端点・矢印を指定して下さい", u"ComboBox2"},
        {"magnification 0", [](TForm1& f) { f.Edit1.Text = u"0"; },
         u"端点（点マーカ）の倍率を指定して下さい", u"Edit1"},
        {"magnification a word", [](TForm1& f) { f.Edit1.Text = u"abc"; },
         u"端点（点マーカ）の倍率を指定して下さい", u"Edit1"},
        {"magnification empty", [](TForm1& f) { f.Edit1.Text = u""; },
         u"端点（点マーカ）の倍率を指定して下さい", u"Edit1"},
        {"arrow length 0", [](TForm1& f) { f.Edit7.Text = u"0"; }, u"矢印の長さを入力して下さい",
         u"Edit7"},
        {"arrow length 1000", [](TForm1& f) { f.Edit7.Text = u"1000"; }, nullptr, nullptr},
        {"arrow length 1000.001", [](TForm1& f) { f.Edit7.Text = u"1000.001"; },
         u"矢印の長さを入力して下さい", u"Edit7"},
        {"arrow angle 0", [](TForm1& f) { f.Edit8.Text = u"0"; }, u"矢印の角度を入力して下さい",
         u"Edit8"},
        {"arrow angle 179.999", [](TForm1& f) { f.Edit8.Text = u"179.999"; }, nullptr, nullptr},
        {"arrow angle 180", [](TForm1& f) { f.Edit8.Text = u"180"; }, u"矢印の角度を入力して下さい",
         u"Edit8"},
        {"no text type", [](TForm1& f) { f.ComboBox3.SetItemIndex(-1); },
         u"寸法値の文字種類を指定して下さい", u"ComboBox3"},
        {"no precision", [](TForm1& f) { f.ComboBox4.SetItemIndex(-1); },
         u"寸法値の精度を指定して下さい", u"ComboBox4"},
        {"no rounding", [](TForm1& f) { f.ComboBox5.SetItemIndex(-1); },
         u"寸法値の丸め方法を指定して下さい", u"ComboBox5"},
        {"no zero display", [](TForm1& f) { f.RadioGroup1.SetItemIndex(-1); },
         u"寸法値の小数点以下０表示を無しか有りか指定して下さい", u"RadioGroup1"},
        {"no unit", [](TForm1& f) { f.RadioGroup2.SetItemIndex(-1); },
         u"寸法値の単位をmmかｍか指定して下さい", u"RadioGroup2"},
        {"point gap negative", [](TForm1& f) { f.Edit5.Text = u"-0.001"; },
         u"計測点と寸法補助線の距離　を入力して下さい", u"Edit5"},
        {"point gap a word", [](TForm1& f) { f.Edit5.Text = u"x"; }, nullptr, nullptr},
        {"overshoot negative", [](TForm1& f) { f.Edit6.Text = u"-1"; },
         u"寸法補助線のはみ出し距離　を入力して下さい", u"Edit6"},
        {"reverse overshoot negative", [](TForm1& f) { f.Edit9.Text = u"-1"; },
         u"逆矢印の寸法はみだし距離　を入力して下さい", u"Edit9"},
        {"reverse overshoot empty", [](TForm1& f) { f.Edit9.Text = u""; }, nullptr, nullptr},
        {"text gap negative is not checked", [](TForm1& f) { f.Edit4.Text = u"-5"; }, nullptr,
         nullptr},
        {"magnification and point gap both bad",
         [](TForm1& f) {
             // Both values are refused by their own checks, so the expected message shows that the
             // magnification is checked before the point gap.
             f.Edit1.Text = u"-1";
             f.Edit5.Text = u"-1";
         },
         u"端点（点マーカ）の倍率を指定して下さい", u"Edit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = Show();
        // Show has already recorded its Move. Without clearing, that event would head the list and
        // the exact comparisons below would fail.
        host.Clear();
        c.spoil(f);
        f.Button1Click();
        if (c.message) {
            // The message must come before the focus, and the absence of a Close event is what
            // proves that the dialog stays open.
            EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Message, c.message},
                                                                      {Kind::Focus, c.focus}}));
            EXPECT_FALSE(f.OKflag);
        } else {
            EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Close, {}}}));
            EXPECT_TRUE(f.OKflag);
        }
    }
}

// Cancel after a failed OK: both files stay as they were, byte for byte.
TEST_F(ShownDialog, CancelAfterAFailedOkWritesNothing) {
    // Read before Show, so that a write while showing the dialog would be noticed as well as one
    // on closing.
    const std::string hostBefore = ReadBytes(HostFile());
    const std::string settingsBefore = ReadBytes(SettingsFile());
    TForm1& f = Show();
    f.Edit7.Text = u"0";
    f.Button1Click();
    f.Button2Click();
    EXPECT_TRUE(host.CloseRequested);
    EXPECT_FALSE(f.OKflag);
    // The recording host only notes the close request, so the test has to call FormClose itself.
    // This is the step where an accepted dialog writes its answer.
    f.FormClose();
    EXPECT_EQ(f.JG, nullptr);
    EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
    EXPECT_EQ(ReadBytes(SettingsFile()), settingsBefore);
}

// Uses FormFixture directly, because ShownDialog would write the settings file whose absence is
// tested here. The refusal comes from Show itself: a confirmation, then a close request, and no
// Move.
TEST_F(FormFixture, WithoutSettingsFileTheToolRefusesAndWritesNothing) {
    WriteHost(HostLines());
    const std::string hostBefore = ReadBytes(HostFile());
    TForm1& f = Show();
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Confirmation, kNoChainMessage},
                                                              {Kind::Close, {}}}));
    // Closing after the refusal must neither touch the host's file nor create a settings file with
    // default values.
    f.FormClose();
    EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}
