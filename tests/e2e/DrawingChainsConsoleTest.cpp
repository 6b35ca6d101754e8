// The chain of each drawing, through the headless tools on real tool folders: two drawings started
// one after the other each continue their own chain, byte for byte as in a folder that only ever
// saw that drawing; a drawing without a chain is refused and changes no file; without the host's
// "file=" line the run is as ever. And a run killed at each rename of its files: the next run
// leaves the files agreeing with what the host received.
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

const std::u16string kPlan = u"C:\\jww\\図面\\平面図 1.jww";
const std::u16string kSection = u"C:\\jww\\図面\\断面図.jww";
const std::u16string kElevation = u"C:\\jww\\図面\\立面図.jww";

// A host file of the bundled examples with its points and drawing replaced: `points` after the
// other lines, and a "file=" line right after "hq" where there is a drawing.
std::string HostFile(const fs::path& example, const std::optional<std::u16string>& drawing,
                     const std::vector<std::u16string>& points) {
    std::vector<std::u16string> lines;
    for (const auto& line : FileLines(example / "JWC_TEMP.TXT"))
        if (!line.starts_with(u"hp") && !line.starts_with(u"file=")) lines.push_back(line);
    if (drawing) lines.insert(lines.begin() + 1, u"file=" + *drawing);
    lines.insert(lines.end(), points.begin(), points.end());
    return HostBytes(lines);
}

std::u16string PointLine(int n, int x, int y) {
    const std::string line =
        "hp" + std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(y);
    return std::u16string(line.begin(), line.end());
}

// A kz37 run starting a chain measured from (x, 0) to (x, 1000), its line through (x + 1500, 500).
std::string FirstDimension(const std::optional<std::u16string>& drawing, int x) {
    return HostFile(Kz37ExampleFolder(), drawing,
                    {PointLine(1, x, 0), PointLine(2, x, 1000), PointLine(3, x + 1500, 500)});
}

// A kz38 run picking (x, y).
std::string NextDimension(const std::optional<std::u16string>& drawing, int x, int y) {
    return HostFile(ExampleFolder(), drawing, {PointLine(1, x, y)});
}

class DrawingChains : public ::testing::Test {
  protected:
    // Writes the host's file into `folder`, runs the tool there and returns what it printed.
    Outcome Run(const ToolFolder& folder, const char* binary, const std::string& host,
                const std::string& args = "--ok") {
        WriteBytes(folder.File("JWC_TEMP.TXT"), host);
        return RunProgram(binary, "--dir '" + folder.path.string() + "' " + args, outputs);
    }
    static std::string Answer(const ToolFolder& folder) {
        return ReadBytes(folder.File("JWC_TEMP.TXT"));
    }

    ToolFolder outputs;
};

TEST_F(DrawingChains, EachDrawingContinuesItsOwnChain) {
    ToolFolder shared, planOnly, sectionOnly;
    // A chain in the plan, then one in the section, at other places.
    for (const ToolFolder* folder : {&shared, &planOnly})
        ASSERT_EQ(Run(*folder, KZ37_BINARY, FirstDimension(kPlan, 0)).status, 0);
    for (const ToolFolder* folder : {&shared, &sectionOnly})
        ASSERT_EQ(Run(*folder, KZ37_BINARY, FirstDimension(kSection, 5000)).status, 0);

    // Back in the plan (named in other letters' case and with "/"): its own chain, above it.
    const std::u16string planAsTyped = u"c:/JWW/図面/平面図 1.JWW";
    ASSERT_EQ(Run(shared, KZ38_BINARY, NextDimension(planAsTyped, 0, 2500)).status, 0);
    ASSERT_EQ(Run(planOnly, KZ38_BINARY, NextDimension(planAsTyped, 0, 2500)).status, 0);
    EXPECT_EQ(Answer(shared), Answer(planOnly));
    // And the section's, below it.
    ASSERT_EQ(Run(shared, KZ38_BINARY, NextDimension(kSection, 5000, -800)).status, 0);
    ASSERT_EQ(Run(sectionOnly, KZ38_BINARY, NextDimension(kSection, 5000, -800)).status, 0);
    EXPECT_EQ(Answer(shared), Answer(sectionOnly));
    EXPECT_EQ(ReadBytes(shared.File("kz37.dat")), ReadBytes(sectionOnly.File("kz37.dat")));

    // A third drawing has no chain of its own, and kz37.dat's is the section's: refused, nothing
    // written. --ok has nobody to ask and refuses as the exe's /q does; the printed dialog asks
    // and, without --continue-chain, answers いいえ.
    const std::string elevation = NextDimension(kElevation, 0, 2500);
    const std::string settings = ReadBytes(shared.File("kz37.dat"));
    const std::string chains = ReadBytes(shared.File("kz37chains.dat"));
    const struct {
        const char* args;
        std::string said;
    } refusals[] = {
        {"--ok", ErrorLine(FilledMessage(kOtherDrawingMessage, kDrawingField, kSection))},
        {"",
         ErrorLine(FilledMessage(kOtherDrawingQuestion, kDrawingField, kSection)) + "→ いいえ\n"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(std::string("kz38 ") + refusal.args);
        const Outcome refused = Run(shared, KZ38_BINARY, elevation, refusal.args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, refusal.said);
        EXPECT_EQ(refused.out, "") << "refused before the dialog is printed";
        EXPECT_EQ(Answer(shared), elevation);
        EXPECT_EQ(ReadBytes(shared.File("kz37.dat")), settings);
        EXPECT_EQ(ReadBytes(shared.File("kz37chains.dat")), chains);
    }
    // はい takes the section's chain over into the elevation (a drawing saved under a new name).
    const Outcome taken =
        Run(shared, KZ38_BINARY, NextDimension(kElevation, 5000, 2500), "--ok --continue-chain");
    EXPECT_EQ(taken.status, 0) << taken.err;
    ASSERT_EQ(Run(sectionOnly, KZ38_BINARY, NextDimension(kSection, 5000, 2500)).status, 0);
    EXPECT_EQ(Answer(shared), Answer(sectionOnly));
}

// Without the host's "file=" line (a drawing never saved, a batch file without #hf) kz38 extends
// kz37.dat's chain as it always has, whatever the chains of the saved drawings, which stay.
TEST_F(DrawingChains, WithoutADrawingTheRunIsAsEver) {
    ToolFolder shared, plain;
    ASSERT_EQ(Run(shared, KZ37_BINARY, FirstDimension(kPlan, 0)).status, 0);
    ASSERT_EQ(Run(shared, KZ37_BINARY, FirstDimension(std::nullopt, 5000)).status, 0);
    ASSERT_EQ(Run(plain, KZ37_BINARY, FirstDimension(std::nullopt, 5000)).status, 0);
    const std::string chains = ReadBytes(shared.File("kz37chains.dat"));
    ASSERT_EQ(Run(shared, KZ38_BINARY, NextDimension(std::nullopt, 5000, 2500)).status, 0);
    ASSERT_EQ(Run(plain, KZ38_BINARY, NextDimension(std::nullopt, 5000, 2500)).status, 0);
    EXPECT_EQ(Answer(shared), Answer(plain));
    EXPECT_EQ(ReadBytes(shared.File("kz37.dat")), ReadBytes(plain.File("kz37.dat")));
    EXPECT_EQ(ReadBytes(shared.File("kz37chains.dat")), chains);
    EXPECT_FALSE(fs::exists(plain.File("kz37chains.dat")));
    // A saved drawing without a chain continues the one drawn in the unsaved drawing, and keeps it.
    ASSERT_EQ(Run(shared, KZ38_BINARY, NextDimension(kSection, 5000, 3000)).status, 0);
    ASSERT_EQ(Run(plain, KZ38_BINARY, NextDimension(std::nullopt, 5000, 3000)).status, 0);
    EXPECT_EQ(Answer(shared), Answer(plain));
}

// The files of a run as the folder holds them.
struct FolderFiles {
    std::string answer, settings;
    std::optional<std::string> chains;
    bool operator==(const FolderFiles&) const = default;
};

FolderFiles FilesOf(const ToolFolder& folder) {
    FolderFiles files{ReadBytes(folder.File("JWC_TEMP.TXT")), ReadBytes(folder.File("kz37.dat")),
                      std::nullopt};
    if (fs::exists(folder.File("kz37chains.dat")))
        files.chains = ReadBytes(folder.File("kz37chains.dat"));
    return files;
}

std::set<std::string> NamesIn(const ToolFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path))
        names.insert(entry.path().filename().string());
    return names;
}

// kz38 in a saved drawing writes three files: the chains per drawing, kz37.dat, then the answer,
// after a journal. Killed before or after each rename, it leaves the files half replaced; the next
// run (here one that the host starts on its next file and that is cancelled) makes them agree with
// what the host received: the whole new chain where the answer is in place, the old one elsewhere.
TEST_F(DrawingChains, RunKilledAtEachRenameIsFinishedOrUndoneByTheNext) {
    const struct {
        const char*
            at;        // KZ38_KILL_AT_RENAME: 1 the journal, 2 the chains, 3 kz37.dat, 4 the answer
        bool answered; // the answer was in place when the process died
    } kills[] = {{"1", false},  {"2", false}, {"2+", false}, {"3", false},
                 {"3+", false}, {"4", false}, {"4+", true}};
    // The first dimension in the plan, recorded for it; then kz38 above it in the plan.
    ToolFolder before;
    ASSERT_EQ(Run(before, KZ37_BINARY, FirstDimension(kPlan, 0)).status, 0);
    const std::string host = NextDimension(kPlan, 0, 2500);
    WriteBytes(before.File("JWC_TEMP.TXT"), host);
    const FolderFiles old = FilesOf(before);
    ToolFolder whole;
    for (const char* name : {"JWC_TEMP.TXT", "kz37.dat", "kz37chains.dat"})
        fs::copy_file(before.File(name), whole.File(name));
    ASSERT_EQ(Run(whole, KZ38_BINARY, host).status, 0);
    const FolderFiles drawn = FilesOf(whole);
    ASSERT_NE(drawn.chains, old.chains);

    for (const auto& kill : kills) {
        SCOPED_TRACE(std::string("killed at rename ") + kill.at);
        ToolFolder folder;
        for (const char* name : {"JWC_TEMP.TXT", "kz37.dat", "kz37chains.dat"})
            fs::copy_file(before.File(name), folder.File(name));
        const Outcome killed =
            RunProgram("/usr/bin/env",
                       "LD_PRELOAD='" KZ38_KILL_AT_RENAME_SHIM "' KZ38_KILL_AT_RENAME=" +
                           std::string(kill.at) +
                           " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" '" KZ38_BINARY
                           "' --dir '" +
                           folder.path.string() + "' --ok",
                       outputs);
        // Killed by the signal: the shell running it says 128 + 9, or no status at all.
        ASSERT_TRUE(killed.status == -1 || killed.status == 137)
            << "the run was not killed: " << killed.status << " " << killed.err;
        const bool answered = Answer(folder) == drawn.answer;
        EXPECT_EQ(answered, kill.answered);
        EXPECT_EQ(fs::exists(folder.File("kz37.commit")), std::string(kill.at) != "1");

        // The host draws what it received and starts the next run on its next file.
        const std::string next = NextDimension(kPlan, 0, 4000);
        EXPECT_EQ(Run(folder, KZ38_BINARY, next, "--cancel").status, 0);
        const FolderFiles expected = answered ? drawn : old;
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), expected.settings);
        EXPECT_EQ(FilesOf(folder).chains, expected.chains);
        EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"JWC_TEMP.TXT", "kz37.dat",
                                                          "kz37chains.dat", "kz37.lock"}))
            << "no journal and no new copy left";
    }
}

} // namespace
