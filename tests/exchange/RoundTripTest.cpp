// The writer and the reader agree: host files re-emitted with S_EntAllp and every attribute kept,
// saved and read back give the same entities (see RoundTripOracle.h for what differs by design);
// the answer each gives is pinned beside it in tests/data/roundtrip.
#include "exchange/JwwGaibu.h"
#include "tests/support/Files.h"
#include "tests/support/RoundTripOracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string kFolder = std::string(KZ38_TEST_DATA) + "/roundtrip/";

// The tool's own order: read, reset the writer, send, build the answer.
std::string Answer(TJGdata& host, const std::string& hostBytes) {
    host.OpenTempBytes(hostBytes);
    host.S_Init();
    host.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    return host.BuildTempBytes();
}

struct Case {
    const char* name;
    int32_t entitiesBack; // entities the second reading must hold
};

TEST(RoundTrip, HostFilesComeBackAsTheyWereSentAndAnswerAsPinned) {
    const Case cases[] = {
        {"lines_and_points", 9}, {"texts_and_fonts", 4}, {"dimensions", 3},
        {"solids", 10},          {"polylines", 9},       {"no_entities", 0},
    };
    // KZ38_UPDATE_GOLDEN=1 rewrites the pinned answers after a deliberate change.
    const bool update = std::getenv("KZ38_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hostBytes = testsupport::ReadBytes(kFolder + c.name + ".txt");
        ASSERT_FALSE(hostBytes.empty());
        TJGdata host;
        const std::string answer = Answer(host, hostBytes);
        const std::string pinned = kFolder + c.name + ".answer";
        if (update) std::ofstream(pinned, std::ios::binary) << answer;
        EXPECT_EQ(answer, testsupport::ReadBytes(pinned));

        TJGdata again;
        again.OpenTempBytes(answer);
        EXPECT_EQ(again.MojiCode, host.MojiCode);
        EXPECT_EQ(again.EntN, c.entitiesBack);
        for (const std::string& difference : roundtrip::RoundTripDifferences(host, again))
            ADD_FAILURE() << difference;
    }
}

// The oracle itself must notice a changed attribute, value, order or polyline.
TEST(RoundTrip, OracleNoticesWhatTheWriterCouldGetWrong) {
    const std::string hostBytes = testsupport::ReadBytes(kFolder + "polylines.txt");
    TJGdata host;
    const std::string answer = Answer(host, hostBytes);
    struct Tamper {
        const char* what;
        void (*change)(TJGdata&);
    };
    const Tamper tampers[] = {
        {"colour", [](TJGdata& d) { d.EntLine[0].att.Col = 9; }},
        {"coordinate", [](TJGdata& d) { d.EntCirc[0].cr = 1.0000000001; }},
        {"attribute bits", [](TJGdata& d) { d.EntPnt[0].att.Attr = 4; }},
        {"order", [](TJGdata& d) { std::swap(d.EntNo[0], d.EntNo[1]); }},
        {"polyline joined", [](TJGdata& d) { d.EntLine[d.EntLineN - 1].CrvNo = 1; }},
        {"bz", [](TJGdata& d) { d.Zusun = false; }},
    };
    for (const Tamper& t : tampers) {
        TJGdata again;
        again.OpenTempBytes(answer);
        EXPECT_TRUE(roundtrip::RoundTripDifferences(host, again).empty()) << t.what;
        t.change(again);
        EXPECT_FALSE(roundtrip::RoundTripDifferences(host, again).empty()) << t.what;
    }
}

} // namespace
