// The one walk over the entity kinds: each kind number reaches the record in its own array, an
// entry of no kind reaches its own handler, a visitor that leaves out a kind is refused when it is
// compiled, and ForEachEntStore covers every array once.
#include "exchange/JwwGaibu.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Takes every kind; says which kind and which record it was handed.
struct Where {
    int32_t kind;
    const void* record;
};
const auto kWhere =
    Overloaded{[](auto kind, const auto& record) {
                   return Where{static_cast<int32_t>(decltype(kind)::value), &record};
               },
               [](NoEntKind, const TJwwEntNo&) {
                   return Where{0, nullptr};
               }};

// Takes every kind but blocks.
struct NoBlocks {
    template <EntKind K, class Record>
    requires(K != EntKind::Blk) void operator()(EntTag<K>, const Record&) const {}
    void operator()(NoEntKind, const TJwwEntNo&) const {}
};

// Takes every kind, but no entry of no kind.
struct RecordsOnly {
    template <EntKind K, class Record> void operator()(EntTag<K>, const Record&) const {}
};

static_assert(EntVisitor<decltype(kWhere), const TJGdata>);
static_assert(EntVisitor<decltype(kWhere), TJGdata>);
static_assert(!EntVisitor<NoBlocks, const TJGdata>, "a kind left out is refused");
static_assert(!EntVisitor<RecordsOnly, const TJGdata>,
              "an entry of no kind needs a handler of its own");
static_assert(std::is_same_v<EntRecord<EntKind::SldE, const TJGdata>, const TJwwEntSldC>);
static_assert(std::is_same_v<EntRecord<EntKind::SldO, TJGdata>, TJwwEntSldD>);

// Three records in every array, so that index 2 is told apart from the first.
void FillThreeOfEach(TJGdata& d) {
    ForEachEntStore(d, [](auto& array, int32_t& count) {
        array.resize(3);
        count = 3;
    });
}

TEST(VisitEnt, EachKindNumberReachesTheRecordInItsOwnArray) {
    TJGdata d;
    FillThreeOfEach(d);
    // Named array by array, not through the table under test.
    const std::pair<int32_t, const void*> kinds[] = {
        {1, &d.EntLine[2]},  {2, &d.EntCirc[2]},  {3, &d.EntArc[2]},   {4, &d.EntText[2]},
        {5, &d.EntPnt[2]},   {6, &d.EntMark[2]},  {7, &d.EntDim[2]},   {8, &d.EntBlk[2]},
        {9, &d.EntSld2[2]},  {10, &d.EntSld3[2]}, {11, &d.EntSld4[2]}, {12, &d.EntSldC[2]},
        {13, &d.EntSldE[2]}, {14, &d.EntSldO[2]}, {15, &d.EntSldG[2]},
    };
    const TJGdata& data = d;
    for (const auto& [yn, record] : kinds) {
        SCOPED_TRACE(yn);
        const Where where = VisitEntKind(data, TJwwEntNo{yn, 2}, kWhere);
        EXPECT_EQ(where.kind, yn);
        EXPECT_EQ(where.record, record);
    }
}

TEST(VisitEnt, AnEntryOfNoKindGoesToItsOwnHandler) {
    TJGdata d;
    FillThreeOfEach(d);
    for (const int32_t yn : {0, 16, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(yn);
        const TJwwEntNo entry{yn, 0};
        const TJwwEntNo* handed = nullptr;
        VisitEnt(d, entry,
                 Overloaded{[](auto&) { ADD_FAILURE() << "a record was visited"; },
                            [&](const TJwwEntNo& e) { handed = &e; }});
        EXPECT_EQ(handed, &entry);
    }
}

// The record comes writable from writable data: kinds 12 and 13 share a record type but not an
// array.
TEST(VisitEnt, WritesReachOnlyTheVisitedRecord) {
    TJGdata d;
    FillThreeOfEach(d);
    VisitEnt(d, TJwwEntNo{13, 1},
             Overloaded{[](auto& record) { record.att.Col = 77; }, [](const TJwwEntNo&) {}});
    EXPECT_EQ(d.EntSldE[1].att.Col, 77);
    for (int32_t k : {0, 2}) EXPECT_EQ(d.EntSldE[static_cast<size_t>(k)].att.Col, 0);
    for (const TJwwEntSldC& solid : d.EntSldC) EXPECT_EQ(solid.att.Col, 0);
}

TEST(VisitEnt, ForEachEntStoreCoversEveryArrayOnceInKindOrder) {
    TJGdata d;
    const std::vector<int32_t*> counts = {
        &d.EntLineN, &d.EntCircN, &d.EntArcN,  &d.EntTextN, &d.EntPntN,
        &d.EntMarkN, &d.EntDimN,  &d.EntBlkN,  &d.EntSld2N, &d.EntSld3N,
        &d.EntSld4N, &d.EntSldCN, &d.EntSldEN, &d.EntSldON, &d.EntSldGN,
    };
    std::vector<int32_t*> visited;
    ForEachEntStore(d, [&](auto& array, int32_t& count) {
        visited.push_back(&count);
        array.resize(static_cast<size_t>(visited.size()));
    });
    EXPECT_EQ(visited, counts);
    EXPECT_EQ(d.EntLine.size(), 1u);
    EXPECT_EQ(d.EntSldE.size(), 13u);
    EXPECT_EQ(d.EntSldG.size(), 15u);
}

} // namespace
