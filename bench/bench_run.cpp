// Speed of a whole run in one process: FormShow, OK and FormClose on a tool folder, against reading
// the same host file alone; and the host files that bench/run_speed.sh times as whole processes.
//
//   bench_run                                        Google Benchmark run (makes its own folders)
//   bench_run --write-host-file PATH ENTITY_LINES    writes a host-like file (code page 932) and
//   ends
#include "app/Unit1.h"
#include "bench/HostFileGenerator.h"
#include "exchange/JwwGaibu.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"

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

void Restore(const BenchFolder& folder) {
    testsupport::WriteBytes(folder.path / "JWC_TEMP.TXT", folder.host);
    testsupport::WriteBytes(folder.path / "kz37.dat", folder.settings);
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
        RecordingHost host;
        TForm1 form(host);
        form.FormShow();
        form.Button1Click();
        form.FormClose();
        if (!form.AnswerWritten) state.SkipWithError("the run wrote no answer");
    }
    platform::SetExecutableFolder(u"");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.host.size()));
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
    return 0;
}
