// Speed and memory of reading a large host file: the whole OpenTempFile against decoding the same
// file to UTF-16 alone, and a mode that reads once and reports the process's peak memory.
//
//   bench_reader                                   Google Benchmark run (writes its own files)
//   bench_reader --write-file PATH [utf8]          writes the host-like file and ends
//   bench_reader --read-once PATH                  reads it once; prints size and peak memory
#include "bench/HostFileGenerator.h"
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int64_t kEntityLines = 1'000'000;

struct HostFile {
    std::string path;
    size_t bytes = 0;
    int64_t lines = 0;
};

int64_t CountLines(const std::string& bytes) {
    int64_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    return lines;
}

// Written once per encoding and removed when the program ends.
const HostFile& GetHostFile(bool utf8Bom) {
    static HostFile files[2];
    HostFile& file = files[utf8Bom ? 1 : 0];
    if (file.path.empty()) {
        bench::HostFileOptions options;
        options.entityLines = kEntityLines;
        options.utf8Bom = utf8Bom;
        const std::string bytes = bench::MakeHostFile(options);
        file.path = (std::filesystem::temp_directory_path() /
                     (utf8Bom ? "kz38_bench_host_utf8.txt" : "kz38_bench_host_cp932.txt"))
                        .string();
        if (!bench::HostFileGenerator::WriteFile(file.path, bytes)) std::abort();
        file.bytes = bytes.size();
        file.lines = CountLines(bytes);
        static struct Cleanup {
            ~Cleanup() {
                for (const HostFile& f : files) {
                    if (!f.path.empty()) std::remove(f.path.c_str());
                }
            }
        } cleanup;
    }
    return file;
}

void SetCounters(benchmark::State& state, const HostFile& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.bytes));
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(file.lines) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / 1e6;
}

// The whole read: file to bytes, bytes to UTF-16, lines to exchange data.
void BM_OpenTempFile(benchmark::State& state) {
    const HostFile& file = GetHostFile(state.range(0) != 0);
    const std::u16string path = platform::Utf8ToUtf16(file.path);
    for (auto _ : state) {
        TJGdata exchangeData;
        benchmark::DoNotOptimize(exchangeData.OpenTempFile(path));
        benchmark::DoNotOptimize(exchangeData.EntN);
    }
    SetCounters(state, file);
}

// The floor it is measured against: file to bytes and bytes to UTF-16 with the same converter.
void BM_DecodeOnly(benchmark::State& state) {
    const HostFile& file = GetHostFile(state.range(0) != 0);
    const std::u16string path = platform::Utf8ToUtf16(file.path);
    for (auto _ : state) {
        std::string bytes;
        platform::ReadFileBytes(path, bytes);
        platform::TextEncoding encoding;
        std::u16string text = platform::DecodeText(bytes, encoding);
        benchmark::DoNotOptimize(text.data());
    }
    SetCounters(state, file);
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both measurements alternated in one loop, so that a machine whose load changes during the run
// weighs on both alike; the ratio is the target's figure.
void BM_ReadOverDecode(benchmark::State& state) {
    const HostFile& file = GetHostFile(state.range(0) != 0);
    const std::u16string path = platform::Utf8ToUtf16(file.path);
    double decodeSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        {
            std::string bytes;
            platform::ReadFileBytes(path, bytes);
            platform::TextEncoding encoding;
            std::u16string text = platform::DecodeText(bytes, encoding);
            benchmark::DoNotOptimize(text.data());
        }
        const double decoded = ProcessCpuSeconds();
        {
            TJGdata exchangeData;
            benchmark::DoNotOptimize(exchangeData.OpenTempFile(path));
        }
        const double read = ProcessCpuSeconds();
        decodeSeconds += decoded - start;
        readSeconds += read - decoded;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_ms"] = decodeSeconds / n * 1e3;
    state.counters["read_ms"] = readSeconds / n * 1e3;
    state.counters["read_over_decode"] = readSeconds / decodeSeconds;
}

BENCHMARK(BM_ReadOverDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_OpenTempFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DecodeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int ReadOnce(const char* path) {
    TJGdata exchangeData;
    const bool read = exchangeData.OpenTempFile(platform::Utf8ToUtf16(path));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const double fileMB = static_cast<double>(size) / 1e6;
    const double peakMB = static_cast<double>(usage.ru_maxrss) / 1e3; // ru_maxrss is in KiB
    std::printf("read %s: %d entities, file %.1f MB, peak resident %.1f MB, ratio %.2f\n",
                read ? "ok" : "FAILED", exchangeData.EntN, fileMB, peakMB * 1.024,
                peakMB * 1.024 / fileMB);
    return read ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write-file") == 0) {
        bench::HostFileOptions options;
        options.entityLines = kEntityLines;
        options.utf8Bom = argc >= 4 && std::strcmp(argv[3], "utf8") == 0;
        return bench::HostFileGenerator::WriteFile(argv[2], bench::MakeHostFile(options)) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--read-once") == 0) return ReadOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
