// The demo's chains through the batch files, as scripts/demo plays them with the kzhost command:
// two drawings, 平面図 (A) and 断面図 (B), each a work folder naming its file, share one tool
// folder. kz37.bat starts a chain in each; kz38.bat extends A's above and B's below in a layer
// group of another scale; kz38q.bat (no dialog, the last run's options) extends A's at an axis
// angle of 30 and refuses a point inside B's; in 立面図 (C), a drawing with no chain, kz38q.bat is
// refused. Each drawing's chain grows from its own ends: after every step the chain stored in
// kz37.dat and the entities the host drew are exactly the expected ones, and the other drawings
// are as they were.
#include "HostTestSupport.h"

#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using hosttest::Describe;
using kzhost::Utf8;
using testsupport::ToolFolder;

struct DemoStep {
    const char* name;
    char drawing;                  // 'A', 'B' or 'C': the work folder it runs in
    std::vector<std::string> args; // after "batch --work W --tool-dir T": --drawing, host
                                   // settings, --bat, points
    // What kzhost prints for the run; none for the refusal in a drawing without a chain of its
    // own, which names the drawing kz37.dat's chain was drawn in last.
    const char* printed;
    // kz37.dat's chain afterwards, that of the drawing drawn in last: layer group, scale, axis
    // angle, p1, p2, p3; none where the step is refused and leaves kz37.dat as it was.
    std::vector<std::string> chain;
    // The entities the run added, in the order the host carried them out; none when refused.
    std::vector<std::string> drawn;
};

// The drawings' files, blanks and kanji included.
const std::map<char, std::string> kDrawingFiles = {{'A', "/d/図面/平面図 1階.jww"},
                                                   {'B', "/d/図面/断面図 A-A.jww"},
                                                   {'C', "/d/図面/立面図 北.jww"}};

// Group 0 is at 1:100 and group 1 at 1:50 in kzhost's default host; every line is drawn on
// layer 1 in colour 2 and line type 1, with the attribute bit z3 that both batch files ask the
// host to honour (#zz). kz37 measures between its two points with its dimension line through the
// third: extension lines 2 mm (200) from the measured points to 2 mm beyond the line, arrows of
// 3 mm (300) at 15 degrees, the value 0.5 mm (50) left of the line in text type 3.
const DemoStep kDemo[] = {
    {"A: kz37.bat starts a chain",
     'A',
     {"--drawing", kDrawingFiles.at('A'), "--lgrp", "0", "--angle", "0", "--bat", "kz37.bat",
      "--point", "0,0", "--point", "0,1000", "--point", "1500,500"},
     "chain started\n",
     {"0", "100", "0", "0", "0", "0", "1000", "1500", "500"},
     // Both extension lines, the dimension line, its value, two strokes at each end.
     {"line g0 l1 c2 t1 a4 crv0 200 0 1700 0", "line g0 l1 c2 t1 a4 crv0 200 1000 1700 1000",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1500 1000", "text g0 l1 c2 t1 a4 cn3 h3 '1000'",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1422.35428646924 289.777747886721",
      "line g0 l1 c2 t1 a4 crv0 1500 0 1577.64571353076 289.77774788672",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1577.64571353076 710.22225211328",
      "line g0 l1 c2 t1 a4 crv0 1500 1000 1422.35428646924 710.222252113279"}},
    {"B: kz37.bat starts a chain of its own",
     'B',
     {"--drawing", kDrawingFiles.at('B'), "--lgrp", "0", "--angle", "0", "--bat", "kz37.bat",
      "--point", "0,0", "--point", "0,2400", "--point", "1200,1200"},
     "chain started\n",
     {"0", "100", "0", "0", "0", "0", "2400", "1200", "1200"},
     {"line g0 l1 c2 t1 a4 crv0 200 0 1400 0", "line g0 l1 c2 t1 a4 crv0 200 2400 1400 2400",
      "line g0 l1 c2 t1 a4 crv0 1200 0 1200 2400", "text g0 l1 c2 t1 a4 cn3 h3 '2400'",
      "line g0 l1 c2 t1 a4 crv0 1200 0 1122.35428646924 289.777747886721",
      "line g0 l1 c2 t1 a4 crv0 1200 0 1277.64571353076 289.77774788672",
      "line g0 l1 c2 t1 a4 crv0 1200 2400 1277.64571353076 2110.22225211328",
      "line g0 l1 c2 t1 a4 crv0 1200 2400 1122.35428646924 2110.22225211328"}},
    {"A: kz38.bat above A's chain, from A's upper end",
     'A',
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
    {"B: kz38.bat below B's chain, in group 1 at 1:50",
     'B',
     {"--lgrp", "1", "--bat", "kz38.bat", "--point", "0,-400"},
     "extended below\n",
     // The chain in group 1's units: every point of group 0 halved.
     {"1", "50", "0", "0", "-400", "0", "1200", "600", "600"},
     // 8 mm on paper, room for both arrows of 3 mm (150 at 1:50): they stay inside.
     {"line g1 l1 c2 t1 a4 crv0 100 -400 700 -400", "line g1 l1 c2 t1 a4 crv0 600 -400 600 0",
      "text g1 l1 c2 t1 a4 cn3 h3 '400'",
      "line g1 l1 c2 t1 a4 crv0 600 -400 561.177143234622 -255.11112605664",
      "line g1 l1 c2 t1 a4 crv0 600 -400 638.822856765378 -255.11112605664",
      "line g1 l1 c2 t1 a4 crv0 600 0 638.822856765378 -144.88887394336",
      "line g1 l1 c2 t1 a4 crv0 600 0 561.177143234622 -144.88887394336"}},
    {"A: kz38q.bat at the axis angle 30, 1200 beyond A's top",
     'A',
     {"--angle", "30", "--bat", "kz38q.bat", "--point", "-600,3539.23048454133"},
     "extended above\n",
     {"0", "100", "30", "0", "0", "-600", "3539.23048454133", "1500", "500"},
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
    {"B: kz38q.bat inside B's chain",
     'B',
     {"--bat", "kz38q.bat", "--point", "0,500"},
     "refused: inside the chain (直前作図した垂直寸法線の内側を指定する事は出来ません。)\n",
     {},
     {}},
    {"C: kz38q.bat in a drawing with no chain",
     'C',
     {"--drawing", kDrawingFiles.at('C'), "--bat", "kz38q.bat", "--point", "0,5000"},
     nullptr,
     {},
     {}},
};

std::vector<std::string> StoredChain(const ToolFolder& tool) {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    EXPECT_TRUE(platform::ReadTextLines(tool.path.u16string() + u"/kz37.dat", lines, encoding));
    EXPECT_GE(lines.size(), static_cast<size_t>(SettingsLine::Count));
    std::vector<std::string> chain;
    for (int32_t line = SettingsLine::LayerGroup; line < SettingsLine::Count; ++line)
        if (static_cast<size_t>(line) < lines.size())
            chain.push_back(Utf8(lines[static_cast<size_t>(line)]));
    return chain;
}

TEST(HostDemoChain, TwoDrawingsEachExtendTheirOwnChainAndADrawingWithoutOneIsRefused) {
    ToolFolder tool;
    std::map<char, ToolFolder> works;
    for (const char* file : {"kz37.bat", "kz38.bat", "kz38q.bat"})
        ASSERT_TRUE(hosttest::CopyShippedBatch(tool.path, file));
    std::map<char, size_t> runsBefore;
    for (const DemoStep& step : kDemo) {
        SCOPED_TRACE(step.name);
        const ToolFolder& work = works[step.drawing];
        std::map<char, std::string> drawingsBefore;
        for (const auto& [drawing, folder] : works)
            drawingsBefore[drawing] = testsupport::ReadBytes(folder.File("drawing.txt"));
        const std::string storedBefore = testsupport::ReadBytes(tool.File("kz37.dat"));

        std::vector<std::string> args = {KZHOST_TOOL,        "batch",      "--work",
                                         work.path.string(), "--tool-dir", tool.path.string()};
        args.insert(args.end(), step.args.begin(), step.args.end());
        bool finished = false;
        const std::string log = work.path.string() + "/kzhost.log";
        EXPECT_EQ(kzhost::RunProgram(args, work.path.string(), log, 60, finished), 0);
        ASSERT_TRUE(finished);
        std::string printed;
        platform::ReadFileBytes(kzhost::FromUtf8(log), printed);
        if (!step.printed) {
            // A's chain was drawn last: B's step after it was refused.
            EXPECT_EQ(printed, "refused: the chain drawn last is another drawing's (" +
                                   Utf8(FilledMessage(kOtherDrawingMessage, kDrawingField,
                                                      kzhost::FromUtf8(kDrawingFiles.at('A')))) +
                                   ")\n");
        } else {
            EXPECT_EQ(printed, step.printed);
        }

        if (step.chain.empty()) {
            EXPECT_EQ(testsupport::ReadBytes(tool.File("kz37.dat")), storedBefore);
        } else {
            EXPECT_EQ(StoredChain(tool), step.chain);
        }
        const kzhost::WorkFolder folder(work.path.u16string());
        const kzhost::HostDrawing drawing =
            kzhost::ReadDrawing(folder.LoadDrawingLines(folder.LoadState()));
        std::vector<std::string> drawn;
        for (size_t run = runsBefore[step.drawing]; run < drawing.runs.size(); ++run)
            for (const std::string& entity : Describe(*drawing.runs[run])) drawn.push_back(entity);
        EXPECT_EQ(drawn, step.drawn);
        runsBefore[step.drawing] = drawing.runs.size();
        // The other drawings are as they were.
        for (const auto& [other, bytes] : drawingsBefore) {
            if (other == step.drawing) continue;
            EXPECT_EQ(testsupport::ReadBytes(works[other].File("drawing.txt")), bytes)
                << "drawing " << other;
        }
    }

    // What the refusal in C left is the file the host wrote, naming C's drawing after "hq" in
    // code page 932.
    const std::string handed = testsupport::ReadBytes(tool.File("JWC_TEMP.TXT"));
    EXPECT_TRUE(handed.starts_with(
        "hq\r\nfile=" + platform::Utf16ToAnsi(kzhost::FromUtf8(kDrawingFiles.at('C'))) +
        "\r\nhk 0\r\n"))
        << handed.substr(0, 80);
}

} // namespace
