#!/usr/bin/env bash
# The speed of a whole run of kz38 as a process: the headless `kz38 --dir D --ok` on the bundled
# example against the start of a trivial static program (the floor of any process) and against
# copying the two files the tool reads and writes; then the same run with a host file handing over
# 100,000 entity lines, against reading that file alone in-process (bench_run BM_OpenTempFile).
#
#   bench/run_speed.sh [BUILD] [RUNS]     BUILD: a native build folder (default build/native)
#
# Needs hyperfine, a C compiler that links -static, and python3 for the summary. The work folder
# lies under TMPDIR (or /tmp); set TMPDIR=/dev/shm to take the disk out of the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
runs=${2:-200}
kz38=$build/bin/kz38
bench_run=$build/bin/bench_run
entities=100000
for program in "$kz38" "$bench_run"; do
  [ -x "$program" ] || { echo "run_speed: $program is missing; build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example=$root/examples/example1

# The floor: a static program that only starts and ends.
printf 'int main(void) { return 0; }\n' >"$work/floor.c"
cc -O2 -static -o "$work/floor" "$work/floor.c"

mkdir -p "$work/run" "$work/copy" "$work/big-source" "$work/big"
cp "$example/kz37.dat" "$work/big-source/"
"$bench_run" --write-host-file "$work/big-source/JWC_TEMP.TXT" "$entities"

# Each timed command gets a fresh copy of the tool's folder before it, outside the timing, without
# the chain an earlier run recorded for the example's drawing (which would refuse the next pick).
hyperfine -N --warmup 20 --runs "$runs" --style basic --export-json "$work/small.json" \
  --prepare "sh -c 'cp $example/JWC_TEMP.TXT $example/kz37.dat $work/run/ && rm -f $work/run/kz37chains.dat'" \
  -n floor "$work/floor" \
  -n copy "cp $example/JWC_TEMP.TXT $example/kz37.dat $work/copy/" \
  -n kz38 "$kz38 --dir $work/run --ok"

hyperfine -N --warmup 5 --runs "$((runs / 4))" --style basic --export-json "$work/big.json" \
  --prepare "sh -c 'cp $work/big-source/JWC_TEMP.TXT $work/big-source/kz37.dat $work/big/ && rm -f $work/big/kz37chains.dat'" \
  -n kz38-100k "$kz38 --dir $work/big --ok"

"$bench_run" --benchmark_filter='BM_OpenTempFile/100000|BM_WholeRun' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/inprocess.json"

python3 - "$work/small.json" "$work/big.json" "$work/inprocess.json" <<'EOF'
import json, sys
small = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
big = {r["command"]: r for r in json.load(open(sys.argv[2]))["results"]}
inproc = {b["name"]: b for b in json.load(open(sys.argv[3]))["benchmarks"]}
ms = lambda r: r["median"] * 1000
floor, copy, kz38 = ms(small["floor"]), ms(small["copy"]), ms(small["kz38"])
run100k = ms(big["kz38-100k"])
def inproc_ms(name):
    b = inproc[name + "_median"]
    scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
read100k = inproc_ms("BM_OpenTempFile/100000")
print(f"medians: floor {floor:.3f} ms, copy {copy:.3f} ms, kz38 example {kz38:.3f} ms")
print(f"kz38 example - floor: {kz38 - floor:.3f} ms (target within 2 ms); "
      f"kz38 / copy: {kz38 / copy:.2f}")
print(f"kz38 with {100000} entity lines: {run100k:.2f} ms; OpenTempFile alone {read100k:.2f} ms; "
      f"ratio {run100k / read100k:.2f} (target within 3)")
print(f"in-process whole run: example {inproc_ms('BM_WholeRun/0'):.3f} ms, "
      f"100k {inproc_ms('BM_WholeRun/100000'):.2f} ms")
EOF
