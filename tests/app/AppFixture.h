// A tool folder with a host file and a settings file, and a TForm1 shown on a recording host.
#pragma once

#include "tests/support/CommandLines.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"

#include "app/Unit1.h"
#include "platform/System.h"
#include "util/MyFunc.h"

#include <memory>

using namespace testsupport;

// What Jw_cad writes before it starts the tool: the axis angle, the scales, the text types,
// the current attributes and picked point 1 above a chain from height 0 to 1000.
inline std::vector<std::u16string> HostLines() {
    return {u"hk 0",
            u"hs 100 50 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
            u"hzs 420 297",
            u"hcw 2 2.5 3 4 5 6 7 8 9 10",
            u"hch 2 2.5 3 4 5 6 7 8 9 10",
            u"hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1",
            u"hcc 1 1 2 2 2 2 2 2 2 2",
            u"lg0 2",
            u"lgn平面図",
            u"ly1 2",
            u"lyn寸法",
            u"lc2",
            u"lt1",
            u"cn\"$ＭＳ ゴシック",
            u"cn3",
            u"hp1 0 2500"};
}

// Exchange data set up in memory as a run reads it: scale 100 in every layer group but group 1
// (50, as the host file above has it), axis angle 0, layer group 0, layer 1, colour 2, line type
// 1, text type 3 current (width 3, spacing 0.5) and no picked point.
inline void FillExchangeData(TJGdata& jg) {
    jg.LGrpScale.fill(100.0);
    jg.LGrpScale[1] = 50.0;
    jg.CurLGrp = 0;
    jg.CurLay = 1;
    jg.CurCol = 2;
    jg.CurLtp = 1;
    jg.CurFont = u"ＭＳ ゴシック";
    for (int i = 1; i <= 10; ++i)
        jg.Mojisyu[static_cast<size_t>(i)] = {i == 2 ? 2.5 : double(i == 1 ? 2 : i),
                                              i == 2 ? 2.5 : double(i == 1 ? 2 : i),
                                              i <= 2 ? 0.0 : (i <= 6 ? 0.5 : 1.0), i};
    jg.CurMjs = 3;
    if (jg.IPoints.size() < 100) jg.IPoints.resize(100);
}

// The current attributes of FillExchangeData in layer group `group`, as a run sends them first.
inline std::vector<std::u16string> AttributeLines(int32_t group = 0) {
    return {u"lg" + IntToText(group), u"ly1", u"lc2", u"pn2", u"lt1", u"cn\"$ＭＳ ゴシック"};
}

// The lines a run sent after the current attributes, which must come first and be those of
// FillExchangeData in layer group `group`.
inline std::vector<std::u16string> EntityLinesSent(const TJGdata& jg, int32_t group = 0) {
    const std::vector<std::u16string> lines(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
    const std::vector<std::u16string> attributes = AttributeLines(group);
    if (lines.size() < attributes.size()) {
        ADD_FAILURE() << "only " << lines.size() << " lines sent";
        return {};
    }
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 6), attributes);
    return {lines.begin() + 6, lines.end()};
}

// The 31 settings lines as the sibling tool leaves them (the bundled example's).
inline std::vector<std::u16string> SettingsLines() {
    return ExampleSettingsLines();
}

class FormFixture : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetExecutableFolder(folder.Dir()); }
    void TearDown() override { platform::SetExecutableFolder(u""); }

    void WriteHost(const std::vector<std::u16string>& lines) {
        WriteBytes(HostFile(), HostBytes(lines));
    }
    void WriteSettings(const std::vector<std::u16string>& lines) {
        WriteBytes(SettingsFile(), SettingsBytes(lines));
    }
    std::filesystem::path HostFile() const { return folder.File("JWC_TEMP.TXT"); }
    std::filesystem::path SettingsFile() const { return folder.File("kz37.dat"); }

    // Shows the tool's form on the files as they are now.
    TForm1& Show(const ToolKind& tool = kKz38Tool) {
        form = std::make_unique<TForm1>(host, tool);
        form->FormShow();
        return *form;
    }

    ToolFolder folder;
    RecordingHost host;
    std::unique_ptr<TForm1> form;
};
