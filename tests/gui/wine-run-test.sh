#!/usr/bin/env bash
# cmake/wine-run with a stand-in wine that plays each case's starts: a start Wine failed (a
# failing status, nothing written) is tried again, twice at most; a program that wrote anything,
# or ended well, runs once, its status and output its own.
# usage: wine-run-test.sh WINE_RUN
set -uo pipefail
wine_run=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kz38-wine-run.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The stand-in: start number n (counted in $work/starts) does what word n of $PLAY says:
#   silent:S  end with status S, writing nothing
#   out:S     write "out" and the arguments to standard output, end with S
#   err:S     write "err" to standard error, end with S
cat >"$work/wine" <<'STANDIN'
#!/usr/bin/env bash
n=$(($(cat "$WORK/starts" 2>/dev/null || echo 0) + 1))
echo "$n" >"$WORK/starts"
read -ra plays <<<"$PLAY"
play=${plays[$((n - 1))]:-${plays[-1]}}
case "${play%%:*}" in
out) printf 'out %s\n' "$*" ;;
err) echo err >&2 ;;
esac
exit "${play#*:}"
STANDIN
chmod +x "$work/wine"

# Each case: the starts played, the starts expected, the status, standard output and whether
# wine-run says it starts again.
while IFS='|' read -r play starts status out said; do
  rm -f "$work/starts"
  got_out=$(WORK=$work PLAY=$play KZ38_WINE="$work/wine" "$wine_run" 'a b.exe' --x 2>"$work/err")
  got_status=$?
  got_starts=$(cat "$work/starts")
  [ "$got_starts" = "$starts" ] || fail "$play: $got_starts starts, not $starts"
  [ "$got_status" = "$status" ] || fail "$play: status $got_status, not $status"
  [ "$got_out" = "$out" ] || fail "$play: output \"$got_out\", not \"$out\""
  again=$(grep -c 'starting it again' "$work/err")
  [ "$again" = "$said" ] || fail "$play: said starting again $again times, not $said"
done <<'CASES'
out:0|1|0|out a b.exe --x|0
silent:0|1|0||0
out:1|1|1|out a b.exe --x|0
err:3|1|3||0
silent:1 out:0|2|0|out a b.exe --x|1
silent:5 silent:5 out:2|3|2|out a b.exe --x|2
silent:5 silent:6 silent:7|3|7||2
silent:1 err:4|2|4||1
CASES
echo "PASS: wine-run"
