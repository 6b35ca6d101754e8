// Speed of the writer on the reader benchmark's million-entity host file: re-emitting everything
// with S_EntAllp and building (or saving) the answer in code page 932, against encoding the same
// answer text to code page 932 alone with the same converter, the whole text in one piece.
#include "bench/HostFileGenerator.h"
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kEntityLines = 1'000'000;

// The host file read once; every benchmark re-emits from the same exchange data.
TJGdata& HostData() {
    static std::unique_ptr<TJGdata> data = [] {
        bench::HostFileOptions options;
        options.entityLines = kEntityLines;
        auto d = std::make_unique<TJGdata>();
        d->OpenTempBytes(bench::MakeHostFile(options));
        return d;
    }();
    return *data;
}

// The answer's lines, as the encoding-only baseline gets them.
const std::vector<std::u16string>& AnswerLines() {
    static const std::vector<std::u16string> lines = [] {
        TJGdata& d = HostData();
        d.StopJwwGaibu();
        d.S_Init();
        d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        std::vector<std::u16string> out(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN);
        d.StopJwwGaibu();
        return out;
    }();
    return lines;
}

void SetLineCounters(benchmark::State& state, size_t lines, size_t bytes) {
    state.counters["answer_lines"] = static_cast<double>(lines);
    state.counters["answer_MB"] = static_cast<double>(bytes) / 1e6;
}

// The answer text, every line with its CR LF, through the code page converter in one piece. Not
// platform::EncodeTextLines: that copies ASCII lines past the converter, as the writer does, and
// would measure the writer's own fast path against itself.
std::string EncodeThroughConverter(const std::vector<std::u16string>& lines) {
    std::u16string text;
    size_t length = 0;
    for (const auto& line : lines) length += line.size() + 2;
    text.reserve(length);
    for (const auto& line : lines) {
        text += line;
        text += u"\r\n";
    }
    return platform::Utf16ToAnsi(text);
}

// The baseline: the answer text to code page 932, nothing else.
void BM_EncodeAnswerCp932(benchmark::State& state) {
    const auto& lines = AnswerLines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string encoded = EncodeThroughConverter(lines);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    SetLineCounters(state, lines.size(), bytes);
}

// Re-emission and the answer's bytes: the work SaveTempFile does before the disk.
void BM_EntAllpAndBuildCp932(benchmark::State& state) {
    TJGdata& d = HostData();
    size_t bytes = 0;
    for (auto _ : state) {
        d.StopJwwGaibu();
        d.S_Init();
        d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        const std::string encoded = d.BuildTempBytes();
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    SetLineCounters(state, static_cast<size_t>(d.t_MemN), bytes);
}

// The same with the real save: temporary file, flush to disk, rename over the answer.
void BM_EntAllpAndSaveCp932(benchmark::State& state) {
    TJGdata& d = HostData();
    const auto path = std::filesystem::temp_directory_path() / "kz38_bench_writer_answer.txt";
    bool written = true;
    for (auto _ : state) {
        d.StopJwwGaibu();
        d.S_Init();
        d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        written = d.SaveTempFile(path.u16string()) && written;
    }
    if (!written) state.SkipWithError("SaveTempFile failed");
    SetLineCounters(state, static_cast<size_t>(d.t_MemN),
                    static_cast<size_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

// The platform's encoder with its ASCII fast path, which BuildTempBytes uses.
void BM_EncodeTextLinesCp932(benchmark::State& state) {
    const auto& lines = AnswerLines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string encoded = platform::EncodeTextLines(lines, false);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    SetLineCounters(state, lines.size(), bytes);
}

// Re-emission alone, to show where the time goes.
void BM_EntAllpOnly(benchmark::State& state) {
    TJGdata& d = HostData();
    for (auto _ : state) {
        d.StopJwwGaibu();
        d.S_Init();
        d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        benchmark::DoNotOptimize(d.t_MemN);
    }
    state.counters["answer_lines"] = static_cast<double>(d.t_MemN);
}

// Both in turn within each iteration, so that a busy machine slows both alike; the counters are
// the writer's time over the encoding's, by the wall clock and by processor time.
void BM_RatioToEncodingAlone(benchmark::State& state) {
    TJGdata& d = HostData();
    const auto& lines = AnswerLines();
    double encodeWall = 0, encodeCpu = 0, writerWall = 0, writerCpu = 0;
    for (auto _ : state) {
        auto wall0 = std::chrono::steady_clock::now();
        std::clock_t cpu0 = std::clock();
        const std::string baseline = EncodeThroughConverter(lines);
        benchmark::DoNotOptimize(baseline.data());
        auto wall1 = std::chrono::steady_clock::now();
        std::clock_t cpu1 = std::clock();
        d.StopJwwGaibu();
        d.S_Init();
        d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        const std::string answer = d.BuildTempBytes();
        benchmark::DoNotOptimize(answer.data());
        auto wall2 = std::chrono::steady_clock::now();
        std::clock_t cpu2 = std::clock();
        if (answer != baseline) state.SkipWithError("the answer differs from the baseline");
        encodeWall += std::chrono::duration<double>(wall1 - wall0).count();
        writerWall += std::chrono::duration<double>(wall2 - wall1).count();
        encodeCpu += static_cast<double>(cpu1 - cpu0);
        writerCpu += static_cast<double>(cpu2 - cpu1);
    }
    state.counters["ratio_wall"] = writerWall / encodeWall;
    state.counters["ratio_cpu"] = writerCpu / encodeCpu;
}

BENCHMARK(BM_EncodeAnswerCp932)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EncodeTextLinesCp932)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EntAllpOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EntAllpAndBuildCp932)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EntAllpAndSaveCp932)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RatioToEncodingAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
