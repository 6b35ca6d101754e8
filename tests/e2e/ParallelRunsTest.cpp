// Two runs started at once on one tool folder (two host windows sharing it, a double start): the
// lock on the folder lets one run at a time, so every folder ends as one run's whole result, the
// other run having refused with its message. KZ38_PARALLEL_PAIRS sets how many pairs run at once
// (20 here; a few hundred for a long run by hand). Two tool folders that share one kz37.dat through
// a symbolic link are kept apart the same way.
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace testsupport;

namespace {

constexpr int kDefaultPairs = 20;

const std::string kStatusTexts = ErrorLine(kWorkingStatus) + ErrorLine(kWritingStatus);
// What the run that comes second says: it finds the first one's answer, which hands over no point,
// or, when the first held the folder all the while it waited, that the folder is busy.
const std::map<std::string, std::string> kSecondRunMessages = {
    {"kz38", ErrorLine(kKz38MissingPointsMessage)},
    {"kz37", ErrorLine(kKz37MissingPointsMessage)},
};
const std::string kBusy = ErrorLine(kToolFolderBusyMessage);

int Pairs() {
    const char* wanted = std::getenv("KZ38_PARALLEL_PAIRS");
    const int pairs = wanted ? std::atoi(wanted) : kDefaultPairs;
    return pairs > 0 ? pairs : kDefaultPairs;
}

struct Tool {
    std::string name, binary;
};
const Tool kKz38{"kz38", KZ38_BINARY};
const Tool kKz37{"kz37", KZ37_BINARY};

// The example's chain from 0 to 1000 and a host file with point 1 above it at (0, 2500), for kz38,
// and points 2 and 3 after it, for kz37 starting a new chain from there.
void PrepareFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto lines = FileLines(ExampleFolder() / "JWC_TEMP.TXT");
    lines.push_back(u"hp2 0 4000");
    lines.push_back(u"hp3 1500 500");
    WriteBytes(folder / "JWC_TEMP.TXT", HostBytes(lines));
    std::filesystem::copy_file(ExampleFolder() / "kz37.dat", folder / "kz37.dat");
}

// A started run: its process and where its standard error goes.
struct Started {
    const Tool* tool;
    pid_t pid = -1;
    std::filesystem::path err;
};

Started Start(const Tool& tool, const std::filesystem::path& folder,
              const std::filesystem::path& err) {
    Started run{&tool, -1, err};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {tool.binary, "--dir", folder.string(), "--ok"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int Finish(const Started& run) {
    int status = 0;
    if (run.pid < 0 || waitpid(run.pid, &status, 0) != run.pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The answer and the settings file a tool leaves when it runs alone on the prepared folder.
// The example's drawing is saved: its chain is recorded per drawing too.
struct Result {
    std::string answer, settings, chains;
    bool operator==(const Result&) const = default;
};

Result ResultOf(const std::filesystem::path& folder) {
    return {ReadBytes(folder / "JWC_TEMP.TXT"), ReadBytes(folder / "kz37.dat"),
            ReadBytes(folder / "kz37chains.dat")};
}

} // namespace

TEST(ParallelRuns, EveryFolderEndsAsOneRunsWholeResult) {
    ToolFolder root;
    std::map<std::string, Result> alone;
    for (const Tool* tool : {&kKz38, &kKz37}) {
        const auto folder = root.path / ("alone-" + tool->name);
        PrepareFolder(folder);
        ASSERT_EQ(Finish(Start(*tool, folder, root.path / ("alone-" + tool->name + ".err"))), 0);
        alone[tool->name] = ResultOf(folder);
    }
    ASSERT_NE(alone["kz38"], alone["kz37"]);

    // Half the pairs are two kz38, half kz37 and kz38; all pairs start before any is awaited.
    const int pairs = Pairs();
    std::vector<std::pair<Started, Started>> runs;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto folder = root.path / ("pair-" + std::to_string(pair));
        PrepareFolder(folder);
        const Tool& first = pair % 2 == 0 ? kKz38 : kKz37;
        runs.emplace_back(Start(first, folder, folder.string() + ".a.err"),
                          Start(kKz38, folder, folder.string() + ".b.err"));
    }
    int mixed = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const Started runsOfPair[] = {runs[pair].first, runs[pair].second};
        int drawn = -1, exits[2] = {};
        for (int k = 0; k < 2; ++k) {
            exits[k] = Finish(runsOfPair[k]);
            if (exits[k] == 0) drawn = k;
        }
        const auto folder = root.path / ("pair-" + std::to_string(pair));
        ASSERT_NE(drawn, -1) << "neither run drew";
        const Started& winner = runsOfPair[drawn];
        const Started& other = runsOfPair[1 - drawn];
        const Result result = ResultOf(folder);
        mixed += result != alone[winner.tool->name];
        EXPECT_EQ(result, alone[winner.tool->name]) << "not the whole result of the run that drew";
        EXPECT_EQ(ReadBytes(winner.err), kStatusTexts);
        EXPECT_EQ(exits[1 - drawn], 1);
        const std::string said = ReadBytes(other.err);
        EXPECT_TRUE(said == kSecondRunMessages.at(other.tool->name) || said == kBusy) << said;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"JWC_TEMP.TXT", "kz37.dat", "kz37.lock",
                                                   "kz37chains.dat"}));
    }
    RecordProperty("pairs", pairs);
    EXPECT_EQ(mixed, 0) << "of " << pairs << " pairs";
}

// Two tool folders, the second's kz37.dat a link to the first's (a user who keeps one chain for
// two places), each extending the chain at once: one above it, one below it. Whichever runs first,
// the other must read the chain that run stored, so the shared chain ends holding both new ends;
// a run that read the old chain would store it without the other's end.
TEST(ParallelRuns, FoldersSharingASettingsFileThroughALinkLoseNoUpdate) {
    ToolFolder root;
    // Point 1 above the example's chain from 0 to 1000 in the first folder, below it in the other.
    auto PrepareSharing = [&](const std::string& name) {
        const auto above = root.path / (name + "-above");
        const auto below = root.path / (name + "-below");
        PrepareFolder(above);
        std::filesystem::create_directories(below);
        auto lines = FileLines(ExampleFolder() / "JWC_TEMP.TXT");
        for (auto& line : lines)
            if (line.starts_with(u"hp1 ")) line = u"hp1 0 -400";
        WriteBytes(below / "JWC_TEMP.TXT", HostBytes(lines));
        std::filesystem::create_symlink("../" + name + "-above/kz37.dat", below / "kz37.dat");
        return std::pair{above, below};
    };
    // The chain as the two runs leave it one after the other, in either order.
    std::vector<std::string> serial;
    for (const bool aboveFirst : {true, false}) {
        const auto [above, below] = PrepareSharing(aboveFirst ? "serial-1" : "serial-2");
        const auto first = aboveFirst ? above : below, second = aboveFirst ? below : above;
        ASSERT_EQ(Finish(Start(kKz38, first, root.path / "serial.err")), 0);
        ASSERT_EQ(Finish(Start(kKz38, second, root.path / "serial.err")), 0);
        serial.push_back(ReadBytes(above / "kz37.dat"));
    }

    const int pairs = Pairs();
    std::vector<std::pair<Started, Started>> runs;
    std::vector<std::filesystem::path> shared;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto [above, below] = PrepareSharing("pair-" + std::to_string(pair));
        shared.push_back(above / "kz37.dat");
        runs.emplace_back(Start(kKz38, above, above.string() + ".err"),
                          Start(kKz38, below, below.string() + ".err"));
    }
    int lost = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        EXPECT_EQ(Finish(runs[pair].first), 0) << ReadBytes(runs[pair].first.err);
        EXPECT_EQ(Finish(runs[pair].second), 0) << ReadBytes(runs[pair].second.err);
        const std::string chain = ReadBytes(shared[pair]);
        lost += chain != serial[0] && chain != serial[1];
    }
    RecordProperty("pairs", pairs);
    EXPECT_EQ(lost, 0) << "updates lost in " << lost << " of " << pairs << " pairs";
}
