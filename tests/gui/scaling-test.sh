#!/usr/bin/env bash
# Both dialog programs, kz38.exe and kz37.exe, on screens of 96, 120, 144 and 192 dpi, as a
# Windows user sets the screen's scaling (the LogPixels value of HKCU\Control Panel\Desktop): a
# Wine prefix of its own for each density, each with a wineserver of its own, and an X display of
# its own, 2048 x 1536, where the dialog fits at 200 %. At each density:
# - each dialog is laid out at that density: its client area, the place and size of every panel,
#   frame and input, and every font are the 96-dpi design's multiplied by dpi / 96, within two
#   pixels; no two controls overlap, every label holds its text and keeps its gap, scaled; the
#   icons have the sizes the system asks for;
# - kz38's dialog, moved to another density and back (as a monitor of another density would move
#   it), takes the rectangle suggested, is then laid out exactly as a dialog opened at that
#   density, deletes the fonts and icons it had, and comes back to its first layout exactly;
# - kz38 opens at its stored place, and Enter writes both files byte for byte as the Linux kz38
#   does; a stored place off the screen's right edge is moved onto the screen by the dialog's
#   scaled width; kz37's first run writes what the Linux kz37 writes;
# - the confirmation box stands centred, with its text whole; its font and button grow with the
#   density as the 96-dpi box's would.
# Screenshots of the dialogs and the box at each density go to OUTPUT_FOLDER.
# usage: scaling-test.sh KZ38_EXE KZ37_EXE PROBE EXAMPLES_FOLDER OUTPUT_FOLDER
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or Wine, or no native programs).
set -uo pipefail

kz38_exe=$1 kz37_exe=$2 probe=$3 examples=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
densities=(96 120 144 192)
screen_width=2048 screen_height=1536
box_title='確認'
kz38_title='kz38－垂直寸法線の作図＋'
kz37_title='kz37－垂直寸法線の作図'

skip() { echo "SKIP: $*"; exit 77; }
# A failure shows what Wine said while running the program started last.
fail() {
  echo "FAIL${dpi:+ at $dpi dpi}: $*"
  [ -z "${last_log:-}" ] || [ ! -s "$last_log" ] || { echo "-- $last_log:"; tail -n 20 "$last_log"; }
  exit 1
}
# shellcheck source=windows.sh
source "$here/windows.sh"

for program in Xvfb xdotool wine import; do
  command -v "$program" >/dev/null || skip "$program is not installed"
done
native=${KZ38_NATIVE_BUILD:-}
[ -n "$native" ] && [ -x "$native/bin/kz38" ] && [ -x "$native/bin/kz37" ] ||
  skip "no native kz38 and kz37 (set KZ38_NATIVE_BUILD)"

# The prepared prefix of the caller (scripts/test) when there is one, else the project's own: the
# one every density's prefix is copied from.
# shellcheck source=/dev/null
source "$root/scripts/wine-env" || fail "the Wine prefix could not be prepared"
base_prefix=$WINEPREFIX

start_scratch kz38-scaling
mkdir -p "$out"

# A display of our own, at a number Xvfb picks, so that no other test's windows or focus meet
# ours.
Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp \
  3>"$work/display" </dev/null >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.1; done
display=$(head -n 1 "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display"

# The prefix for a density: a copy of the prepared one (its system DLLs hard-linked, never written)
# with the screen's density set; the wineserver that set it is ended, and one that reads it
# started.
prepare_prefix() {
  local prefix=$work/prefix-$1
  mkdir -p "$prefix"
  # The base prefix is in use by the tests that run beside this one: a file it writes or removes
  # while tar reads (a registry save, a temporary file) is a warning (status 1), not a failure.
  local status
  tar -C "$base_prefix" --exclude=./drive_c/windows/system32 --warning=no-file-changed \
    --warning=no-file-removed -cf - . 2>"$prefix.tar.log" | tar -C "$prefix" -xf -
  status=("${PIPESTATUS[@]}")
  [ "${status[0]}" -le 1 ] && [ "${status[1]}" = 0 ] ||
    fail "the prefix could not be copied (tar ${status[*]}): $(tail -n 3 "$prefix.tar.log")"
  cp -al "$base_prefix/drive_c/windows/system32" "$prefix/drive_c/windows/" ||
    fail "the prefix's system folder could not be linked"
  export WINEPREFIX=$prefix
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >"$prefix.log" 2>&1 || fail "LogPixels could not be set"
  wineserver -k </dev/null >/dev/null 2>&1
  wineserver -w </dev/null >/dev/null 2>&1
  # A server that stays until end_prefix: one that ends a few seconds after its last program could
  # be going away just as the next program of this density starts on a busy machine.
  wineserver -p </dev/null >/dev/null 2>&1
}

# Ends the prefix's wineserver with the programs it still serves.
end_prefix() { wineserver -k </dev/null >/dev/null 2>&1; }
trap 'end_prefix; end_scratch' EXIT

scaled() { echo $((($1 * dpi + 48) / 96)); }

# The 96-dpi table of panels, frames and inputs at the density $dpi: each edge and the font's
# height multiplied by dpi / 96 and rounded half up, as the dialog scales them.
scaled_layout() {
  grep -v '^#' "$here/dialog-layout.txt" |
    awk -v d="$dpi" 'function s(x) { return int((x * d + 48) / 96) }
      { split($2, p, ","); split($3, z, "x"); split($4, f, "/")
        l = s(p[1]); t = s(p[2]); r = s(p[1] + z[1]); b = s(p[2] + z[2])
        caption = ""; for (i = 5; i <= NF; i++) caption = caption " " $i
        printf "%s %d,%d %dx%d %s/-%d%s\n", $1, l, t, r - l, b - t, f[1], s(-f[2]), caption }'
}

# The inputs, panels and frames of a layout report.
inputs_of() { sed -n 's/^Window=\(Kz38Panel\|Kz38Group\|ComboBox\|Edit\|Button\) /\1 /p' "$1"; }

# The layout report $1 against the design at $dpi: places and sizes within 2 px, classes, fonts
# and captions exact, no faults, 24 labels in the dialog's fonts at the density, and the icons
# the system asks for, and the line left of OK at its designed place and width.
check_layout() {
  local report=$1 what=$2 faults differences labels other_fonts
  faults=$(grep '^Fault=' "$report")
  [ -z "$faults" ] || fail "$what: layout:
$faults"
  differences=$(paste -d '|' <(scaled_layout) <(inputs_of "$report") |
    awk -F'|' 'function parts(s, a,   n, p, z) { n = split(s, a, " "); split(a[2], p, ",");
        split(a[3], z, "x"); a["l"] = p[1]; a["t"] = p[2]; a["w"] = z[1]; a["h"] = z[2]; return n }
      function off(x, y) { return x - y > 2 || y - x > 2 }
      { parts($1, e); parts($2, g); re = $1; rg = $2
        sub(/^[^ ]* [^ ]* [^ ]* /, "", re); sub(/^[^ ]* [^ ]* [^ ]* /, "", rg)
        if (e[1] != g[1] || re != rg || off(e["l"], g["l"]) || off(e["t"], g["t"]) ||
            off(e["w"], g["w"]) || off(e["h"], g["h"])) print "expected " $1 ", got " $2 }')
  [ "$(scaled_layout | wc -l)" = "$(inputs_of "$report" | wc -l)" ] ||
    fail "$what: $(inputs_of "$report" | wc -l) inputs, panels and frames"
  [ -z "$differences" ] || fail "$what: inputs:
$differences"
  labels=$(grep -c '^Window=Static ' "$report")
  [ "$labels" = 24 ] || fail "$what: $labels labels"
  grep -q "^Window=Static $(scaled 8),[0-9]* $(($(scaled 288) - $(scaled 8)))x[0-9]* Tahoma/-$(scaled 13) " "$report" ||
    fail "$what: the line left of OK is not at $(scaled 8), $(($(scaled 288) - $(scaled 8))) wide"
  other_fonts=$(sed -n 's/^Window=Static [0-9]*,[0-9]* [0-9]*x[0-9]* //p' "$report" |
    grep -v "^Tahoma/-$(scaled 13)\( \|\$\)")
  [ "$other_fonts" = "ＭＳ ゴシック/-$(scaled 11) （線矢印）" ] || fail "$what: label fonts: $other_fonts"
  grep -qx "Icons=$(scaled 16)x$(scaled 16) $(scaled 32)x$(scaled 32)" "$report" ||
    fail "$what: $(grep '^Icons=' "$report")"
}

# The client size and the density the dialog reports.
check_client() {
  grep -qx "Client=$(scaled 493)x$(scaled 407)" "$1" || fail "$2: $(grep '^Client=' "$1")"
  grep -qx "Density=$dpi" "$1" || fail "$2: $(grep '^Density=' "$1")"
}

run_probe() { wine "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# Moves the dialog titled $1 to the density $2 and checks that it took the rectangle suggested
# and left none of its former fonts and icons; keeps the report in $3.
change_density() {
  run_probe density "$1" "$2" >"$3"
  local suggested taken
  suggested=$(sed -n 's/^Suggested=//p' "$3") taken=$(sed -n 's/^Taken=//p' "$3")
  [ -n "$suggested" ] && [ "$suggested" = "$taken" ] ||
    fail "to $2 dpi: suggested $suggested, taken $taken"
  grep -qx 'OldFontsLeft=0' "$3" && grep -qx 'OldIconsLeft=0' "$3" && grep -qx 'Fonts=2' "$3" ||
    fail "to $2 dpi: $(tr '\n' ' ' <"$3")"
}

# kz38's dialog moved to the density $1 against the design at that density, but for its client
# area and the density the system tells: Wine, knowing one density, keeps drawing the frame at its
# own. The report goes to $2.
check_moved() {
  local dpi=$1
  run_probe layout "$kz38_title" "$dpi" >"$2"
  check_layout "$2" "kz38 moved to $dpi dpi"
}

# A tool folder from the example $1, the exe $2 copied in; no settings file when $3 is "none".
make_folder() {
  mkdir -p "$4"
  cp "$examples/$1/JWC_TEMP.TXT" "$4/"
  [ "${3:-}" = none ] || [ ! -e "$examples/$1/kz37.dat" ] || cp "$examples/$1/kz37.dat" "$4/"
  cp "$2" "$4/"
}

# Starts the program $2 in the folder $1; sets pid.
start_in() {
  last_log=$1.wine.log
  (cd "$1" && exec wine "./$(basename "$2")") </dev/null >"$last_log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# Runs the Linux tool $1 with --ok in a folder like $2 before the run; the folder is $3.
native_answer() {
  mkdir -p "$3"
  cp "$2/JWC_TEMP.TXT" "$3/"
  [ ! -e "$2/kz37.dat" ] || cp "$2/kz37.dat" "$3/"
  "$native/bin/$1" --dir "$3" --ok >/dev/null 2>&1 || fail "the console $1 refused the example"
}

next_density() {
  local i
  for i in "${!densities[@]}"; do
    [ "${densities[$i]}" = "$1" ] && echo "${densities[$(((i + 1) % ${#densities[@]}))]}"
  done
}

for dpi in "${densities[@]}"; do
  prepare_prefix "$dpi"
  at=$work/$dpi
  mkdir -p "$at"

  # kz38 at its stored place: laid out at the density, moved to the next one and back, then OK.
  dir=$at/kz38
  make_folder example1 "$kz38_exe" keep "$dir"
  set_line "$dir/kz37.dat" 0 120
  set_line "$dir/kz37.dat" 1 80
  native_answer kz38 "$dir" "$at/kz38-native"
  start_in "$dir" "$kz38_exe"
  w=$(find_window "$kz38_title") || fail "no kz38 dialog"
  focus_window "$w"
  run_probe layout "$kz38_title" >"$at/kz38.layout"
  grep -qx 'Position=120,80' "$at/kz38.layout" ||
    fail "kz38 is not at its stored place: $(grep '^Position=' "$at/kz38.layout")"
  check_client "$at/kz38.layout" kz38
  check_layout "$at/kz38.layout" kz38
  import -window "$w" "$out/scaling-kz38-$dpi.png"
  other=$(next_density "$dpi")
  change_density "$kz38_title" "$other" "$at/to-other.txt"
  check_moved "$other" "$at/moved-$other.layout"
  change_density "$kz38_title" "$dpi" "$at/back.txt"
  run_probe layout "$kz38_title" >"$at/back.layout"
  diff <(grep -v '^Fault=' "$at/kz38.layout") "$at/back.layout" >/dev/null ||
    fail "kz38 back from $other dpi differs: $(diff "$at/kz38.layout" "$at/back.layout" | head -10)"
  # Where the system counts GDI objects (not Wine), the way there and back leaves none behind.
  read -r before _ < <(sed -n 's/^GdiObjects=//p' "$at/to-other.txt")
  read -r _ after < <(sed -n 's/^GdiObjects=//p' "$at/back.txt")
  [ "${before:-0}" = 0 ] || [ "$before" = "$after" ] || fail "GDI objects $before before, $after after"
  press "$w" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$at/kz38-native/JWC_TEMP.TXT" kz38
  same_file "$dir/kz37.dat" "$at/kz38-native/kz37.dat" kz38

  # A stored place whose title bar lies all but 30 px beyond the screen's right edge: the dialog
  # comes onto the screen by its whole width at this density.
  dir=$at/kz38-edge
  make_folder example1 "$kz38_exe" keep "$dir"
  set_line "$dir/kz37.dat" 0 $((screen_width - 30))
  set_line "$dir/kz37.dat" 1 100
  native_answer kz38 "$dir" "$at/kz38-edge-native"
  start_in "$dir" "$kz38_exe"
  w=$(find_window "$kz38_title") || fail "no kz38 dialog at the edge"
  eval "$(xdotool getwindowgeometry --shell "$w")"
  press "$w" Return
  wait_exit
  [ "$(line_of "$dir/kz37.dat" 0),$(line_of "$dir/kz37.dat" 1)" = "$((screen_width - WIDTH)),100" ] ||
    fail "a dialog ${WIDTH} px wide stored at $(line_of "$dir/kz37.dat" 0),$(line_of "$dir/kz37.dat" 1)"
  diff <(tail -n +3 "$dir/kz37.dat") <(tail -n +3 "$at/kz38-edge-native/kz37.dat") >/dev/null ||
    fail "kz37.dat differs beyond the position"
  same_file "$dir/JWC_TEMP.TXT" "$at/kz38-edge-native/JWC_TEMP.TXT" "kz38 at the edge"

  # kz37's first run.
  dir=$at/kz37
  make_folder example-kz37 "$kz37_exe" none "$dir"
  native_answer kz37 "$dir" "$at/kz37-native"
  start_in "$dir" "$kz37_exe"
  w=$(find_window "$kz37_title") || fail "no kz37 dialog"
  focus_window "$w"
  run_probe layout "$kz37_title" >"$at/kz37.layout"
  check_client "$at/kz37.layout" kz37
  check_layout "$at/kz37.layout" kz37
  import -window "$w" "$out/scaling-kz37-$dpi.png"
  press "$w" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$at/kz37-native/JWC_TEMP.TXT" kz37
  same_file "$dir/kz37.dat" "$at/kz37-native/kz37.dat" kz37

  # kz38 without a settings file: the confirmation box.
  dir=$at/box
  make_folder example1 "$kz38_exe" none "$dir"
  start_in "$dir" "$kz38_exe"
  b=$(find_window "$box_title") || fail "no confirmation box"
  assert_centred "$b"
  run_probe layout "$box_title" >"$at/box.layout"
  grep -q '^Window=Static .* kz37_垂直寸法線が一度も実行されていません。' "$at/box.layout" ||
    fail "the box: $(cat "$at/box.layout")"
  # The box wraps its text at a width of its own: only a single line's text can be measured
  # against its label, so the box's text is checked against the 96-dpi box's below.
  faults=$(grep '^Fault=' "$at/box.layout" | grep -v '^Fault=clipped: Static "kz37_')
  [ -z "$faults" ] || fail "the box: $faults"
  import -window "$b" "$out/scaling-box-$dpi.png"
  press "$b" Return
  wait_exit
  end_prefix
done
unset dpi

# A dialog moved to a density is laid out exactly as one opened there.
for dpi in "${densities[@]}"; do
  from=$(for d in "${densities[@]}"; do [ "$(next_density "$d")" = "$dpi" ] && echo "$d"; done)
  diff <(grep '^Window=' "$work/$from/moved-$dpi.layout") <(grep '^Window=' "$work/$dpi/kz38.layout") \
    >"$work/moved.diff" || fail "moved from $from to $dpi dpi, kz38 differs from one opened there:
$(head -10 "$work/moved.diff")"
done

# The box at each density against the 96-dpi box: its text's font and its icon multiplied by
# dpi / 96; its OK button, which the system sizes from the font's measures, at least nine tenths
# of the 96-dpi button multiplied so.
# Sets text_font, icon_size, button_width and button_height from the box's layout report $1.
box_measures() {
  read -r text_font icon_size button_width button_height < <(awk '
    match($0, /^Window=[A-Za-z]+ [0-9]+,[0-9]+ [0-9]+x[0-9]+ /) {
      split($1, kind, "="); split($3, size, "x")
      rest = substr($0, RLENGTH + 1)
      match(rest, /\/-?[0-9]+/)
      height = substr(rest, RSTART + 1, RLENGTH - 1); if (height < 0) height = -height
      text = substr(rest, RSTART + RLENGTH + 1)
      if (kind[2] == "Static" && text ~ /^kz37_/) font = height
      else if (kind[2] == "Static" && text == "") icon = size[1]
      else if (kind[2] == "Button" && text == "OK") { width = size[1]; tall = size[2] }
    }
    END { print font, icon, width, tall }' "$1")
  [ -n "${button_height:-}" ] || fail "the box: $(grep -E '^Window=' "$1")"
}
dpi=96 box_measures "$work/96/box.layout"
text_font_96=$text_font icon_96=$icon_size button_width_96=$button_width button_height_96=$button_height
for dpi in "${densities[@]}"; do
  box_measures "$work/$dpi/box.layout"
  { [ $((text_font - $(scaled "$text_font_96"))) -ge -1 ] && [ $((text_font - $(scaled "$text_font_96"))) -le 1 ] &&
    [ $((icon_size - $(scaled "$icon_96"))) -ge -1 ] && [ $((icon_size - $(scaled "$icon_96"))) -le 1 ] &&
    [ $((10 * button_width)) -ge $((9 * $(scaled "$button_width_96"))) ] &&
    [ $((10 * button_height)) -ge $((9 * $(scaled "$button_height_96"))) ]; } ||
    fail "the box does not grow with the density: $(grep -E '^Window=' "$work/$dpi/box.layout")"
done
echo "PASS: scaling"
