// A tool folder with a host file and a settings file, and a TForm1 shown on a recording host.
#pragma once

#include "tests/support/CommandLines.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"

#include "app/Unit1.h"
#include "platform/System.h"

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

// The 31 settings lines as the sibling tool leaves them (the bundled example's).
inline std::vector<std::u16string> SettingsLines() {
    return ExampleSettingsLines();
}

class FormFixture : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetExecutableFolder(folder.Dir()); }
    void TearDown() override {
        platform::SetExecutableFolder(u"");
        ExeDir.clear();
    }

    void WriteHost(const std::vector<std::u16string>& lines) {
        WriteBytes(HostFile(), HostBytes(lines));
    }
    void WriteSettings(const std::vector<std::u16string>& lines) {
        WriteBytes(SettingsFile(), SettingsBytes(lines));
    }
    std::filesystem::path HostFile() const { return folder.File("JWC_TEMP.TXT"); }
    std::filesystem::path SettingsFile() const { return folder.File("kz37.dat"); }

    // Shows the form on the files as they are now.
    TForm1& Show() {
        form = std::make_unique<TForm1>(host);
        form->FormShow();
        return *form;
    }

    ToolFolder folder;
    RecordingHost host;
    std::unique_ptr<TForm1> form;
};
