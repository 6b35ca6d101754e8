// Carrying out answers: each answer read in order with the host's attributes in force, runs kept
// apart, and the host's reaction to "hq", an unchanged file, a message or a missing file.
#include "HostTestSupport.h"

#include "app/Messages.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {

using hosttest::Describe;
using testsupport::ToolFolder;

// One answer and what it must draw. The test compares the whole list in order, so an entity too
// many, one missing or two swapped fails the case.
struct AnswerCase {
    const char* name;
    std::vector<std::u16string> answer;
    // One text per entity as Describe writes it. In "line g0 l1 c2 t1 a4 crv0 0 0 1 0" the a value
    // adds up attribute bits: z3 alone gives a4, z1 and z3 together give a5. crv0 is a line
    // outside any polyline.
    std::vector<std::string> drawn;
};

// The default host draws in layer group 0, layer 1, colour 2, line type 1, text type 3.
const AnswerCase kAnswers[] = {
    {"attributes set by the answer hold across lines until changed",
     {u"lg1", u"ly2", u"lc5", u"lt3", u"0 0 10 0", u"lc6", u"10 0 10 10", u"ly0", u"10 10 0 10"},
     {"line g1 l2 c5 t3 a0 crv0 0 0 10 0", "line g1 l2 c6 t3 a0 crv0 10 0 10 10",
      "line g1 l0 c6 t3 a0 crv0 10 10 0 10"}},
    {"an answer without attributes draws with the host's",
     {u"0 0 5 5"},
     {"line g0 l1 c2 t1 a0 crv0 0 0 5 5"}},
    {"z3 marks only the entity after it",
     {u"z3", u"0 0 1 0", u"0 0 0 1", u"z1", u"z3", u"pt 1 1 2 90 7"},
     {"line g0 l1 c2 t1 a4 crv0 0 0 1 0", "line g0 l1 c2 t1 a0 crv0 0 0 0 1",
      "mark g0 l1 c2 t1 a5 1 1 2 90 7"}},
    {"a polyline's lines share its number until #",
     {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"1 1 0 1", u"pl", u"5 5 6 6"},
     {"line g0 l1 c2 t1 a0 crv1 0 0 1 0", "line g0 l1 c2 t1 a0 crv1 1 0 1 1",
      "line g0 l1 c2 t1 a0 crv0 1 1 0 1", "line g0 l1 c2 t1 a0 crv2 5 5 6 6"}},
    {"msg, a line and cs make one dimension, the line with the colour before lc5",
     {u"msg", u"0 0 3 4", u"lc5", u"cs 1 1 0 10 \"5"},
     {"dim g0 l1 c5 t1 a0 | line g0 l1 c2 t1 a0 0 0 3 4 | text c2 '5'"}},
    {"texts take size and colour from the text type in force",
     {u"cn0 2.5 2.5 0.5 3", u"ch 0 0 10 0 \"A B", u"cn4", u"z3", u"cs 0 5 10 0 \"1,500"},
     {"text g0 l1 c3 t1 a0 cn0 h2.5 'A B'", "text g0 l1 c2 t1 a4 cn4 h4 '1,500'"}},
    {"a line of the tool's answer sized like a point stays a line",
     {u"pt 1 2 3", u"pt 4 5"},
     {"line g0 l1 c2 t1 a0 crv0 0 1 2 3", "kind 5"}},
};

TEST(HostAnswer, CarriesOutEachAnswerInOrderWithTheHostsAttributesInForce) {
    const kzhost::HostState host;
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> drawingLines;
        // The answer goes through the stored form: AppendRun adds it to the drawing's lines and
        // ReadDrawing parses them back, so a case covers both directions.
        kzhost::AppendRun(drawingLines, host, c.answer);
        const kzhost::HostDrawing drawing = kzhost::ReadDrawing(drawingLines);
        // An ASSERT, because the next line dereferences runs[0].
        ASSERT_EQ(drawing.runs.size(), 1u);
        EXPECT_EQ(Describe(*drawing.runs[0]), c.drawn);
    }
}

TEST(HostAnswer, RunsStartAfreshFromTheHostsAttributes) {
    // Colour, attribute bits and an open polyline left at the end of one answer must not reach
    // the next one, which the host reads on its own.
    const kzhost::HostState host;
    // Both answers go into the same lines, so only the boundary that AppendRun writes between them
    // can keep the attributes of the first from the second.
    std::vector<std::u16string> drawingLines;
    kzhost::AppendRun(drawingLines, host, {u"lc5", u"pl", u"0 0 1 0", u"z3"});
    kzhost::AppendRun(drawingLines, host, {u"2 0 3 0"});
    const kzhost::HostDrawing drawing = kzhost::ReadDrawing(drawingLines);
    ASSERT_EQ(drawing.runs.size(), 2u);
    // The trailing z3 has no entity after it, so the line before it keeps a0.
    EXPECT_EQ(Describe(*drawing.runs[0]),
              std::vector<std::string>{"line g0 l1 c5 t1 a0 crv1 0 0 1 0"});
    // Each value would show its own leak: c5 from lc5, a4 from z3 and a crv other than 0 from the
    // open pl.
    EXPECT_EQ(Describe(*drawing.runs[1]),
              std::vector<std::string>{"line g0 l1 c2 t1 a0 crv0 2 0 3 0"});
    EXPECT_EQ(drawing.EntityCount(), 2);
}

// One way a tool can leave the exchange file, with the outcome the host must report for it.
struct ToolCase {
    const char* name;
    std::string script; // run by sh in the tool's folder, standing in for the tool
    std::u16string outcome;
    std::vector<std::string> drawn; // the run added, empty when none
};

// The doubled backslashes leave \r\n for the shell's printf, which turns it into CR LF. Scripts
// that only echo leave JWC_TEMP.TXT as it was, so their outcome depends on the message sent to the
// error stream; the status on standard output must not change it.
const ToolCase kTools[] = {
    {"hq", "printf 'hq\\r\\n' > JWC_TEMP.TXT", u"nothing to draw (hq)", {}},
    {"a file still beginning with hq",
     "printf 'hq\\r\\nlc5\\r\\n0 0 10 0\\r\\n' > JWC_TEMP.TXT",
     u"nothing to draw (hq)",
     {}},
    {"unchanged file", "true", u"cancelled", {}},
    {"unchanged file and the refusal",
     "echo '" + kzhost::Utf8(kWorkingStatus) + "'; echo '" + kzhost::Utf8(kInsideMessage) + "' >&2",
     u"refused: inside the chain",
     {}},
    {"unchanged file and the zero-length refusal",
     "echo '" + kzhost::Utf8(kZeroLengthMessage) + "' >&2",
     u"refused: zero length",
     {}},
    {"the refusal in a drawing without a chain of its own",
     "echo '" +
         kzhost::Utf8(FilledMessage(kOtherDrawingMessage, kDrawingField, u"C:\\図面\\平面図.jww")) +
         "' >&2",
     u"refused: the chain drawn last is another drawing's",
     {}},
    {"an answer",
     "printf 'lc5\\r\\n0 0 10 0\\r\\n' > JWC_TEMP.TXT",
     u"drawn",
     {"line g0 l1 c5 t1 a0 crv0 0 0 10 0"}},
    {"the file deleted", "rm JWC_TEMP.TXT", u"no answer: the exchange file is gone", {}},
};

TEST(HostAnswer, OutcomeFollowsWhatTheToolLeftAndOnlyAnAnswerIsDrawn) {
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.name);
        ToolFolder dir;
        const kzhost::WorkFolder work(dir.path.u16string());
        const kzhost::PickResult result = kzhost::PickPoint(
            work, dir.path.u16string(), 100, 200, false, {{"/bin/sh", "-c", c.script}, 30});
        // Holds in every case, even for a cancelled run or a deleted file: it does not say that
        // something was drawn.
        EXPECT_TRUE(result.answered);
        EXPECT_EQ(kzhost::Utf8(result.last.outcome), kzhost::Utf8(c.outcome));
        EXPECT_TRUE(result.last.hasPoint);
        EXPECT_DOUBLE_EQ(result.last.paperX, 1.0); // 100 at the default 1:100
        // Read back from the work folder rather than from the result, so this checks what was
        // stored.
        const kzhost::HostDrawing drawing =
            kzhost::ReadDrawing(work.LoadDrawingLines(kzhost::HostState{}));
        if (c.drawn.empty()) {
            EXPECT_TRUE(drawing.runs.empty());
            // run is the index of the run added to the drawing, -1 when none was; the first run in
            // a folder gets 0.
            EXPECT_EQ(result.last.run, -1);
        } else {
            ASSERT_EQ(drawing.runs.size(), 1u);
            EXPECT_EQ(result.last.run, 0);
            EXPECT_EQ(Describe(*drawing.runs[0]), c.drawn);
        }
        // What the picture's title shows survives in the work folder.
        EXPECT_EQ(kzhost::Utf8(work.LoadLastRun().outcome), kzhost::Utf8(c.outcome));
    }
}

// The state is saved, PickPoint writes the exchange file from it, the script copies that file
// while it runs, and the tools' own reader, TJGdata, parses the copy.
TEST(HostAnswer, ExchangeFileReadsBackAsTheHostsStateInBothEncodings) {
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page 932");
        ToolFolder dir;
        const kzhost::WorkFolder work(dir.path.u16string());
        // The values set here differ from those the host starts with, such as colour 2 and line
        // type 1, so a field left out of the file shows up below.
        kzhost::HostState host;
        host.axisAngle = 30;
        host.lgrp = 2;
        host.lay = 5;
        host.scales[2] = 20;
        host.groupNames[2] = u"立面図";
        // Names lie flat, 16 layers to a group: layer 5 of group 2 is index 37. The blank in the
        // name must survive the reading too.
        host.layerNames[2 * 16 + 5] = u"寸法 線";
        host.col = 6;
        host.ltp = 3;
        // Text type 0 takes its size and colour from the free values below, which come back as
        // CurMjsW, CurMjsH, CurMjsD and CurMjsC.
        host.mjs = 0;
        host.freeW = 2.5;
        host.freeH = 3.5;
        host.freeD = 0.5;
        host.freeC = 4;
        host.textTypes[4].col = 7;
        // Must come before PickPoint, which is given no state and finds it in the work folder.
        ASSERT_TRUE(work.SaveState(host));

        kzhost::PickPoint(work, dir.path.u16string(), -12.5, 3000, utf8,
                          {{"/bin/sh", "-c", "cp JWC_TEMP.TXT seen.txt"}, 30});
        std::string bytes;
        ASSERT_TRUE(platform::ReadFileBytes(dir.path.u16string() + u"/seen.txt", bytes));
        // The byte order mark must be there for UTF-8 and absent for code page 932.
        EXPECT_EQ(bytes.starts_with("\xEF\xBB\xBF"), utf8);
        TJGdata jg;
        jg.OpenTempBytes(bytes);
        EXPECT_EQ(jg.MojiCode, utf8);
        EXPECT_EQ(jg.Jikukaku, 30);
        // Groups 0 and 1 were not touched and keep their starting scales; only group 2 was set, to
        // 20.
        EXPECT_EQ(jg.LGrpScale[0], 100);
        EXPECT_EQ(jg.LGrpScale[1], 50);
        EXPECT_EQ(jg.LGrpScale[2], 20);
        EXPECT_EQ(jg.CurLGrp, 2);
        EXPECT_EQ(jg.CurLay, 5);
        EXPECT_EQ(kzhost::Utf8(jg.LGrpName[2]), "立面図");
        EXPECT_EQ(kzhost::Utf8(jg.LayName[2 * 16 + 5]), "寸法 線");
        EXPECT_EQ(kzhost::Utf8(jg.LayName[1]), "寸法");
        EXPECT_EQ(jg.CurCol, 6);
        EXPECT_EQ(jg.CurLtp, 3);
        EXPECT_EQ(jg.CurMjs, 0);
        EXPECT_EQ(jg.CurMjsW, 2.5);
        EXPECT_EQ(jg.CurMjsH, 3.5);
        EXPECT_EQ(jg.CurMjsD, 0.5);
        EXPECT_EQ(jg.CurMjsC, 4);
        // Only the colour of type 4 was changed, so its height and spacing must still be the
        // starting ones.
        EXPECT_EQ(jg.Mojisyu[4].mh, 4);
        EXPECT_EQ(jg.Mojisyu[4].md, 0.5);
        EXPECT_EQ(jg.Mojisyu[4].col, 7);
        EXPECT_EQ(kzhost::Utf8(jg.CurFont), "ＭＳ ゴシック");
        // Picked points count from 1. The coordinates arrive in drawing units as given: 3000 stays
        // 3000 and is not divided by the group's scale of 20, which would give 150.
        EXPECT_EQ(jg.IPointN, 1);
        EXPECT_TRUE(jg.IPoints[1].flg);
        EXPECT_EQ(jg.IPoints[1].x, -12.5);
        EXPECT_EQ(jg.IPoints[1].y, 3000);
        EXPECT_EQ(jg.EntN, 0);
    }
}

} // namespace
