// A chain that kz37 starts and repeated kz38 runs extend through the host stand-in stays
// consistent: after every run the chain stored in kz37.dat spans exactly the chain before it and
// the dimension drawn, whatever layer-group scale and axis angle the run had.
#include "HostTestSupport.h"

#include "app/SettingsFile.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using testsupport::ToolFolder;

constexpr double kPaperTolerance = 1e-7; // mm on paper

struct StoredChain {
    int32_t lgrp = 0;
    double scale = 0, angle = 0;
    PlanePoint p1, p2, p3; // in paper mm
};

StoredChain ReadStoredChain(const std::u16string& folder) {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    StoredChain chain;
    if (!platform::ReadTextLines(folder + u"/kz37.dat", lines, encoding)) return chain;
    EXPECT_EQ(lines.size(), static_cast<size_t>(SettingsLine::Count));
    if (lines.size() < SettingsLine::Count) return chain;
    chain.lgrp = TextToInt(lines[SettingsLine::LayerGroup]);
    chain.scale = TextToReal(lines[SettingsLine::Scale]);
    chain.angle = TextToReal(lines[SettingsLine::Angle]);
    auto paper = [&](size_t x) {
        return PlanePoint{TextToReal(lines[x]) / chain.scale,
                          TextToReal(lines[x + 1]) / chain.scale};
    };
    chain.p1 = paper(SettingsLine::P1x);
    chain.p2 = paper(SettingsLine::P2x);
    chain.p3 = paper(SettingsLine::P3x);
    return chain;
}

double Along(const PlanePoint& p, double dx, double dy) {
    return p.x * dx + p.y * dy;
}

// The dimension line of a run is the line sent right before its value text.
bool DimensionOf(const TJGdata& run, const kzhost::HostState& host, PlanePoint& da, PlanePoint& db,
                 std::u16string& value) {
    for (int32_t i = 1; i < run.EntN; ++i) {
        const TJwwEntNo& e = run.EntNo[static_cast<size_t>(i)];
        const TJwwEntNo& before = run.EntNo[static_cast<size_t>(i - 1)];
        if (e.yn != 4 || before.yn != 1) continue;
        const TJwwEntLine& l = run.EntLine[static_cast<size_t>(before.no)];
        const double s = host.scales[static_cast<size_t>(l.att.LGrp)];
        da = {l.x1 / s, l.y1 / s};
        db = {l.x2 / s, l.y2 / s};
        value = run.EntText[static_cast<size_t>(e.no)].st;
        return true;
    }
    return false;
}

void ExpectSamePoint(const PlanePoint& a, const PlanePoint& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kPaperTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kPaperTolerance) << what;
}

struct Step {
    int32_t lgrp; // group 0 is at 1:100, group 1 at 1:50
    double angle;
    PlanePoint picked; // drawing units of the step's group
    const char* outcome;
};

// The demo's chain and then some: a change of scale against the stored chain (steps 2 and 3), a
// turned axis (from step 3), refusals in the stored scale and in another (steps 4 and 5), and a
// run after the refusal in another scale, which must read the chain in its true frame (step 6).
const Step kSteps[] = {
    {0, 0, {0, 2500}, "extended above"},
    {1, 0, {0, -400}, "extended below"},
    {0, 30, {-600, 3539.23048454133}, "extended above"},
    {0, 30, {0, 1000}, "refused: inside the chain"},
    {1, 30, {0, 500}, "refused: inside the chain"},
    {1, 30, {150, -659.8076211353316}, "extended below"},
};

TEST(HostChain, StoredChainSpansThePreviousChainAndTheNewDimensionInEveryScaleAndAngle) {
    ToolFolder dir;
    const kzhost::WorkFolder work(dir.path.u16string());
    ASSERT_TRUE(work.SaveState(kzhost::HostState{}));
    ASSERT_EQ(
        kzhost::Utf8(hosttest::StartChainWithKz37(work, dir.path, {0, 0}, {0, 1000}, {1500, 500})
                         .last.outcome),
        "chain started");
    StoredChain before = ReadStoredChain(dir.path.u16string());
    ExpectSamePoint(before.p1, {0, 0}, "start p1");
    ExpectSamePoint(before.p2, {0, 10}, "start p2");

    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.outcome);
        kzhost::HostState host = work.LoadState();
        host.lgrp = step.lgrp;
        host.axisAngle = step.angle;
        ASSERT_TRUE(work.SaveState(host));
        const int32_t entitiesBefore =
            kzhost::ReadDrawing(work.LoadDrawingLines(host)).EntityCount();

        const kzhost::PickResult result =
            kzhost::PickPoint(work, dir.path.u16string(), step.picked.x, step.picked.y, false,
                              {{KZ38_TOOL, "--dir", dir.path.string(), "--ok"}, 60});
        ASSERT_TRUE(result.answered);
        EXPECT_EQ(kzhost::Utf8(result.last.outcome), step.outcome);
        const StoredChain after = ReadStoredChain(dir.path.u16string());
        const kzhost::HostDrawing drawing = kzhost::ReadDrawing(work.LoadDrawingLines(host));
        const double s = host.CurrentScale();
        const PlanePoint picked{step.picked.x / s, step.picked.y / s};

        if (result.last.run < 0) {
            // Refused: nothing drawn, and the chain is where it was on paper.
            EXPECT_EQ(drawing.EntityCount(), entitiesBefore);
            ExpectSamePoint(after.p1, before.p1, "p1 kept");
            ExpectSamePoint(after.p2, before.p2, "p2 kept");
            ExpectSamePoint(after.p3, before.p3, "p3 kept");
            continue;
        }

        EXPECT_EQ(after.lgrp, step.lgrp);
        EXPECT_EQ(after.scale, s);
        EXPECT_EQ(after.angle, step.angle);
        const double rad = step.angle * std::numbers::pi / 180;
        const double ux = std::cos(rad), uy = std::sin(rad), vx = -uy, vy = ux;

        PlanePoint da, db;
        std::u16string value;
        ASSERT_TRUE(DimensionOf(*drawing.runs.back(), host, da, db, value));
        const double dimLow = std::min(Along(da, vx, vy), Along(db, vx, vy));
        const double dimHigh = std::max(Along(da, vx, vy), Along(db, vx, vy));
        const double prevLow = std::min(Along(before.p1, vx, vy), Along(before.p2, vx, vy));
        const double prevHigh = std::max(Along(before.p1, vx, vy), Along(before.p2, vx, vy));
        if (std::string(step.outcome) == "extended above") {
            EXPECT_NEAR(dimLow, prevHigh, kPaperTolerance) << "the new dimension starts at the top";
            ExpectSamePoint(after.p2, picked, "the picked point is the new upper end");
        } else {
            EXPECT_NEAR(dimHigh, prevLow, kPaperTolerance)
                << "the new dimension ends at the bottom";
            ExpectSamePoint(after.p1, picked, "the picked point is the new lower end");
        }
        // The stored chain is exactly the union of the previous chain and the new dimension.
        EXPECT_NEAR(Along(after.p1, vx, vy), std::min(prevLow, dimLow), kPaperTolerance);
        EXPECT_NEAR(Along(after.p2, vx, vy), std::max(prevHigh, dimHigh), kPaperTolerance);
        // The dimension line runs through the chain's line, which stays where it was.
        ExpectSamePoint(after.p3, before.p3, "p3");
        EXPECT_NEAR(Along(da, ux, uy), Along(after.p3, ux, uy), kPaperTolerance);
        EXPECT_NEAR(Along(db, ux, uy), Along(after.p3, ux, uy), kPaperTolerance);
        // Its value is its length in the step's drawing units, to three decimals.
        const double length = (dimHigh - dimLow) * s;
        EXPECT_NEAR(TextToReal(value), length, 0.0005) << kzhost::Utf8(value);
        before = after;
    }
}

} // namespace
