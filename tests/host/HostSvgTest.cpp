// The pictures: a known chain drawn with its lines, values and arrows, fitted to the canvas with
// y up, the last run highlighted; marker shapes, colours, line types and text placement.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using testsupport::ToolFolder;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The elements of the drawing whose class attribute is exactly `cls`.
std::vector<std::string> Elements(const std::string& svg, const std::string& cls) {
    std::vector<std::string> found;
    const std::regex element("<(line|polygon|polyline|circle|text|rect)[^>]*class=\"" + cls +
                             "\"[^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

double AttrOf(const std::string& element, const std::string& name) {
    std::smatch m;
    const std::regex attr(" " + name + "=\"([-0-9.e]+)\"");
    return std::regex_search(element, m, attr) ? std::stod(m[1]) : std::nan("");
}

std::string Render(const std::vector<std::u16string>& answer) {
    std::vector<std::u16string> lines;
    const kzhost::HostState host;
    kzhost::AppendRun(lines, host, answer);
    return kzhost::RenderSvg(host, kzhost::ReadDrawing(lines), kzhost::LastRun{}, {});
}

TEST(HostSvg, StartedChainShowsItsLinesValueAndArrowsAndPointOneFittedWithYUp) {
    ToolFolder dir;
    const kzhost::WorkFolder work(dir.path.u16string());
    const kzhost::LastRun last =
        hosttest::StartChainWithKz37(work, dir.path, {0, 0}, {0, 1000}, {1500, 500}).last;
    ASSERT_EQ(kzhost::Utf8(last.outcome), "chain started");
    const kzhost::HostState host = work.LoadState();
    const std::string svg = kzhost::RenderSvg(
        host, kzhost::ReadDrawing(work.LoadDrawingLines(host)), last, {u"Step 1"});

    // Two extension lines, the dimension line and two strokes at each end; all of them new.
    const auto lines = Elements(svg, "line new");
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(Count(svg, "class=\"halo\""), 8); // behind the seven lines and the value
    EXPECT_EQ(Elements(svg, "text new").size(), 1u);
    EXPECT_NE(svg.find(">1000</text>"), std::string::npos);
    EXPECT_NE(svg.find("Step 1 — <tspan class=\"outcome\""), std::string::npos);
    EXPECT_NE(svg.find(">chain started</tspan>"), std::string::npos);
    // kz37's point 1, the first measured point, is the one marked.
    EXPECT_EQ(Count(svg, "class=\"picked\""), 1);
    EXPECT_NE(svg.find(">picked (0, 0)</text>"), std::string::npos);

    // The drawing group flips y; every end point and the marked point land inside the canvas,
    // and together they touch the margins below the title band.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        svg, m, std::regex("matrix\\(([-0-9.e]+) 0 0 ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\\)")));
    const double k = std::stod(m[1]), d = std::stod(m[2]), tx = std::stod(m[3]),
                 ty = std::stod(m[4]);
    EXPECT_GT(k, 0);
    EXPECT_EQ(d, -k);
    ASSERT_TRUE(std::regex_search(
        svg, m, std::regex("<svg [^>]*width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
    const double width = std::stod(m[1]), height = std::stod(m[2]);
    double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    for (const auto& line : lines) {
        for (const char* y : {"y1", "y2"}) {
            const double py = ty + d * AttrOf(line, y);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
        for (const char* x : {"x1", "x2"}) {
            const double px = tx + k * AttrOf(line, x);
            left = std::min(left, px);
            right = std::max(right, px);
        }
    }
    // The marked point lies left of the extension lines, which start 2 mm from it.
    ASSERT_TRUE(std::regex_search(
        svg, m, std::regex("class=\"picked\"[^>]*><circle cx=\"([-0-9.e]+)\" cy=\"([-0-9.e]+)\"")));
    const double pickedX = std::stod(m[1]), pickedY = std::stod(m[2]);
    EXPECT_NEAR(pickedX, tx, 1e-6);
    EXPECT_NEAR(pickedY, ty, 1e-6);
    EXPECT_LT(pickedX, left);
    left = std::min(left, pickedX);
    bottom = std::max(bottom, pickedY);
    EXPECT_GE(left, 40 - 1.0);
    EXPECT_NEAR(left, width - right, 1.0); // centred
    EXPECT_NEAR(top, 64 + 40, 1.0);        // the upper extension line, under the title band
    EXPECT_NEAR(bottom, height - 40, 1.0);
}

TEST(HostSvg, ExtendedChainHighlightsOnlyTheNewDimensionAndMarksThePickedPoint) {
    ToolFolder dir;
    const kzhost::WorkFolder work(dir.path.u16string());
    ASSERT_EQ(
        kzhost::Utf8(hosttest::StartChainWithKz37(work, dir.path, {0, 0}, {0, 1000}, {1500, 500})
                         .last.outcome),
        "chain started");
    const kzhost::PickResult result =
        kzhost::PickPoint(work, dir.path.u16string(), 0, 2500, true,
                          {{KZ38_TOOL, "--dir", dir.path.string(), "--ok"}, 60});
    ASSERT_EQ(kzhost::Utf8(result.last.outcome), "extended above");
    const kzhost::HostState host = work.LoadState();
    const std::string svg = kzhost::RenderSvg(
        host, kzhost::ReadDrawing(work.LoadDrawingLines(host)), result.last, {u"Step 2"});

    // The new end's extension line, the dimension line and four strokes; the old seven plain.
    EXPECT_EQ(Elements(svg, "line new").size(), 6u);
    EXPECT_EQ(Elements(svg, "line").size(), 7u);
    const auto newTexts = Elements(svg, "text new");
    ASSERT_EQ(newTexts.size(), 1u);
    EXPECT_NE(svg.find(newTexts[0] + "1500</text>"), std::string::npos);
    const auto oldTexts = Elements(svg, "text");
    ASSERT_EQ(oldTexts.size(), 1u);
    EXPECT_NE(svg.find(oldTexts[0] + "1000</text>"), std::string::npos);
    EXPECT_NE(svg.find(">extended above</tspan>"), std::string::npos);
    EXPECT_NE(svg.find("class=\"picked\""), std::string::npos);
    EXPECT_NE(svg.find("picked (0, 2500)"), std::string::npos);
}

struct MarkerCase {
    int32_t cod;
    const char* tag;
    bool filled;
    int points; // corners of a polygon or polyline; 0 for other elements
};

const MarkerCase kMarkers[] = {
    {1, "polygon", false, 3}, {2, "polygon", false, 4},   {3, "circle", false, 0},
    {4, "circle", false, 0},  {5, "polygon", true, 4},    {6, "polygon", true, 3},
    {7, "circle", true, 0},   {8, "polyline", false, 25}, {9, "polyline", false, 3},
    {10, "line", false, 0},   {11, "polygon", false, 3},
};

TEST(HostSvg, MarkerPointsTakeTheShapesOfTheirCodesInThePointColour) {
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE("code " + std::to_string(c.cod));
        const std::string svg = Render({u"pn5", u"pt 1500 1000 1 90 " + IntToText(c.cod)});
        const auto found = Elements(svg, "marker mark mark-" + std::to_string(c.cod));
        ASSERT_EQ(found.size(), 1u);
        const std::string& e = found[0];
        EXPECT_EQ(e.substr(1, e.find(' ') - 1), c.tag);
        EXPECT_NE(e.find("stroke=\"#c000c0\""), std::string::npos);
        EXPECT_NE(e.find(c.filled ? "fill=\"#c000c0\"" : "fill=\"none\""), std::string::npos);
        if (c.points > 0) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(e, m, std::regex("points=\"([^\"]*)\"")));
            EXPECT_EQ(Count(m[1].str() + " ", " "), c.points);
        }
        if (std::string(c.tag) == "circle") {
            EXPECT_EQ(AttrOf(e, "r"), 125); // 1.25 mm at 1:100
        }
    }
    // The triangle's tip is the point and its body lies behind the direction (90°: below).
    const std::string svg = Render({u"pt 1500 1000 1 90 1"});
    EXPECT_NE(svg.find("points=\"1500,1000 1350,250 1650,250\""), std::string::npos);
}

TEST(HostSvg, LinesAndTextsKeepTheirColourTypeAngleAndSize) {
    const std::string svg = Render({u"lc5", u"lt2", u"0 0 100 0", u"lc102", u"lt1", u"0 10 100 10",
                                    u"cn4", u"ch 0 50 0 10 \"AB"});
    const auto lines = Elements(svg, "line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("stroke=\"#c000c0\""), std::string::npos);
    EXPECT_NE(lines[0].find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(lines[1].find("stroke=\"#ff0000\""), std::string::npos);
    EXPECT_EQ(lines[1].find("stroke-dasharray"), std::string::npos);
    const auto texts = Elements(svg, "text");
    ASSERT_EQ(texts.size(), 1u);
    // Direction (0, 10) turns the text by 90°; text type 4 is 4 mm high, 400 at 1:100.
    EXPECT_NE(texts[0].find("transform=\"translate(0 50) rotate(90) scale(1 -1)\""),
              std::string::npos);
    EXPECT_EQ(AttrOf(texts[0], "font-size"), 400);
    EXPECT_EQ(AttrOf(texts[0], "textLength"), TextDrawWidth(u"AB", 4, 0.5) * 100);
    EXPECT_NE(texts[0].find("fill=\"#000000\""), std::string::npos);
}

TEST(HostSvg, DimensionEntityShowsItsLineAndValue) {
    const std::string svg = Render({u"msg", u"0 0 0 1000", u"lc5", u"cs -50 400 0 10 \"1,000"});
    const auto lines = Elements(svg, "dim line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(AttrOf(lines[0], "y2"), 1000);
    EXPECT_NE(lines[0].find("stroke=\"#000000\""), std::string::npos); // colour before lc5
    const auto texts = Elements(svg, "dim text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(svg.find(texts[0] + "1,000</text>"), std::string::npos);
    EXPECT_TRUE(Elements(svg, "line").empty());
    EXPECT_TRUE(Elements(svg, "text").empty());
}

} // namespace
