// A real that is not finite has no text in a command line: every command that takes a real marks
// the buffer when any of its reals is an infinity or NaN, whether or not it then sends a line,
// and the mark goes only with the buffer.
#include "exchange/JwwGaibu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A command and the reals it takes; `send` calls it with those reals.
struct RealCommand {
    const char* name;
    std::vector<double> reals; // values that send a line
    std::function<void(TJGdata&, const std::vector<double>&)> send;
};

const std::vector<RealCommand>& RealCommands() {
    static const std::vector<RealCommand> commands = {
        {"S_Line",
         {0, 0, 10, 5},
         [](TJGdata& d, const auto& v) { d.S_Line(v[0], v[1], v[2], v[3]); }},
        {"S_PLineSet then S_PLine",
         {0, 0, 10, 5},
         [](TJGdata& d, const auto& v) {
             d.S_PLineSet(v[0], v[1], v[2], v[3]);
             d.S_PLineSet(10, 5, 20, 5);
             d.S_PLine();
         }},
        {"S_Ten", {1, 2}, [](TJGdata& d, const auto& v) { d.S_Ten(v[0], v[1]); }},
        {"S_Mark",
         {1, 2, 3, 45},
         [](TJGdata& d, const auto& v) { d.S_Mark(v[0], v[1], v[2], v[3], 1); }},
        {"S_Circle", {1, 2, 3}, [](TJGdata& d, const auto& v) { d.S_Circle(v[0], v[1], v[2]); }},
        {"S_Arc",
         {1, 2, 3, 0, 90, 1, 0},
         [](TJGdata& d, const auto& v) { d.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
        {"S_Text",
         {1, 2, 10, 0},
         [](TJGdata& d, const auto& v) { d.S_Text(0, v[0], v[1], v[2], v[3], u"寸法"); }},
        {"S_Dim with a text",
         {0, 0, 100, 0, 50, 1, 10, 0},
         [](TJGdata& d, const auto& v) {
             d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u"100");
         }},
        {"S_Dim with its length as text",
         {0, 0, 100, 0, 50, 1, 10, 0},
         [](TJGdata& d, const auto& v) {
             d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u"");
         }},
        {"S_Solid2",
         {0, 0, 10, 5},
         [](TJGdata& d, const auto& v) { d.S_Solid2(v[0], v[1], v[2], v[3]); }},
        {"S_Solid3",
         {0, 0, 10, 0, 0, 10},
         [](TJGdata& d, const auto& v) { d.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); }},
        {"S_Solid4",
         {0, 0, 10, 0, 10, 10, 0, 10},
         [](TJGdata& d, const auto& v) {
             d.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         }},
        {"S_SolidC",
         {1, 2, 3, 1, 0, 0, 360},
         [](TJGdata& d, const auto& v) {
             d.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0);
         }},
        {"S_SolidD",
         {1, 2, 3, 1, 0, 0, 360},
         [](TJGdata& d, const auto& v) {
             d.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0);
         }},
        {"S_SolidO",
         {1, 2, 3, 1, 0, 0, 360, 1},
         [](TJGdata& d, const auto& v) {
             d.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         }},
        {"S_SolidG",
         {1, 2, 3, 1, 0, 0, 360, 1},
         [](TJGdata& d, const auto& v) {
             d.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         }},
        {"S_Mjs of the free type",
         {2.5, 3, 0.5},
         [](TJGdata& d, const auto& v) { d.S_Mjs(0, v[0], v[1], v[2], 2, 0); }},
        {"S_Area",
         {1, 2, 3, 4},
         [](TJGdata& d, const auto& v) {
             d.AreaX1 = v[0], d.AreaY1 = v[1], d.AreaX2 = v[2], d.AreaY2 = v[3];
             d.S_Area();
         }},
    };
    return commands;
}

class RealCommandMarks : public ::testing::TestWithParam<RealCommand> {};

TEST_P(RealCommandMarks, FiniteRealsSendALineAndLeaveTheBufferUnmarked) {
    TJGdata d;
    d.S_Init();
    GetParam().send(d, GetParam().reals);
    EXPECT_GT(d.t_MemN, 0) << "the base values must send a line, or the test below proves less";
    EXPECT_FALSE(d.t_MemNonFinite);
}

// Every real of the command, one at a time, as +inf, -inf and NaN.
TEST_P(RealCommandMarks, EachRealNotFiniteMarksTheBuffer) {
    const RealCommand& command = GetParam();
    for (size_t k = 0; k < command.reals.size(); ++k) {
        for (const double bad : {kInf, -kInf, kNaN}) {
            TJGdata d;
            d.S_Init();
            std::vector<double> reals = command.reals;
            reals[k] = bad;
            command.send(d, reals);
            EXPECT_TRUE(d.t_MemNonFinite) << "real " << k << " = " << bad;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommandTakingReals, RealCommandMarks,
                         ::testing::ValuesIn(RealCommands()), [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Finite ends far enough apart overflow the length that S_Dim writes as the value.
TEST(WriterNonFinite, DimensionWhoseLengthOverflowsMarksTheBuffer) {
    TJGdata d;
    d.S_Dim(-1e308, 0, 1e308, 0, 0, 1, 10, 0, u"");
    EXPECT_TRUE(d.t_MemNonFinite);
    TJGdata given;
    given.S_Dim(-1e308, 0, 1e308, 0, 0, 1, 10, 0, u"2e308");
    EXPECT_FALSE(given.t_MemNonFinite) << "a value given as text is sent as it is";
}

TEST(WriterNonFinite, MarkGoesWithTheBufferAndStaysUntilThen) {
    TJGdata d;
    d.S_Line(kInf, 0, 1, 1);
    d.S_Line(0, 0, 1, 1);
    EXPECT_TRUE(d.t_MemNonFinite) << "a later finite command does not clear it";
    d.StopJwwGaibu();
    EXPECT_FALSE(d.t_MemNonFinite);
    d.S_Circle(0, 0, kNaN);
    EXPECT_TRUE(d.t_MemNonFinite);
    d.DataInit();
    EXPECT_FALSE(d.t_MemNonFinite);
}

// Re-emission goes through the same commands; numbers read from a file are always finite, but a
// list entity appended with an infinity is caught when it is sent.
TEST(WriterNonFinite, ReemittedEntityWithAnInfinityMarksTheBuffer) {
    TJGdata d;
    d.A_Line(0, 0, kInf, 0);
    ASSERT_EQ(d.EntLineN, 1);
    d.S_Init();
    d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_TRUE(d.t_MemNonFinite);
}

} // namespace
