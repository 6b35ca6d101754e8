// The demo's whole chain through the batch files, as scripts/demo plays it with the kzhost
// command: kz37.bat starts the chain, kz38.bat extends it above and below in a layer group of
// another scale, kz38q.bat (no dialog, the last run's options) at an axis angle of 30, and
// refuses a point inside it. After every step the chain stored in kz37.dat and the entities the
// host drew are exactly the expected ones.
#include "HostTestSupport.h"

#include "app/SettingsFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hosttest::Describe;
using kzhost::Utf8;
using testsupport::ToolFolder;

struct DemoStep {
    const char* name;
    std::vector<std::string> args; // after "batch --work W": host settings, --bat, points
    const char* printed;           // what kzhost prints for the run
    // kz37.dat's chain afterwards: layer group, scale, axis angle, p1, p2, p3.
    std::vector<std::string> chain;
    // The entities the run added, in the order the host carried them out; none when refused.
    std::vector<std::string> drawn;
};

// Group 0 is at 1:100 and group 1 at 1:50 in kzhost's default host; every line is drawn on
// layer 1 in colour 2 and line type 1, with the attribute bit z3 that both batch files ask the
// host to honour (#zz). kz37 measures from (0, 0) to (0, 1000) with its dimension line through
// x = 1500: extension lines 2 mm (200) from the measured points to 2 mm beyond the line, arrows
// of 3 mm (300) at 15 degrees, the value 0.5 mm (50) left of the line in text type 3.
const DemoStep kDemo[] = {
    {"kz37.bat starts the chain",
     {"--lgrp", "0", "--angle", "0", "--bat", "kz37.bat", "--point", "0,0", "--point", "0,1000",
      "--point", "1500,500"},
     "chain started\n",
     {"0", "100", "0", "0", "0", "0", "1000", "1500", "500"},
     // Both extension lines, the dimension line, its value, two strokes at each end.
     {"line g0 l1 c2 t1 a4 crv0 200 0 1700 0", "line g0 l1 c2 t1 a4 crv0 200 1000 1700 1000",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1500 1000", "text g0 l1 c2 t1 a4 cn3 h3 '1000'",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1422.35428646924 289.777747886721",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1577.64571353076 289.77774788672",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1577.64571353076 710.22225211328",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1422.35428646924 710.222252113279"}},
    {"kz38.bat above the chain",
     {"--bat", "kz38.bat", "--point", "0,2500"},
     "extended above\n",
     {"0", "100", "0", "0", "0", "0", "2500", "1500", "500"},
     // One extension line at the new end, the dimension from the old upper end to the point.
     {"line g0 l1 c2 t1 a4 crv0 200 2500 1700 2500", "line g0 l1 c2 t1 a4 crv0 1500 1000 1500 2500",
      "text g0 l1 c2 t1 a4 cn3 h3 '1500'",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1422.35428646924 1289.77774788672",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1577.64571353076 1289.77774788672",
      "line g0 l1 c2 t1 a4 crv0 1500 2500 1577.64571353076 2210.22225211328",
      "line g0 l1 c2 t1 a4 crv0 1500 2500 1422.35428646924 2210.22225211328"}},
    {"kz38.bat below, in group 1 at 1:50",
     {"--lgrp", "1", "--bat", "kz38.bat", "--point", "0,-400"},
     "extended below\n",
     // The chain in group 1's units: every point of group 0 halved.
     {"1", "50", "0", "0", "-400", "0", "1250", "750", "250"},
     // 8 mm on paper, room for both arrows of 3 mm (150 at 1:50): they stay inside.
     {"line g1 l1 c2 t1 a4 crv0 100 -400 850 -400", "line g1 l1 c2 t1 a4 crv0 750 -400 750 0",
      "text g1 l1 c2 t1 a4 cn3 h3 '400'",
      "line g1 l1 c2 t1 a4 crv0 750 -400 711.177143234622 -255.11112605664",
      "line g1 l1 c2 t1 a4 crv0 750 -400 788.822856765378 -255.11112605664",
      "line g1 l1 c2 t1 a4 crv0 750 0 788.822856765378 -144.88887394336",
      "line g1 l1 c2 t1 a4 crv0 750 0 711.177143234622 -144.88887394336"}},
    {"kz38q.bat at the axis angle 30, 1200 beyond the top",
     {"--lgrp", "0", "--angle", "30", "--bat", "kz38q.bat", "--point", "-600,3539.23048454133"},
     "extended above\n",
     // Back in group 0's units: the lower end (0, -400) at 1:50 is (0, -800) at 1:100.
     {"0", "100", "30", "0", "-800", "-600", "3539.23048454133", "1500", "500"},
     // The axis turned since the chain was stored: extension lines at both ends of the new
     // dimension, 2 mm along the turned axis from the measured points, and a dimension line
     // 1200 long parallel to the axis's y direction, through the chain's line.
     {"line g0 l1 c2 t1 a4 crv0 173.205080756888 2600 432.17967697245 2749.51905283833",
      "line g0 l1 c2 t1 a4 crv0 -426.794919243112 3639.23048454133 -167.820323027551 "
      "3788.74953737966",
      "line g0 l1 c2 t1 a4 crv0 258.974596215563 2649.51905283833 -341.025403784438 "
      "3688.74953737966",
      "text g0 l1 c2 t1 a4 cn3 h3 '1200'",
      "line g0 l1 c2 t1 a4 crv0 258.974596215563 2649.51905283833 46.842561859599 2861.65108719429",
      "line g0 l1 c2 t1 a4 crv0 258.974596215563 2649.51905283833 181.328882684807 "
      "2939.29680072505",
      "line g0 l1 c2 t1 a4 crv0 -341.025403784438 3688.74953737966 -128.893369428474 "
      "3476.6175030237",
      "line g0 l1 c2 t1 a4 crv0 -341.025403784438 3688.74953737966 -263.379690253682 "
      "3398.97178949294"}},
    {"kz38q.bat inside the chain",
     {"--bat", "kz38q.bat", "--point", "0,1000"},
     "refused: inside the chain (直前作図した垂直寸法線の内側を指定する事は出来ません。)\n",
     {"0", "100", "30", "0", "-800", "-600", "3539.23048454133", "1500", "500"},
     {}},
};

std::vector<std::string> StoredChain(const ToolFolder& tool) {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    EXPECT_TRUE(platform::ReadTextLines(tool.path.u16string() + u"/kz37.dat", lines, encoding));
    EXPECT_EQ(lines.size(), static_cast<size_t>(SettingsLine::Count));
    std::vector<std::string> chain;
    for (int32_t line = SettingsLine::LayerGroup; line < SettingsLine::Count; ++line)
        if (static_cast<size_t>(line) < lines.size())
            chain.push_back(Utf8(lines[static_cast<size_t>(line)]));
    return chain;
}

TEST(HostDemoChain, Kz37BatThenKz38BatAndKz38qBatLeaveTheExpectedChainAndEntitiesAfterEveryStep) {
    ToolFolder work, tool;
    ASSERT_TRUE(hosttest::CopyShippedBatch(tool.path, "kz37.bat"));
    ASSERT_TRUE(hosttest::CopyShippedBatch(tool.path, "kz38.bat"));
    ASSERT_TRUE(hosttest::CopyShippedBatch(tool.path, "kz38q.bat"));
    const kzhost::WorkFolder folder(work.path.u16string());
    size_t runsBefore = 0;
    for (const DemoStep& step : kDemo) {
        SCOPED_TRACE(step.name);
        std::vector<std::string> args = {KZHOST_TOOL,        "batch",      "--work",
                                         work.path.string(), "--tool-dir", tool.path.string()};
        args.insert(args.end(), step.args.begin(), step.args.end());
        bool finished = false;
        const std::string log = work.path.string() + "/kzhost.log";
        EXPECT_EQ(kzhost::RunProgram(args, work.path.string(), log, 60, finished), 0);
        ASSERT_TRUE(finished);
        std::string printed;
        platform::ReadFileBytes(kzhost::FromUtf8(log), printed);
        EXPECT_EQ(printed, step.printed);

        EXPECT_EQ(StoredChain(tool), step.chain);
        const kzhost::HostDrawing drawing =
            kzhost::ReadDrawing(folder.LoadDrawingLines(folder.LoadState()));
        std::vector<std::string> drawn;
        for (size_t run = runsBefore; run < drawing.runs.size(); ++run)
            for (const std::string& entity : Describe(*drawing.runs[run])) drawn.push_back(entity);
        EXPECT_EQ(drawn, step.drawn);
        runsBefore = drawing.runs.size();
    }
}

} // namespace
