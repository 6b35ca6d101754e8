// The entity commands: their exact lines and the tolerance boundaries at which degenerate
// geometry is left out.
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "tests/exchange/WriterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using writertest::SentLines;

// One row of a table: send makes its calls on the writer that RunCases hands it, and lines is the
// whole output expected from them. An empty list means that the call must send nothing at all, not
// even part of a command.
struct Case {
    const char* what;
    // A std::function and not a plain function pointer, because some rows capture a local
    // variable.
    std::function<void(TJGdata&)> send;
    std::vector<std::string> lines;
};

// Each case on a fresh writer: entity commands keep no state, so nothing carries over.
void RunCases(const std::vector<Case>& cases) {
    // EXPECT lets the remaining rows run after a failure, and the row's text in the message tells
    // which one failed.
    for (const Case& c : cases) {
        TJGdata d;
        c.send(d);
        EXPECT_EQ(SentLines(d), c.lines) << c.what;
    }
}

using Lines = std::vector<std::string>;

// A line is left out only when both offsets are smaller in size than 1e-10; an offset of exactly
// 1e-10 already counts as a length. The rows also fix how numbers are written: up to 15
// significant digits (1/3 is 0.333333333333333), no trailing zeros, and an exponent with a capital
// E and neither plus sign nor padding, as in 1E15 and 1E-5.
TEST(EntitiesLine, ZeroLengthBoundaryAndNumberForms) {
    RunCases({
        {"zero length", [](TJGdata& d) { d.S_Line(0, 0, 0, 0); }, {}},
        {"shorter than the tolerance", [](TJGdata& d) { d.S_Line(1, 1, 1 + 1e-11, 1); }, {}},
        {"both offsets just below", [](TJGdata& d) { d.S_Line(0, 0, 9e-11, -9e-11); }, {}},
        {"offset equal to the tolerance is a length",
         [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); },
         {"0 0 1E-10 0"}},
        {"one small offset is enough",
         [](TJGdata& d) { d.S_Line(0, 0, 0, 0.00001); },
         {"0 0 0 1E-5"}},
        {"plain line", [](TJGdata& d) { d.S_Line(200, 2500, 1700, 2500); }, {"200 2500 1700 2500"}},
        {"negative and fractional",
         [](TJGdata& d) { d.S_Line(-12.25, 0.5, 1.0 / 3, 1e15); },
         {"-12.25 0.5 0.333333333333333 1E15"}},
    });
}

// S_Mark takes position, factor, angle and code, and sends them in that order. The rows sit on
// both ends of the kept codes: -7 and 11 pass, while their neighbours -8 and 12 turn into -3. A
// factor is judged by its size without the sign, and one of exactly 1e-10 still counts as zero and
// becomes 1. The marker is sent in either case, never dropped for its code or factor.
TEST(EntitiesPoint, PointsAndMarkersWithTheirReplacedCodesAndFactors) {
    RunCases({
        {"point", [](TJGdata& d) { d.S_Ten(1.5, -2); }, {"pt 1.5 -2"}},
        {"marker", [](TJGdata& d) { d.S_Mark(1500, 1000, 1, 270, 1); }, {"pt 1500 1000 1 270 1"}},
        {"code 12 becomes -3", [](TJGdata& d) { d.S_Mark(0, 0, 2, 0, 12); }, {"pt 0 0 2 0 -3"}},
        {"code -8 becomes -3", [](TJGdata& d) { d.S_Mark(0, 0, 2, 0, -8); }, {"pt 0 0 2 0 -3"}},
        {"code -7 kept", [](TJGdata& d) { d.S_Mark(0, 0, 2, 0, -7); }, {"pt 0 0 2 0 -7"}},
        {"code 11 kept", [](TJGdata& d) { d.S_Mark(0, 0, 2, 0, 11); }, {"pt 0 0 2 0 11"}},
        {"factor 0 becomes 1", [](TJGdata& d) { d.S_Mark(0, 0, 0, 45, 3); }, {"pt 0 0 1 45 3"}},
        {"factor at the tolerance becomes 1",
         [](TJGdata& d) { d.S_Mark(0, 0, -1e-10, 45, 3); },
         {"pt 0 0 1 45 3"}},
        {"factor above it kept",
         [](TJGdata& d) { d.S_Mark(0, 0, 2e-10, 45, 3); },
         {"pt 0 0 2E-10 45 3"}},
    });
}

// Here a value of exactly 1e-10 is too small, unlike the offset of a line, where it is enough. The
// radius is compared with its sign, so -5 sends nothing, but the shape value by its size, so -2
// goes out unchanged. Circles and arcs share the command ci and differ in how many numbers follow:
// three for a circle, seven for an arc.
TEST(EntitiesCircle, RadiusAndShapeValueMustExceedTheTolerance) {
    RunCases({
        {"radius below", [](TJGdata& d) { d.S_Circle(0, 0, 5e-11); }, {}},
        {"radius equal to the tolerance", [](TJGdata& d) { d.S_Circle(0, 0, 1e-10); }, {}},
        {"negative radius", [](TJGdata& d) { d.S_Circle(0, 0, -5); }, {}},
        {"radius above", [](TJGdata& d) { d.S_Circle(1, 2, 2e-10); }, {"ci 1 2 2E-10"}},
        {"arc", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 1, 0); }, {"ci 0 0 5 0 90 1 0"}},
        {"arc with shape value 0", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 0, 0); }, {}},
        {"arc with shape value at the tolerance",
         [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, -1e-10, 0); },
         {}},
        {"arc with negative shape value",
         [](TJGdata& d) { d.S_Arc(0, 0, 5, 10, 20, -2, 30); },
         {"ci 0 0 5 10 20 -2 30"}},
        {"arc with zero radius", [](TJGdata& d) { d.S_Arc(0, 0, 0, 0, 90, 1, 0); }, {}},
    });
}

// The arguments are the code, the position, the direction and the text. The text follows a single
// opening quote that is never closed, so quotes and trailing blanks inside it go out as they are.
// A direction needs at least one component larger in size than 1e-10: (1e-10, -1e-10) is none, (0,
// -1e-9) is one. Blanks of either width and control characters do not count as visible, though a
// leading blank before a visible character is kept.
TEST(EntitiesText, NeedsADirectionAndAVisibleCharacterAndTakesItsKindsCode) {
    RunCases({
        {"example",
         [](TJGdata& d) { d.S_Text(2, 100, 200, 0, 10, u"1,500"); },
         {"cs 100 200 0 10 \"1,500"}},
        {"full- and half-width blank only",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"　 "); },
         {}},
        {"control characters only", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"\t\x1f"); }, {}},
        {"empty", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u""); }, {}},
        {"leading blank kept",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" A"); },
         {"ch 0 0 1 0 \" A"}},
        {"quotes and trailing blanks kept",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"a \"b\" "); },
         {"ch 0 0 1 0 \"a \"b\" "}},
        {"no direction", [](TJGdata& d) { d.S_Text(0, 5, 5, 1e-10, -1e-10, u"A"); }, {}},
        {"small direction is one",
         [](TJGdata& d) { d.S_Text(0, 5, 5, 0, -1e-9, u"A"); },
         {"ch 5 5 0 -1E-9 \"A"}},
        {"code 12 is ch", [](TJGdata& d) { d.S_Text(12, 0, 0, 1, 0, u"A"); }, {"ch 0 0 1 0 \"A"}},
        {"negative code is ch",
         [](TJGdata& d) { d.S_Text(-1, 0, 0, 1, 0, u"A"); },
         {"ch 0 0 1 0 \"A"}},
    });
    // The position in this list is the code given to S_Text, so the order matters: 0 is ch and 9
    // is c2. The rows above show codes 12 and -1 falling back to ch.
    const char* codes[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    for (int no = 0; no <= 9; ++no) {
        TJGdata d;
        // Japanese text also checks that the UTF-16 argument arrives intact in the narrow strings
        // that are compared.
        d.S_Text(no, 0, 0, 1, 0, u"寸法");
        EXPECT_EQ(SentLines(d), Lines{std::string(codes[no]) + " 0 0 1 0 \"寸法"}) << no;
    }
}

// A dimension is sent whole or not at all: if the line has no length or the text no direction,
// even the leading msg stays away. A blank text is replaced by the distance between the ends, 5
// for offsets 3 and 4, rounded to ten decimals, so the square root of 2 becomes 1.4142135624. Any
// other text keeps its blanks and is not compared with the length.
TEST(EntitiesDim, ThreeLinesWithTheRoundedLengthForABlankText) {
    RunCases({
        {"blank text gives the length",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 2, 0, 10, u""); },
         {"msg", "0 0 3 4", "cs 1 2 0 10 \"5"}},
        {"blanks only likewise",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 2, 0, 10, u" 　"); },
         {"msg", "0 0 3 4", "cs 1 2 0 10 \"5"}},
        {"length rounded to 1e-10",
         [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 10, 0, u""); },
         {"msg", "0 0 1 1", "cs 0 0 10 0 \"1.4142135624"}},
        // A length this large overflows any 64-bit integer on the way to its rounding.
        {"huge length",
         [](TJGdata& d) { d.S_Dim(0, 0, 1e300, 0, 0, 0, 10, 0, u""); },
         {"msg", "0 0 1E300 0", "cs 0 0 10 0 \"1E300"}},
        {"text used unchanged",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 2, 0, 10, u" 1,500 "); },
         {"msg", "0 0 3 4", "cs 1 2 0 10 \" 1,500 "}},
        {"zero-length line",
         [](TJGdata& d) { d.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 10, 0, u"A"); },
         {}},
        {"text without direction",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"A"); },
         {}},
    });
}

// When any two corners coincide the whole solid is left out; a triangle is not reduced to the
// two-point form. The three triangle rows cover each pair of corners once.
TEST(EntitiesSolid, TwoAndThreePointSolidsDropCoincidingCorners) {
    RunCases({
        {"two points", [](TJGdata& d) { d.S_Solid2(0, 0, 1, 1); }, {"sl 0 0 1 1"}},
        {"two coinciding", [](TJGdata& d) { d.S_Solid2(0, 0, 5e-11, 0); }, {}},
        {"triangle", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
        {"P3 on P1", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 5e-11); }, {}},
        {"P2 on P1", [](TJGdata& d) { d.S_Solid3(0, 0, 0, 0, 0, 1); }, {}},
        {"P3 on P2", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 1, 0); }, {}},
    });
}

// When two neighbouring corners coincide, P4 and P1 included, the later one is dropped and the
// other three go out as a triangle with their own coordinates. When two opposite corners coincide
// nothing is sent. The reduced triangle must still have three distinct corners: with P2 on P1 and
// P4 on P3, dropping P2 leaves 0 0, 4 3 and 4 3, so nothing goes out.
TEST(EntitiesSolid, FourPointTableInItsOrder) {
    // Corners A B C D are distinct; a row puts corners onto others within the tolerance.
    const double eps = 5e-11;
    // The rows that use eps hold it by reference, which works because RunCases calls them before
    // this test returns. Its value is half the tolerance.
    RunCases({
        {"none coincide",
         [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 0, 3); },
         {"sl 0 0 4 0 4 3 0 3"}},
        {"P2 on P1: P1 P3 P4",
         [&](TJGdata& d) { d.S_Solid4(0, 0, eps, 0, 4, 3, 0, 3); },
         {"sl 0 0 4 3 0 3"}},
        {"P3 on P1: nothing", [&](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 0, eps, 0, 3); }, {}},
        {"P4 on P1: P1 P2 P3",
         [&](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, eps, eps); },
         {"sl 0 0 4 0 4 3"}},
        {"P3 on P2: P1 P2 P4",
         [&](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, eps, 0, 3); },
         {"sl 0 0 4 0 0 3"}},
        {"P4 on P2: nothing", [&](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 4, 0); }, {}},
        {"P4 on P3: P1 P2 P3",
         [&](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 4, 3 + eps); },
         {"sl 0 0 4 0 4 3"}},
        {"P2 on P1 and P4 on P3: the triangle has two coinciding corners",
         [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 4, 3, 4, 3); },
         {}},
        {"P2 on P1 before P3 on P1", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 0, 0, 4, 3); }, {}},
        {"offset equal to the tolerance counts as apart",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1e-10, 0, 4, 3, 0, 3); },
         {"sl 0 0 1E-10 0 4 3 0 3"}},
    });
}

// The last argument means different things. For sc and se it is a code, and each has its own set:
// sc takes 5 and -1, which se refuses, and both take 100. For so and sg it is the inner radius,
// which must be larger than 1e-10 and smaller than the radius: 0.9999999998 inside 1 leaves a gap
// of 2e-10 and passes. A shape value may be negative, as the se row shows, but not zero.
TEST(EntitiesSolid, CircularSolidsCheckRadiusShapeValueCodeAndInnerRadius) {
    RunCases({
        {"sc", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 4, 5, 6, 7, 0); }, {"sc 1 2 3 4 5 6 7 0"}},
        {"sc code 5",
         [](TJGdata& d) { d.S_SolidC(1, 2, 3, 4, 5, 6, 7, 5); },
         {"sc 1 2 3 4 5 6 7 5"}},
        {"sc code 100",
         [](TJGdata& d) { d.S_SolidC(1, 2, 3, 4, 5, 6, 7, 100); },
         {"sc 1 2 3 4 5 6 7 100"}},
        {"sc code -1",
         [](TJGdata& d) { d.S_SolidC(1, 2, 3, 4, 5, 6, 7, -1); },
         {"sc 1 2 3 4 5 6 7 -1"}},
        {"sc code 1", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 4, 5, 6, 7, 1); }, {}},
        {"sc zero radius", [](TJGdata& d) { d.S_SolidC(1, 2, 0, 4, 5, 6, 7, 0); }, {}},
        {"sc zero shape value", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 1e-10, 5, 6, 7, 0); }, {}},
        {"se",
         [](TJGdata& d) { d.S_SolidD(1, 2, 3, -4, 5, 6, 7, 100); },
         {"se 1 2 3 -4 5 6 7 100"}},
        {"se code 5", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 4, 5, 6, 7, 5); }, {}},
        {"se code -1", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 4, 5, 6, 7, -1); }, {}},
        {"so", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 4, 5, 6, 7, 2); }, {"so 1 2 3 4 5 6 7 2"}},
        {"so inner radius equal to the radius",
         [](TJGdata& d) { d.S_SolidO(1, 2, 3, 4, 5, 6, 7, 3); },
         {}},
        {"so inner radius just inside",
         [](TJGdata& d) { d.S_SolidO(0, 0, 1, 1, 0, 0, 0, 0.9999999998); },
         {"so 0 0 1 1 0 0 0 0.9999999998"}},
        {"so inner radius zero", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 4, 5, 6, 7, 1e-10); }, {}},
        {"so zero shape value", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 0, 5, 6, 7, 2); }, {}},
        {"sg", [](TJGdata& d) { d.S_SolidG(1, 2, 3, 4, 5, 6, 7, 2.5); }, {"sg 1 2 3 4 5 6 7 2.5"}},
        {"sg inner radius beyond", [](TJGdata& d) { d.S_SolidG(1, 2, 3, 4, 5, 6, 7, 4); }, {}},
    });
}

// S_PLineSet only collects segments, S_PLine sends what is collected, and S_PLineReset empties the
// collection.
TEST(EntitiesPolyline, SegmentsBracketedFromTwoOn) {
    RunCases({
        {"nothing collected", [](TJGdata& d) { d.S_PLine(); }, {}},
        {"one segment goes out alone",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLine();
         },
         {"0 0 1 0"}},
        {"zero-length segment dropped, brackets kept",
         [](TJGdata& d) {
             // Brackets depend on how many segments were collected, not on how many are long
             // enough to be sent. This one counts towards the two although it yields no line, so a
             // single line stands between pl and #.
             d.S_PLineSet(0, 0, 0, 0);
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "#"}},
        {"twice without reset sends it twice",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             // Sending does not empty the collection, so a caller that starts another polyline
             // without S_PLineReset would send the old segments again.
             d.S_PLine();
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
        {"reset between",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             d.S_PLineReset();
             // Sends nothing after the reset. The next segment then goes out without brackets,
             // which shows that the count started again from zero.
             d.S_PLine();
             d.S_PLineSet(5, 5, 6, 6);
             d.S_PLine();
         },
         {"5 5 6 6"}},
        {"brackets alone",
         [](TJGdata& d) {
             // The start and end calls write their brackets at once, whatever comes between them,
             // and a line sent directly needs no collecting.
             d.S_PLineStart();
             d.S_Line(0, 0, 1, 1);
             d.S_PLineEnd();
         },
         {"pl", "0 0 1 1", "#"}},
    });
    // Looks at the collection itself, which the rows above see only through the lines sent. The
    // list grows by one for each segment, so its size equals t_PLineN.
    TJGdata d;
    d.S_PLineSet(0, 0, 1, 0);
    d.S_PLineSet(1, 0, 2, 0);
    d.S_PLineSet(2, 0, 3, 0);
    EXPECT_EQ(d.t_PLineN, 3);
    EXPECT_EQ(d.t_PLine.size(), 3u);
    // Segments are stored from index 0 in the order given, so index 2 is the one ending at 3.
    EXPECT_EQ(d.t_PLine[2].x2, 3.0);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_TRUE(d.t_PLine.empty());
}

} // namespace
