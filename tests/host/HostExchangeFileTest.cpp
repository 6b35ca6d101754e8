// The exchange file in the host's own form: what kzhost writes for each set of directives, line
// for line, what the exchange reader takes from it and from a file exactly as the host writes
// one (padded values, a "#" line, the font in angle brackets), and kz37 and kz38 answering such
// a file with every value padded as they answer it plain.
#include "HostTestSupport.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using kzhost::Utf8;

// The host of the example file: group 1 at 1:100 current, layer 4, colour 3, line type 1, text
// type 3, text types 1 to 10 with the spacings and colours the example shows.
kzhost::HostState ExampleHost() {
    kzhost::HostState host;
    host.scales = {1, 100, 50, 50, 60, 1, 1, 1, 1, 50, 50, 1, 50, 50, 50, 1};
    const double spacings[10] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    const int32_t colours[10] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
    for (size_t type = 1; type <= 10; ++type) {
        host.textTypes[type].md = spacings[type - 1];
        host.textTypes[type].col = colours[type - 1];
    }
    host.lgrp = 1;
    host.lay = 4;
    host.col = 3;
    host.ltp = 1;
    host.mjs = 3;
    return host;
}

// The example exchange file, byte for byte as the host writes it: code page 932, CR LF, the
// colours padded, the font "ＭＳ ゴシック" (82 6C 82 72 20 83 53 83 56 83 62 83 4E).
const std::string kExampleBytes = "hq\r\n"
                                  "hk 0\r\n"
                                  "hs 1 100 50 50 60 1 1 1 1 50 50 1 50 50 50 1\r\n"
                                  "hcw 2 2.5 3 4 5 6 7 8 9 10\r\n"
                                  "hch 2 2.5 3 4 5 6 7 8 9 10\r\n"
                                  "hcd 0 0 0 0.5 0.5 0.5 1 1 1 1\r\n"
                                  "hcc      1      1      1      2      2      2      3      3"
                                  "      4      4\r\n"
                                  "hp1 0 2500\r\n"
                                  "lg1\r\n"
                                  "ly4\r\n"
                                  "lc3\r\n"
                                  "lt1\r\n"
                                  "cn3\r\n"
                                  "cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>\r\n"
                                  "#\r\n";

kzhost::BatchFile ReadBatch(const std::string& directives) {
    kzhost::BatchFile batch;
    std::u16string error;
    EXPECT_TRUE(kzhost::ReadBatchFile("REM memo\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n" +
                                          directives + "REM #e\r\nkz38.exe\r\n",
                                      batch, error))
        << Utf8(error);
    return batch;
}

TEST(HostExchangeFile, KzHostWritesTheHostsExampleByteForByte) {
    const kzhost::BatchFile batch = ReadBatch("REM #zz\r\nREM #1 point\r\n");
    EXPECT_EQ(platform::EncodeTextLines(
                  kzhost::HostExchangeLines(ExampleHost(), batch, {{0, 2500}}), false),
              kExampleBytes);
}

struct DirectiveCase {
    const char* name;
    std::string directives;
    std::function<void(kzhost::HostState&)> change;
    std::vector<PlanePoint> points;
    std::vector<std::u16string> lines; // what differs from the example is spelt out in full
};

const std::u16string kScales = u"hs 1 100 50 50 60 1 1 1 1 50 50 1 50 50 50 1";
const std::vector<std::u16string> kTextTypes = {
    u"hcw 2 2.5 3 4 5 6 7 8 9 10", u"hch 2 2.5 3 4 5 6 7 8 9 10", u"hcd 0 0 0 0.5 0.5 0.5 1 1 1 1",
    u"hcc      1      1      1      2      2      2      3      3      4      4"};

std::vector<std::u16string> Join(std::vector<std::vector<std::u16string>> parts) {
    std::vector<std::u16string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::u16string> kFontAndEnd = {u"cn\"$<ＭＳ ゴシック>", u"#"};

const DirectiveCase kDirectiveCases[] = {
    {"#zw hands over the width after the line type",
     "REM #zw\r\nREM #1 p\r\n",
     [](kzhost::HostState& host) { host.wid = 2; },
     {{-12.5, 3000}},
     Join({{u"hq", u"hk 0", kScales},
           kTextTypes,
           {u"hp1 -12.5 3000", u"lg1", u"ly4", u"lc3", u"lt1", u"lw2", u"cn3"},
           kFontAndEnd})},
    {"no #zw, no width even when the host has one",
     "REM #1 p\r\n",
     [](kzhost::HostState& host) { host.wid = 2; },
     {{1, 2}},
     Join({{u"hq", u"hk 0", kScales},
           kTextTypes,
           {u"hp1 1 2", u"lg1", u"ly4", u"lc3", u"lt1", u"cn3"},
           kFontAndEnd})},
    {"#zs hands over the sheet after the scales",
     "REM #zs\r\nREM #1 p\r\n",
     [](kzhost::HostState&) {},
     {{1, 2}},
     Join({{u"hq", u"hk 0", kScales, u"hzs 420 297"},
           kTextTypes,
           {u"hp1 1 2", u"lg1", u"ly4", u"lc3", u"lt1", u"cn3"},
           kFontAndEnd})},
    {"three points in the order of their prompts, group 10 and layer 15 as hexadecimal digits",
     "REM #1 a\r\nREM #3 c\r\nREM #2 b\r\n",
     [](kzhost::HostState& host) {
         host.lgrp = 10;
         host.lay = 15;
         host.axisAngle = 30;
     },
     {{0, 0}, {300, 10}, {0, 1000}},
     Join({{u"hq", u"hk 30", kScales},
           kTextTypes,
           {u"hp1 0 0", u"hp3 300 10", u"hp2 0 1000", u"lgA", u"lyF", u"lc3", u"lt1", u"cn3"},
           kFontAndEnd})},
    {"the free text type with its size and colour",
     "REM #1 p\r\n",
     [](kzhost::HostState& host) {
         host.mjs = 0;
         host.freeW = 2.5;
         host.freeH = 3.5;
         host.freeD = 0.5;
         host.freeC = 4;
         host.font = u"ＭＳ 明朝";
     },
     {{1, 2}},
     Join({{u"hq", u"hk 0", kScales},
           kTextTypes,
           {u"hp1 1 2", u"lg1", u"ly4", u"lc3", u"lt1", u"cn0 2.5 3.5 0.5 4", u"cn\"$<ＭＳ 明朝>",
            u"#"}})},
};

TEST(HostExchangeFile, WritesOnlyWhatTheDirectivesAskForAndReadsBackThroughTJGdata) {
    for (const DirectiveCase& c : kDirectiveCases) {
        SCOPED_TRACE(c.name);
        kzhost::HostState host = ExampleHost();
        c.change(host);
        const kzhost::BatchFile batch = ReadBatch(c.directives);
        const std::vector<std::u16string> lines = kzhost::HostExchangeLines(host, batch, c.points);
        std::vector<std::string> written, expected;
        for (const auto& line : lines) written.push_back(Utf8(line));
        for (const auto& line : c.lines) expected.push_back(Utf8(line));
        EXPECT_EQ(written, expected);

        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempBytes(platform::EncodeTextLines(lines, false)));
        EXPECT_FALSE(jg.MojiCode);
        EXPECT_EQ(jg.Jikukaku, host.axisAngle);
        EXPECT_EQ(jg.LGrpScale, host.scales);
        // Without #zs the reader keeps its own sheet.
        const TJGdata fresh;
        EXPECT_EQ(jg.ZumenXsize, batch.sheetSize ? 420 : fresh.ZumenXsize);
        EXPECT_EQ(jg.ZumenYsize, batch.sheetSize ? 297 : fresh.ZumenYsize);
        EXPECT_NE(fresh.ZumenXsize, 420);
        for (size_t type = 1; type <= 10; ++type) {
            EXPECT_EQ(jg.Mojisyu[type].mw, host.textTypes[type].mw);
            EXPECT_EQ(jg.Mojisyu[type].md, host.textTypes[type].md);
            EXPECT_EQ(jg.Mojisyu[type].col, host.textTypes[type].col);
        }
        EXPECT_EQ(jg.IPointN, static_cast<int32_t>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            const TJwwIndPoint& picked = jg.IPoints[static_cast<size_t>(batch.points[i].number)];
            EXPECT_TRUE(picked.flg);
            EXPECT_EQ(picked.x, c.points[i].x);
            EXPECT_EQ(picked.y, c.points[i].y);
        }
        EXPECT_EQ(jg.CurLGrp, host.lgrp);
        EXPECT_EQ(jg.CurLay, host.lay);
        EXPECT_EQ(jg.CurCol, host.col);
        EXPECT_EQ(jg.CurLtp, host.ltp);
        EXPECT_EQ(jg.WidF, batch.lineWidths);
        EXPECT_EQ(jg.CurWid, batch.lineWidths ? host.wid : 0);
        EXPECT_EQ(jg.CurMjs, host.mjs);
        if (host.mjs == 0) {
            EXPECT_EQ(jg.CurMjsW, host.freeW);
            EXPECT_EQ(jg.CurMjsH, host.freeH);
            EXPECT_EQ(jg.CurMjsD, host.freeD);
            EXPECT_EQ(jg.CurMjsC, host.freeC);
        }
        EXPECT_EQ(Utf8(jg.CurFont), "<" + Utf8(host.font) + ">");
        EXPECT_EQ(jg.EntN, 0); // "hq" and "#" add nothing
    }
}

// The drawing's file, a path with blanks and kanji: "表" ends in the byte of "\\" (95 5C) in code
// page 932, so only a whole-character encoding keeps the path as the host wrote it.
const std::u16string kDrawing = u"C:\\jww\\図面 表\\平面図 1.jww";
const std::string kDrawingBytes =
    "C:\\jww\\\x90\x7D\x96\xCA \x95\x5C\\\x95\xBD\x96\xCA\x90\x7D 1.jww";

struct DrawingFileCase {
    const char* name;
    bool asked;          // the batch file says #hf
    std::u16string path; // empty: a drawing never saved
    bool written;        // the file= line follows "hq"
};

const DrawingFileCase kDrawingFileCases[] = {
    {"asked for, a saved drawing", true, kDrawing, true},
    {"asked for, a drawing never saved", true, u"", false},
    {"not asked for, a saved drawing", false, kDrawing, false},
    {"a path of blanks at both ends", true, u" C:\\a b\\c.jww ", true},
};

TEST(HostExchangeFile, DrawingsFileFollowsHqOnlyWhereAskedForAndSavedAndReadsBackWhole) {
    for (const DrawingFileCase& c : kDrawingFileCases) {
        SCOPED_TRACE(c.name);
        kzhost::HostState host = ExampleHost();
        host.drawingFile = c.path;
        const kzhost::BatchFile batch =
            ReadBatch((c.asked ? "REM #hf\r\n" : "") + std::string("REM #zz\r\nREM #1 point\r\n"));
        EXPECT_EQ(batch.drawingFile, c.asked);
        const std::string bytes =
            platform::EncodeTextLines(kzhost::HostExchangeLines(host, batch, {{0, 2500}}), false);
        const std::string pathBytes = c.path == kDrawing ? kDrawingBytes : Utf8(c.path);
        EXPECT_EQ(bytes, c.written ? "hq\r\nfile=" + pathBytes + "\r\n" + kExampleBytes.substr(4)
                                   : kExampleBytes);

        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempBytes(bytes));
        EXPECT_EQ(Utf8(jg.ZumenFile), c.written ? Utf8(c.path) : "");
        EXPECT_EQ(jg.IPointN, 1);
        EXPECT_EQ(jg.CurLGrp, 1);
    }
}

// kzhost keeps the drawing's file with the host's other settings, and pick, which has no batch
// file, hands it over at the top of the file as the host hands it to a batch file with #hf.
TEST(HostExchangeFile, DrawingsFileIsKeptInTheHostsStateAndHandedToPick) {
    kzhost::HostState host = ExampleHost();
    host.drawingFile = kDrawing;
    const std::vector<std::u16string> header = kzhost::HostHeaderLines(host);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(platform::EncodeTextLines({header.front()}, false), "file=" + kDrawingBytes + "\r\n");
    EXPECT_EQ(kzhost::HostStateFromLines(header).drawingFile, kDrawing);
    EXPECT_EQ(kzhost::ExchangeFileLines(host, 0, 2500).front(), u"file=" + kDrawing);

    host.drawingFile.clear();
    for (const auto& line : kzhost::ExchangeFileLines(host, 0, 2500))
        EXPECT_EQ(line.find(u"file="), std::u16string::npos) << Utf8(line);
    EXPECT_EQ(kzhost::HostStateFromLines(kzhost::HostHeaderLines(host)).drawingFile, u"");
}

// The reader on files exactly as the host writes them: the example, and the same with an italic
// font, blanks padding other values too, and a point of another number.
struct HostFileCase {
    const char* name;
    std::string bytes;
    std::string font;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

const HostFileCase kHostFiles[] = {
    {"the example", kExampleBytes, "<ＭＳ ゴシック>"},
    {"an italic font", Replace(kExampleBytes, ">\r\n#", ">/\r\n#"), "<ＭＳ ゴシック>/"},
    {"padded scales and point",
     Replace(Replace(kExampleBytes, "hs 1 100", "hs      1    100"), "hp1 0 2500",
             "hp1      0   2500"),
     "<ＭＳ ゴシック>"},
};

TEST(HostExchangeFile, ReaderTakesTheHostsOwnFormWithPaddingCommentAndBracketedFont) {
    for (const HostFileCase& c : kHostFiles) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempBytes(c.bytes));
        EXPECT_FALSE(jg.MojiCode);
        EXPECT_EQ(jg.Jikukaku, 0);
        const std::array<double, 16> scales = {1, 100, 50, 50, 60, 1,  1,  1,
                                               1, 50,  50, 1,  50, 50, 50, 1};
        EXPECT_EQ(jg.LGrpScale, scales);
        const int32_t colours[10] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
        const double spacings[10] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
        const double sizes[10] = {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10};
        for (size_t type = 1; type <= 10; ++type) {
            EXPECT_EQ(jg.Mojisyu[type].mw, sizes[type - 1]);
            EXPECT_EQ(jg.Mojisyu[type].mh, sizes[type - 1]);
            EXPECT_EQ(jg.Mojisyu[type].md, spacings[type - 1]);
            EXPECT_EQ(jg.Mojisyu[type].col, colours[type - 1]) << "text type " << type;
        }
        EXPECT_EQ(jg.IPointN, 1);
        EXPECT_TRUE(jg.IPoints[1].flg);
        EXPECT_EQ(jg.IPoints[1].x, 0);
        EXPECT_EQ(jg.IPoints[1].y, 2500);
        EXPECT_EQ(jg.IPoints[1].sta, 0);
        // Plain "lg1" and "ly4" lines: the current group and layer, no state recorded.
        EXPECT_EQ(jg.CurLGrp, 1);
        EXPECT_EQ(jg.CurLay, 4);
        EXPECT_EQ(jg.LGrpStat[1], 0);
        EXPECT_EQ(jg.LayStat[1 * 16 + 4], 0);
        EXPECT_EQ(jg.CurCol, 3);
        EXPECT_EQ(jg.CurLtp, 1);
        EXPECT_FALSE(jg.WidF);
        EXPECT_EQ(jg.CurMjs, 3);
        // The font is the text after "$", brackets and all, as kz38 hands it back.
        EXPECT_EQ(Utf8(jg.CurFont), c.font);
        EXPECT_EQ(jg.ZumenXsize, TJGdata().ZumenXsize);
        EXPECT_EQ(jg.EntN, 0);
    }
}

// The header lines with every value right-aligned in 7 characters, as the host pads the text
// types' colours: "hp1      0   2500". Attribute lines and the font stay as they are.
std::vector<std::u16string> PaddedHeader(const std::vector<std::u16string>& lines) {
    std::vector<std::u16string> padded;
    for (const std::u16string& line : lines) {
        if (!line.starts_with(u"h") || line.find(u' ') == std::u16string::npos) {
            padded.push_back(line);
            continue;
        }
        std::u16string out;
        size_t start = 0;
        for (size_t blank = line.find(u' '); start != std::u16string::npos;
             blank = line.find(u' ', start)) {
            const std::u16string field = line.substr(start, blank - start);
            if (start == 0)
                out = field;
            else
                out += std::u16string(field.size() < 7 ? 7 - field.size() : 1, u' ') + field;
            start = blank == std::u16string::npos ? blank : blank + 1;
        }
        padded.push_back(out);
    }
    return padded;
}

TEST(HostExchangeFile, ToolsAnswerTheHostsPaddedFormAsTheyAnswerItPlain) {
    struct Run {
        const char* batchFile;
        const char* program;
        std::vector<PlanePoint> points;
        std::u16string paddedPoints; // the first "hp" line as the padded file has it
    };
    const Run runs[] = {
        {"kz37.bat", KZ37_TOOL, {{0, 0}, {0, 1000}, {1500, 500}}, u"hp1      0      0"},
        {"kz38.bat", KZ38_TOOL, {{0, 2500}}, u"hp1      0   2500"},
        {"kz38.bat", KZ38_TOOL, {{-12.5, -412.5}}, u"hp1  -12.5 -412.5"},
    };
    testsupport::ToolFolder plain, padded;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.batchFile + std::string(" ") + Utf8(run.paddedPoints));
        kzhost::BatchFile batch;
        std::u16string error;
        ASSERT_TRUE(kzhost::ReadBatchFile(hosttest::ShippedBatch(run.batchFile), batch, error));
        const std::vector<std::u16string> lines =
            kzhost::HostExchangeLines(ExampleHost(), batch, run.points);
        const std::vector<std::u16string> paddedLines = PaddedHeader(lines);
        ASSERT_NE(std::find(paddedLines.begin(), paddedLines.end(), run.paddedPoints),
                  paddedLines.end());
        EXPECT_EQ(paddedLines[2], u"hs      1    100     50     50     60      1      1      1"
                                  u"      1     50     50      1     50     50     50      1");
        EXPECT_EQ(paddedLines.back(), u"#");

        const testsupport::ToolFolder* folders[] = {&plain, &padded};
        for (const testsupport::ToolFolder* folder : folders) {
            const std::string bytes =
                platform::EncodeTextLines(folder == &plain ? lines : paddedLines, false);
            testsupport::WriteBytes(folder->File("JWC_TEMP.TXT"), bytes);
            bool finished = false;
            EXPECT_EQ(kzhost::RunProgram({run.program, "--dir", folder->path.string(), "--ok"},
                                         folder->path.string(), folder->path.string() + "/tool.log",
                                         30, finished),
                      0);
            EXPECT_TRUE(finished);
        }
        const std::string answer = testsupport::ReadBytes(plain.File("JWC_TEMP.TXT"));
        EXPECT_FALSE(answer.starts_with("hq")) << "no answer was drawn";
        EXPECT_EQ(testsupport::ReadBytes(padded.File("JWC_TEMP.TXT")), answer);
        EXPECT_EQ(testsupport::ReadBytes(padded.File("kz37.dat")),
                  testsupport::ReadBytes(plain.File("kz37.dat")));
    }
}

} // namespace
