// Speed of a whole run in one process: FormShow, OK and FormClose on a tool folder, against reading
// the same host file alone; and the host files that bench/run_speed.sh times as whole processes.
//
//   bench_run                                        Google Benchmark run (makes its own folders)
//   bench_run --write-host-file PATH ENTITY_LINES    writes a host-like file (code page 932) and
//   ends
#include "app/DrawingChains.h"
#include "app/Unit1.h"
#include "bench/HostFileGenerator.h"
#include "exchange/JwwGaibu.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"
#include "util/MyFunc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// A tool folder per size of host file: 0 is the bundled example, any other count a generated file
// with that many entity lines and the example's settings. Removed when the program ends.
struct BenchFolder {
    fs::path path;
    std::string host, settings;
};

const BenchFolder& GetFolder(int64_t entityLines) {
    static std::map<int64_t, BenchFolder> folders;
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            for (const auto& [lines, folder] : folders) fs::remove_all(folder.path, ignored);
        }
    } cleanup;
    auto [it, made] = folders.try_emplace(entityLines);
    BenchFolder& folder = it->second;
    if (made) {
        const fs::path example = testsupport::ExampleFolder();
        folder.path = fs::temp_directory_path() / ("kz38-bench-run-" + std::to_string(entityLines) +
                                                   "-" + std::to_string(std::rand()));
        fs::create_directories(folder.path);
        folder.settings = testsupport::ReadBytes(example / "kz37.dat");
        if (entityLines == 0) {
            folder.host = testsupport::ReadBytes(example / "JWC_TEMP.TXT");
        } else {
            bench::HostFileOptions options;
            options.entityLines = entityLines;
            folder.host = bench::MakeHostFile(options);
        }
    }
    return folder;
}

// The folder as the host leaves it before a run, without what an earlier run added: the example
// names its drawing, so a kept record of its chain would make every run after the first continue
// to the picked point it already reached, and be refused.
void Restore(const BenchFolder& folder) {
    testsupport::WriteBytes(folder.path / "JWC_TEMP.TXT", folder.host);
    testsupport::WriteBytes(folder.path / "kz37.dat", folder.settings);
    std::error_code ignored;
    fs::remove(folder.path / platform::Utf16ToUtf8(kChainsFileName), ignored);
    fs::remove(folder.path / platform::Utf16ToUtf8(kJournalFileName), ignored);
}

// A run that drew nothing measures no run: the program then ends with status 1.
bool runFailed = false;

// One run from show to close; false, after telling the benchmark, when it drew nothing.
bool RunOnce(benchmark::State& state) {
    RecordingHost host;
    TForm1 form(host);
    form.FormShow();
    form.Button1Click();
    form.FormClose();
    if (form.AnswerWritten) return true;
    state.SkipWithError("the run wrote no answer");
    runFailed = true;
    return false;
}

// What the host's reading alone costs: the floor of any run on this file.
void BM_OpenTempFile(benchmark::State& state) {
    const BenchFolder& folder = GetFolder(state.range(0));
    Restore(folder);
    const std::u16string path = (folder.path / "JWC_TEMP.TXT").u16string();
    for (auto _ : state) {
        TJGdata exchangeData;
        exchangeData.OpenTempFile(path);
        benchmark::DoNotOptimize(exchangeData.EntN);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.host.size()));
}
BENCHMARK(BM_OpenTempFile)->Arg(0)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Everything the tool does between being started and ending: read both files, OK, write the
// answer and the settings.
void BM_WholeRun(benchmark::State& state) {
    const BenchFolder& folder = GetFolder(state.range(0));
    platform::SetExecutableFolder(folder.path.u16string());
    for (auto _ : state) {
        state.PauseTiming();
        Restore(folder);
        state.ResumeTiming();
        if (!RunOnce(state)) break;
    }
    platform::SetExecutableFolder(u"");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.host.size()));
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The file of chains per drawing at its cap, the run's own drawing the oldest of its records (the
// longest search, and every record written back), against no such file: what remembering a chain
// per drawing costs a run of the example. Argument 0: no file; 1: the full file.
void BM_ChainsAtCapOverNone(benchmark::State& state) {
    const BenchFolder& folder = GetFolder(0);
    platform::SetExecutableFolder(folder.path.u16string());
    // The example's own chain, recorded for its drawing, after 99 other drawings' chains.
    std::vector<DrawingChain> records;
    const std::vector<std::u16string> settings = testsupport::ExampleSettingsLines();
    const std::vector<std::u16string> ownChain(settings.end() - 9, settings.end());
    for (int i = 1; i < static_cast<int>(kRecordedDrawings); ++i) {
        std::vector<std::u16string> chain = ownChain;
        chain[3] = IntToText(i * 10000); // p1x: each drawing's chain lies elsewhere
        records.push_back({u"C:\\jww\\図面\\図面" + IntToText(i) + u".jww", chain});
    }
    records.push_back({u"C:\\jww\\図面\\平面図.jww", ownChain});
    const std::string fullFile =
        platform::EncodeTextLines(DrawingChainsLines(records), /*utf8=*/true);
    const fs::path chainsFile = folder.path / platform::Utf16ToUtf8(kChainsFileName);
    const bool full = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(folder);
        if (full) testsupport::WriteBytes(chainsFile, fullFile);
        state.ResumeTiming();
        if (!RunOnce(state)) break;
    }
    platform::SetExecutableFolder(u"");
}
BENCHMARK(BM_ChainsAtCapOverNone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-host-file") == 0) {
        bench::HostFileOptions options;
        options.entityLines = std::atoll(argv[3]);
        return bench::HostFileGenerator::WriteFile(argv[2], bench::MakeHostFile(options)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return runFailed ? 1 : 0;
}
