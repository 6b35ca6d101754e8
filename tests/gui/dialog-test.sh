#!/usr/bin/env bash
# Drives a tool's dialog program, kz38.exe or kz37.exe, in a real window under Wine with xdotool,
# in temporary tool folders, and compares the files it leaves with those of the Linux console
# program of the same tool or with the originals. The tool is the one EXE names.
# usage: dialog-test.sh CASE EXE PROBE EXAMPLE_FOLDER OUTPUT_FOLDER
# Exit 0 passed, 1 failed, 77 skipped (no X display, or no native program to compare with).
set -uo pipefail

case_name=$1 exe=$2 probe=$3 example=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=$(basename "$exe" .exe)
native=${KZ38_NATIVE_BUILD:+$KZ38_NATIVE_BUILD/bin/$tool}
case "$tool" in
kz37)
  title='kz37－垂直寸法線の作図'
  description='垂直寸法線の最初の寸法を作図します'
  ;;
*)
  title='kz38－垂直寸法線の作図＋'
  description='垂直寸法線を作図します'
  ;;
esac
box_title='確認'

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=windows.sh
source "$here/windows.sh"

# The exe runs on a bare Windows: it may import only the system's own DLLs.
if [ "$case_name" = imports ]; then
  objdump=$(command -v x86_64-w64-mingw32-objdump) || skip "no x86_64-w64-mingw32-objdump"
  dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  [ "$dlls" = "COMCTL32.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ] ||
    fail "$tool.exe imports $dlls"
  # The functions that tell and use a monitor's own density came with Windows 8.1 and 10: the
  # dialog looks them up as it runs, for an import of one would keep it from starting on older
  # systems.
  newer=$("$objdump" -p "$exe" | awk '$NF ~ /Dpi/ { print $NF }' | sort | tr '\n' ' ')
  [ -z "$newer" ] || fail "$tool.exe imports $newer"
  echo "PASS: imports"
  exit 0
fi

[ -n "${DISPLAY:-}" ] || skip "no DISPLAY"
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v wine >/dev/null || skip "wine is not installed"
[ -d "$example" ] || skip "no example folder $example"
needs_native() { [ -n "$native" ] && [ -x "$native" ] || skip "no native $tool (set KZ38_NATIVE_BUILD)"; }

# The prepared prefix of the caller (scripts/test) when there is one, else the project's own.
# shellcheck source=/dev/null
source "$root/scripts/wine-env" || fail "the Wine prefix could not be prepared"

start_scratch kz38-gui

# A tool folder: the example's files, as the host has them (kz37's example has no kz37.dat yet:
# its first run creates it).
make_folder() {
  mkdir -p "$1"
  cp "$example"/JWC_TEMP.TXT "$1"/
  [ ! -e "$example/kz37.dat" ] || cp "$example"/kz37.dat "$1"/
}

# A settings file where the example has none: kz38's example's, options, position and chain.
seed_settings() {
  [ -e "$1/kz37.dat" ] || cp "$root/examples/example1/kz37.dat" "$1"/
}

# The settings file is as the example has it: the same bytes, or still absent.
same_settings() {
  if [ -e "$example/kz37.dat" ]; then
    same_file "$1/kz37.dat" "$example/kz37.dat" "$2"
  else
    [ ! -e "$1/kz37.dat" ] || fail "$2: a kz37.dat was written"
  fi
}

# Starts the dialog of $2 (the tool's exe by default) in folder $1, as the host starts it from
# the folder's batch file, with the arguments after $2; sets pid.
start_dialog() {
  local dir=$1 program=${2:-$exe}
  shift
  [ $# -eq 0 ] || shift
  local name
  name=$(basename "$program")
  # Copied only when it differs, and then whole under its name at once: a run that is still ending
  # in this folder may be executing the copy there.
  if ! cmp -s "$program" "$dir/$name"; then
    cp "$program" "$dir/$name.new" && mv -f "$dir/$name.new" "$dir/$name"
  fi
  (cd "$dir" && exec wine "./$name" "$@") </dev/null >"$dir.wine.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

still_running() { kill -0 "$pid" 2>/dev/null; }

run_probe() { wine "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# Polls (5 s at most) until the dialog's focused control and its text are $1, as the probe prints
# them; fails naming $2 otherwise. After a message box the dialog takes the focus back only once
# the box is gone.
await_focus() {
  local focus
  for _ in $(seq 1 50); do
    focus=$(run_probe focus "$title")
    [ "$focus" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: focus: $focus"
}

case "$case_name" in

ok)
  # Enter and Alt+Y press OK; the answer and the settings file are those of the console kz38.
  # A stored position off every screen is moved onto the screen, so only there lines 0 and 1
  # differ from the console's, which applies the stored position as it is.
  needs_native
  while read -r key left top; do
    gui=$work/gui-$key native_dir=$work/native-$key
    make_folder "$gui"
    seed_settings "$gui"
    set_line "$gui/kz37.dat" 0 "$left"
    set_line "$gui/kz37.dat" 1 "$top"
    make_folder "$native_dir"
    cp "$gui/kz37.dat" "$native_dir/kz37.dat"
    "$native" --dir "$native_dir" --ok >/dev/null 2>&1 || fail "$key: the console $tool refused the example"
    start_dialog "$gui"
    w=$(find_window "$title") || fail "$key: no dialog"
    press "$w" "$key"
    wait_exit
    same_file "$gui/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "$key"
    cmp -s "$gui/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" && fail "$key: no answer was written"
    if [ "$left" -ge 0 ]; then
      same_file "$gui/kz37.dat" "$native_dir/kz37.dat" "$key"
    else
      diff <(tail -n +3 "$gui/kz37.dat") <(tail -n +3 "$native_dir/kz37.dat") >/dev/null ||
        fail "$key: kz37.dat differs beyond the position"
      x=$(line_of "$gui/kz37.dat" 0) y=$(line_of "$gui/kz37.dat" 1)
      { [ "$x" -ge 0 ] && [ "$x" -le 600 ] && [ "$y" -ge 0 ] && [ "$y" -le 400 ]; } ||
        fail "$key: stored position $x,$y is not on the 1024x768 screen"
    fi
  done <<'EOF'
Return 120 80
alt+y -5000 -5000
EOF
  ;;

cancel)
  # Escape, Alt+N and the close box leave both files untouched.
  for how in Escape alt+n closebox; do
    dir=$work/$how
    make_folder "$dir"
    start_dialog "$dir"
    w=$(find_window "$title") || fail "$how: no dialog"
    if [ "$how" = closebox ]; then
      # Wine draws the frame itself: the close box is at the right end of the title bar.
      eval "$(xdotool getwindowgeometry --shell "$w")"
      xdotool mousemove --sync $((X + WIDTH - 12)) $((Y + 11)) click 1
    else
      press "$w" "$how"
    fi
    wait_exit
    same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "$how"
    same_settings "$dir" "$how"
  done
  ;;

firstrun)
  # kz37 in a folder without kz37.dat: the dialog opens with its design defaults where a first
  # run opens, and Enter draws and creates the settings file, both files byte for byte those of
  # the Linux kz37.
  needs_native
  dir=$work/firstrun native_dir=$work/firstrun-native
  make_folder "$dir"
  rm -f "$dir/kz37.dat"
  make_folder "$native_dir"
  rm -f "$native_dir/kz37.dat"
  "$native" --dir "$native_dir" --ok >/dev/null 2>&1 || fail "the console $tool refused the example"
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  [ "$(run_probe focus "$title")" = $'Focus=ComboBox 48,4\nText=線矢印' ] ||
    fail "the dialog does not open on its first input with its default"
  press "$w" Return
  wait_exit
  [ -e "$dir/kz37.dat" ] || fail "no kz37.dat was created"
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "firstrun"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "firstrun"
  ;;

points)
  # The host handed over points 1 and 2 only: the confirmation box names the three points it
  # needs, before the dialog opens; after Enter the program ends and nothing is written.
  dir=$work/points
  make_folder "$dir"
  awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" } !/^hp3 /' "$example/JWC_TEMP.TXT" >"$dir/JWC_TEMP.TXT"
  cp "$dir/JWC_TEMP.TXT" "$work/points-host.txt"
  start_dialog "$dir"
  b=$(find_window "$box_title") || fail "no confirmation box"
  assert_centred "$b"
  text=$(run_probe box "$box_title")
  [ "$text" = "Text=寸法を測る１点目・２点目と寸法線の位置の３点を指示して下さい。" ] ||
    fail "the box says: $text"
  xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && fail "the dialog opened"
  mkdir -p "$out"
  command -v import >/dev/null && import -window root "$out/box-$tool-points.png"
  press "$b" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$work/points-host.txt" "points"
  same_settings "$dir" "points"
  ;;

chain)
  # A whole chain in real windows: kz37.exe with Enter starts it, then kz38.exe, started by the
  # host with kz38's example point above the chain, extends it with Enter; after each run both
  # files are those of the Linux kz37 and kz38 doing the same in another folder.
  needs_native
  kz38_exe=$(dirname "$exe")/kz38.exe
  kz38_native=$(dirname "$native")/kz38
  [ -x "$kz38_native" ] || skip "no native kz38"
  [ -e "$kz38_exe" ] || fail "no kz38.exe beside $exe"
  dir=$work/chain native_dir=$work/chain-native
  make_folder "$dir"
  make_folder "$native_dir"
  "$native" --dir "$native_dir" --ok >/dev/null 2>&1 || fail "the console $tool refused the example"
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no kz37 dialog"
  press "$w" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "kz37"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "kz37"
  cp "$root/examples/example1/JWC_TEMP.TXT" "$dir/"
  cp "$root/examples/example1/JWC_TEMP.TXT" "$native_dir/"
  "$kz38_native" --dir "$native_dir" --ok >/dev/null 2>&1 || fail "the console kz38 refused kz37's chain"
  start_dialog "$dir" "$kz38_exe"
  w=$(find_window 'kz38－垂直寸法線の作図＋') || fail "no kz38 dialog"
  press "$w" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "kz38"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "kz38"
  same_file "$dir/JWC_TEMP.TXT" "$root/examples/example1/expected/JWC_TEMP.TXT" "kz38's pinned answer"
  ;;

nodat)
  # Without kz37.dat the confirmation box comes up, Enter ends the program, nothing is written.
  dir=$work/nodat
  make_folder "$dir"
  rm "$dir/kz37.dat"
  start_dialog "$dir"
  b=$(find_window "$box_title") || fail "no confirmation box"
  assert_centred "$b"
  press "$b" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "nodat"
  [ -e "$dir/kz37.dat" ] && fail "a kz37.dat was written"
  ;;

check)
  # A line-arrow length of 1001 fails its check: the box comes up and the dialog stays. Then
  # Escape leaves both files untouched; or, the focus being on the length with its text
  # selected, typing a new length and Enter gives the console's answer for the first 8
  # characters of it, the length field's limit.
  needs_native
  for then in Escape retype; do
    dir=$work/check-$then
    make_folder "$dir"
    set_line "$dir/kz37.dat" 13 1001
    cp "$dir/kz37.dat" "$work/check-original.dat"
    start_dialog "$dir"
    w=$(find_window "$title") || fail "$then: no dialog"
    press "$w" Return
    b=$(find_window "$title" "$w") || fail "$then: no message box"
    press "$b" Return
    for _ in $(seq 1 50); do xdotool search --onlyvisible --name "^$title\$" | grep -qx "$b" || break; sleep 0.1; done
    still_running || fail "$then: the dialog closed after the failed check"
    # The box bears the dialog's title and may linger hidden for a moment, and the dialog moves
    # the focus to the length only once the box is gone.
    await_focus $'Focus=Edit 48,64\nText=1001' "$then: after the check"
    if [ "$then" = Escape ]; then
      press "$w" Escape
      wait_exit
      same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "$then"
      same_file "$dir/kz37.dat" "$work/check-original.dat" "$then"
    else
      focus_window "$w"
      xdotool type --delay 50 0.1234567890
      press "$w" Return
      wait_exit
      native_dir=$work/check-native
      make_folder "$native_dir"
      cp "$work/check-original.dat" "$native_dir/kz37.dat"
      "$native" --dir "$native_dir" --ok --Edit7=0.123456 >/dev/null 2>&1 || fail "console kz38 failed"
      same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "$then"
      same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "$then"
    fi
  done
  ;;

refusal)
  # A picked point inside the chain: the refusal box; after Enter the settings file is the
  # console's (options and the loaded chain), the answer file is untouched.
  needs_native
  dir=$work/refusal native_dir=$work/refusal-native
  make_folder "$dir"
  set_line "$dir/kz37.dat" 26 -1000000000
  set_line "$dir/kz37.dat" 28 1000000000
  make_folder "$native_dir"
  cp "$dir/kz37.dat" "$native_dir/kz37.dat"
  "$native" --dir "$native_dir" --ok >/dev/null 2>&1
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  press "$w" Return
  b=$(find_window "$box_title") || fail "no refusal box"
  assert_centred "$b"
  press "$b" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "refusal"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "refusal"
  ;;

overflow)
  # A gap of 1e308 paper mm overflows the drawing: the confirmation box comes up centred with its
  # message, Enter ends the program, no answer is written, and the settings file is the console's,
  # here the very file it was: the options as they were, the chain as loaded.
  needs_native
  dir=$work/overflow native_dir=$work/overflow-native
  make_folder "$dir"
  set_line "$dir/kz37.dat" 11 1e308
  cp "$dir/kz37.dat" "$work/overflow-original.dat"
  make_folder "$native_dir"
  cp "$dir/kz37.dat" "$native_dir/kz37.dat"
  "$native" --dir "$native_dir" --ok >/dev/null 2>&1
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  press "$w" Return
  b=$(find_window "$box_title") || fail "no overflow box"
  assert_centred "$b"
  said=$(run_probe box "$box_title")
  [ "$said" = "Text=寸法が大きすぎて作図出来ません" ] || fail "the box says: $said"
  press "$b" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "overflow"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "overflow"
  same_file "$dir/kz37.dat" "$work/overflow-original.dat" "overflow"
  ;;

linebreak)
  # Line breaks that reach the edits: a paste (Wine cuts it at its first LF but keeps a lone CR)
  # into the prefix, another program's WM_SETTEXT into the suffix. The model takes each text up to
  # its first line break: after a failed check the fields show just that, and OK then gives the
  # console's files for those texts.
  needs_native
  dir=$work/linebreak
  make_folder "$dir"
  set_line "$dir/kz37.dat" 13 1001
  cp "$dir/kz37.dat" "$work/linebreak-original.dat"
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  # The prefix is the fifth tab stop, the suffix the sixth.
  focus_window "$w"
  xdotool key --clearmodifiers Tab Tab Tab Tab
  run_probe clipboard 'L=\r約' || fail "the clipboard could not be set"
  press "$w" ctrl+v
  press "$w" Tab
  run_probe settext "$title" '（参考）\r\nb' || fail "the suffix could not be set"
  press "$w" Return
  b=$(find_window "$title" "$w") || fail "no message box for the arrow length"
  press "$b" Return
  for _ in $(seq 1 50); do xdotool search --onlyvisible --name "^$title\$" | grep -qx "$b" || break; sleep 0.1; done
  still_running || fail "the dialog closed after the failed check"
  # The focus is on the arrow length with its text selected: a good length, then back to the
  # prefix and on to the suffix.
  focus_window "$w"
  xdotool type --delay 50 3
  xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab
  got=$(run_probe focus "$title")
  [ "$got" = $'Focus=Edit 200,56\nText=L=' ] || fail "prefix after the check: $got"
  press "$w" Tab
  got=$(run_probe focus "$title")
  [ "$got" = $'Focus=Edit 200,80\nText=（参考）' ] || fail "suffix after the check: $got"
  press "$w" Return
  wait_exit
  native_dir=$work/linebreak-native
  make_folder "$native_dir"
  cp "$work/linebreak-original.dat" "$native_dir/kz37.dat"
  "$native" --dir "$native_dir" --ok --Edit2=L= --Edit3=（参考） --Edit7=3 >/dev/null 2>&1 ||
    fail "console kz38 failed"
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "linebreak"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "linebreak"
  ;;

held)
  # Another program holds the exchange file open while the tool answers: the answer cannot
  # replace a file that is open. The box names it with the system's reason, and the settings,
  # replaced first, go back as they were: the host draws nothing, so the chain must not grow. A
  # reader that shares deletion lets the failed answer delete the host's file, which goes when
  # the reader closes it; one that does not keeps the host's file as it was. Either way no
  # temporary file is left and the tool ends.
  while read -r share expected left_expected; do
    dir=$work/held-$share
    make_folder "$dir"
    : >"$dir.hold.log"
    wine "$probe" hold "$(winepath -w "$dir/JWC_TEMP.TXT" 2>/dev/null)" "$share" 60 \
      </dev/null >"$dir.hold.log" 2>/dev/null &
    holder=$!
    pids+=("$holder")
    for _ in $(seq 1 150); do grep -q Held "$dir.hold.log" && break; sleep 0.2; done
    grep -q Held "$dir.hold.log" || fail "$share: the file could not be held open"
    start_dialog "$dir"
    w=$(find_window "$title") || fail "$share: no dialog"
    press "$w" Return
    b=$(find_window "$box_title") || fail "$share: no box naming the answer"
    text=$(run_probe box "$box_title")
    case "$text" in
    "Text=JWC_TEMP.TXT を書き込めませんでした（"?*"）。作図は行われていません。") ;;
    *) fail "$share: the box says: $text" ;;
    esac
    press "$b" Return
    wait_exit
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    if [ "$expected" = host ]; then
      same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "$share"
    fi
    same_file "$dir/kz37.dat" "$example/kz37.dat" "$share"
    left=$(cd "$dir" && ls -A | sort | tr '\n' ',')
    [ "$left" = "$left_expected" ] || fail "$share: the folder holds $left"
  done <<'EOF'
all absent kz37.dat,kz37.lock,kz38.exe,
read-write host JWC_TEMP.TXT,kz37.dat,kz37.lock,kz38.exe,
EOF
  ;;

window)
  # The window as the system sees it, the version record of the exe, the tab order, and a
  # screenshot of the dialog on the example.
  dir=$work/window
  make_folder "$dir"
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  expected="Title=$title
Client=493x407
Style= caption sysmenu minimizebox visible
OnTaskbar=yes"
  got=$(run_probe window "$title")
  [ "$got" = "$expected" ] || fail "window: got
$got"
  # The dialog as it opens, for a person to look at.
  focus_window "$w"
  mkdir -p "$out"
  command -v import >/dev/null && import -window root "$out/dialog-$(basename "$example").png"
  # A click into the memo leaves the focus where it was: the memo is only for reading.
  before=$(run_probe focus "$title")
  xdotool mousemove --window "$w" --sync 400 120 click 1
  after=$(run_probe focus "$title")
  [ "$after" = "$before" ] || fail "the memo took the focus: $after"
  # Tab from the first control through all 22 stops and round again to the first.
  order=""
  for _ in $(seq 1 22); do
    order+="$(run_probe focus "$title" | sed -n 's/^Focus=//p')"$'\n'
    xdotool key --clearmodifiers Tab
  done
  order+="$(run_probe focus "$title" | sed -n 's/^Focus=//p')"$'\n'
  expected_order=$(cat <<'EOF'
ComboBox 48,4
ComboBox 48,28
ComboBox 136,28
Edit 72,112
Edit 200,56
Edit 200,80
Edit 200,252
ComboBox 200,136
Edit 48,64
Edit 48,88
Button 8,232
Button 152,232
ComboBox 200,160
Button 16,201
Button 168,201
Button 256,232
Button 384,232
Edit 200,276
Edit 200,300
Edit 200,324
Button 296,374
Button 392,374
ComboBox 48,4
EOF
)
  [ "$order" = "$expected_order"$'\n' ] || fail "tab order:
$order"
  # Shift+Tab walks back: from the first control round to the last button.
  xdotool key --clearmodifiers shift+Tab
  back=$(run_probe focus "$title" | sed -n 's/^Focus=//p')
  [ "$back" = "Button 392,374" ] || fail "Shift+Tab from the first control went to $back"
  press "$w" Escape
  wait_exit
  # The project's version as the build that made the exe recorded it (the exe lies in its bin/).
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$(dirname "$exe")/../CMakeCache.txt")
  [ -n "$version" ] || fail "no project version in the build of $exe"
  expected="FixedFileVersion=$version
FixedProductVersion=$version
Translation=041104b0
FileDescription=$description
FileVersion=$version
InternalName=$tool
OriginalFilename=$tool.exe
ProductName=$tool
ProductVersion=$version"
  got=$(run_probe version "$(winepath -w "$exe" 2>/dev/null)")
  [ "$got" = "$expected" ] || fail "version record: got
$got"
  ;;

quick)
  # The quick switch, in each spelling, draws what Enter in the dialog draws and shows no window
  # of the dialog's title at all: the answer, the settings file with the stored position kept as
  # it was read (one off every screen too) and the exit status are those of the console's --ok,
  # and on the first row those of Enter in the dialog. kz38 in its example; kz37 on its first run
  # without kz37.dat (the design's defaults) and with kz38's settings.
  needs_native
  case "$tool" in
  kz37) cases=$'/q none 0 0\n/Q seeded 300 200\n-q seeded -5000 -5000' ;;
  *) cases=$'/q seeded 120 80\n/Q seeded 300 200\n-q seeded -5000 -5000' ;;
  esac
  first=yes
  while read -r switch settings left top; do
    name="$switch $left,$top"
    from=$work/quick-from
    rm -rf "$from"
    make_folder "$from"
    if [ "$settings" = seeded ]; then
      seed_settings "$from"
      set_line "$from/kz37.dat" 0 "$left"
      set_line "$from/kz37.dat" 1 "$top"
    fi
    quick_dir=$work/quick native_dir=$work/quick-native dialog_dir=$work/quick-dialog
    rm -rf "$quick_dir" "$native_dir" "$dialog_dir"
    for dir in "$quick_dir" "$native_dir" "$dialog_dir"; do cp -r "$from" "$dir"; done
    "$native" --dir "$native_dir" --ok >/dev/null 2>&1 || fail "$name: the console $tool refused"
    start_dialog "$quick_dir" "$exe" "$switch"
    end_without_window "$title"
    [ "$status" = 0 ] || fail "$name: exit status $status"
    cmp -s "$quick_dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" && fail "$name: no answer was written"
    same_file "$quick_dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "$name"
    same_file "$quick_dir/kz37.dat" "$native_dir/kz37.dat" "$name"
    if [ $first = yes ]; then
      first=no
      start_dialog "$dialog_dir"
      w=$(find_window "$title") || fail "$name: no dialog"
      press "$w" Return
      wait_exit
      dialog_status=$?
      [ "$dialog_status" = "$status" ] || fail "$name: the dialog ended with $dialog_status"
      same_file "$quick_dir/JWC_TEMP.TXT" "$dialog_dir/JWC_TEMP.TXT" "$name against the dialog"
      same_file "$quick_dir/kz37.dat" "$dialog_dir/kz37.dat" "$name against the dialog"
    fi
  done <<<"$cases"
  ;;

quick-refusal)
  # Refusals with /q, as in the dialog: kz38 without kz37.dat and with a point inside the chain,
  # kz37 without its third point. Each box comes up centred with its message and no window of the
  # dialog's is made; after Enter nothing is written: the host's file and the settings file (or
  # its absence) stay as they were.
  case "$tool" in
  kz37) cases=$'points 寸法を測る１点目・２点目と寸法線の位置の３点を指示して下さい。' ;;
  *) cases=$'nodat kz37_垂直寸法線が一度も実行されていません。先にそちらを実行して下さい。\ninside 直前作図した垂直寸法線の内側を指定する事は出来ません。' ;;
  esac
  while read -r situation message; do
    dir=$work/quick-$situation
    make_folder "$dir"
    case "$situation" in
    nodat) rm "$dir/kz37.dat" ;;
    inside)
      set_line "$dir/kz37.dat" 26 -1000000000
      set_line "$dir/kz37.dat" 28 1000000000
      ;;
    points)
      awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" } !/^hp3 /' "$example/JWC_TEMP.TXT" >"$dir/JWC_TEMP.TXT" ;;
    esac
    cp -r "$dir" "$dir.before"
    start_dialog "$dir" "$exe" /q
    b=$(find_window "$box_title") || fail "$situation: no box"
    assert_centred "$b"
    said=$(run_probe box "$box_title")
    [ "$said" = "Text=$message" ] || fail "$situation: the box says: $said"
    xdotool search --name "^$title\$" >/dev/null 2>&1 && fail "$situation: a window of the dialog was made"
    press "$b" Return
    end_without_window "$title"
    same_file "$dir/JWC_TEMP.TXT" "$dir.before/JWC_TEMP.TXT" "$situation"
    if [ -e "$dir.before/kz37.dat" ]; then
      same_file "$dir/kz37.dat" "$dir.before/kz37.dat" "$situation"
    else
      [ ! -e "$dir/kz37.dat" ] || fail "$situation: a kz37.dat was written"
    fi
  done <<<"$cases"
  ;;

quick-check)
  # A stored arrow angle of 180, edited in by hand, fails its check: /q shows the check's message
  # (a plain box with the dialog's title) before any dialog, then opens the dialog with the focus
  # on the angle, its text selected; a new angle and Enter give the console's files for it.
  needs_native
  dir=$work/quick-check
  make_folder "$dir"
  set_line "$dir/kz37.dat" 14 180
  cp "$dir/kz37.dat" "$work/quick-check-original.dat"
  start_dialog "$dir" "$exe" /q
  b=$(find_window "$title") || fail "no message box"
  said=$(run_probe box "$title")
  [ "$said" = "Text=矢印の角度を入力して下さい" ] || fail "the first window is not the check's box: $said"
  press "$b" Return
  w=$(find_window "$title" "$b") || fail "no dialog after the message"
  await_focus $'Focus=Edit 48,88\nText=180' "the dialog after the message"
  focus_window "$w"
  xdotool type --delay 50 30
  press "$w" Return
  wait_exit
  native_dir=$work/quick-check-native
  make_folder "$native_dir"
  cp "$work/quick-check-original.dat" "$native_dir/kz37.dat"
  "$native" --dir "$native_dir" --ok --Edit8=30 >/dev/null 2>&1 || fail "console $tool failed"
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "quick-check"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "quick-check"
  ;;

arguments)
  # Any argument but the quick switch is most likely a slip in a batch file: the program says
  # which, in a box with the tool's title, opens no dialog, writes nothing and ends with 2.
  for argument in /x q --ok; do
    dir=$work/arguments
    rm -rf "$dir"
    make_folder "$dir"
    start_dialog "$dir" "$exe" "$argument"
    b=$(find_window "$title") || fail "$argument: no message box"
    said=$(run_probe box "$title")
    [ "$said" = "Text=引数「$argument」は使えません。
ダイアログなしで前回の設定のまま作図するには /q を付け、ダイアログを開くには引数なしで起動して下さい。" ] ||
      fail "$argument: the first window is not the box: $said"
    # The box bears the dialog's title and may linger hidden for a moment: the program's end,
    # with 2, is what shows that no dialog followed it.
    press "$b" Return
    wait_exit
    status=$?
    [ "$status" = 2 ] || fail "$argument: exit status $status"
    same_file "$dir/JWC_TEMP.TXT" "$example/JWC_TEMP.TXT" "$argument"
    same_settings "$dir" "$argument"
  done
  ;;

status)
  # The exit status, that of the console programs: 0 when the answer was written and after
  # Cancel; 1 when nothing was written, refused at show or after OK or not writable; in the
  # dialog and with /q alike. Each row: the situation, the switch (- for none), the windows to
  # answer in turn (the dialog by its title, the confirmation box) with the key pressed in each,
  # and the status. A refusal leaves both files as they were.
  case "$tool" in
  kz37)
    rows='ok - dialog:Return 0
cancel - dialog:Escape 0
ok /q - 0
points - box:Return 1
points /q box:Return 1
nohost /q box:Return 1
lockfolder - box:Return 1
lockfolder /q box:Return 1'
    ;;
  *)
    rows='ok - dialog:Return 0
cancel - dialog:Escape 0
ok /q - 0
nodat - box:Return 1
nodat /q box:Return 1
nohost - box:Return 1
inside - dialog:Return,box:Return 1
inside /q box:Return 1
unwritable - dialog:Return,box:Return 1
unwritable /q box:Return 1
busy - box:Return 1
lockfolder - box:Return 1
lockfolder /q box:Return 1'
    ;;
  esac
  while read -r situation switch steps expected; do
    name="$situation $switch"
    dir=$work/status-$situation-${switch//\//}
    make_folder "$dir"
    holder=
    case "$situation" in
    nodat) rm "$dir/kz37.dat" ;;
    nohost) rm "$dir/JWC_TEMP.TXT" ;;
    inside)
      set_line "$dir/kz37.dat" 26 -1000000000
      set_line "$dir/kz37.dat" 28 1000000000
      ;;
    points)
      awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" } !/^hp3 /' "$example/JWC_TEMP.TXT" >"$dir/JWC_TEMP.TXT" ;;
    unwritable)
      # Another program holds the host's file open, sharing reading and writing only: the answer
      # cannot replace it.
      wine "$probe" hold "$(winepath -w "$dir/JWC_TEMP.TXT" 2>/dev/null)" read-write 60 \
        </dev/null >"$dir.hold.log" 2>/dev/null &
      holder=$!
      pids+=("$holder")
      for _ in $(seq 1 150); do grep -q Held "$dir.hold.log" && break; sleep 0.2; done
      grep -q Held "$dir.hold.log" || fail "$name: the file could not be held open"
      ;;
    busy)
      # Another run's dialog open on the folder: this one waits for it, then refuses.
      start_dialog "$dir"
      holder=$pid
      holder_window=$(find_window "$title") || fail "$name: no dialog of the first run"
      ;;
    lockfolder) mkdir "$dir/kz37.lock" ;;
    esac
    cp -r "$dir" "$dir.before"
    if [ "$switch" = - ]; then start_dialog "$dir"; else start_dialog "$dir" "$exe" "$switch"; fi
    if [ "$steps" != - ]; then
      shown=${holder_window:-}
      for step in ${steps//,/ }; do
        if [ "${step%%:*}" = box ]; then
          w=$(find_window "$box_title") || fail "$name: no box"
          if [ "$situation" = lockfolder ]; then
            said=$(run_probe box "$box_title")
            case "$said" in
            "Text=kz37.lock を使えませんでした（"?*"）。kz37 と kz38 が実行中でなければ kz37.lock を削除してから実行し直して下さい。") ;;
            *) fail "$name: the box says: $said" ;;
            esac
          fi
        else
          w=$(find_window "$title" "$shown") || fail "$name: no dialog"
        fi
        press "$w" "${step#*:}"
      done
    fi
    wait_exit
    status=$?
    [ "$status" = "$expected" ] || fail "$name: exit status $status, not $expected"
    if [ "$situation" = busy ]; then
      pid=$holder
      press "$holder_window" Escape
      wait_exit
      holder_window=
    elif [ -n "$holder" ]; then
      kill "$holder" 2>/dev/null
      wait "$holder" 2>/dev/null
    fi
    if [ "$situation" = ok ]; then
      cmp -s "$dir/JWC_TEMP.TXT" "$dir.before/JWC_TEMP.TXT" && fail "$name: no answer was written"
    else
      for file in JWC_TEMP.TXT kz37.dat; do
        # A refusal after OK in the dialog saves the options and the dialog's place with the
        # chain as loaded (the "refusal" case compares that file).
        if [ "$situation $switch $file" = "inside - kz37.dat" ]; then
          continue
        elif [ -e "$dir.before/$file" ]; then
          same_file "$dir/$file" "$dir.before/$file" "$name"
        else
          [ ! -e "$dir/$file" ] || fail "$name: a $file was written"
        fi
      done
    fi
  done <<<"$rows"
  ;;

drawing)
  # kz38 in a saved drawing without a chain of its own, while the chain in kz37.dat is another
  # saved drawing's. The dialog run asks first, in a centred box with はい and いいえ naming that
  # drawing, in the console's words: はい continues that chain here, the three files byte for
  # byte as the console's --ok --continue-chain leaves them; いいえ ends with status 1, no dialog
  # window ever made and no file changed. /q refuses in a box with OK alone, in the words of the
  # console's --ok, likewise. The drawing's name holds 表, whose second byte in code page 932 is
  # a backslash.
  needs_native
  # The example's host file naming the drawing $1, with the point $2 picked.
  host_file() {
    local name
    name=$(printf 'file=%s' "$1" | iconv -f UTF-8 -t CP932) || fail "cannot write $1 in code page 932"
    # Through the environment: awk would read the backslashes of a -v value as escapes.
    FILE_LINE=$name POINT_LINE="hp1 $2" awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
      /^hp1 / { print ENVIRON["POINT_LINE"]; next } { print }
      NR == 1 { print ENVIRON["FILE_LINE"] }' "$example/JWC_TEMP.TXT"
  }
  base=$work/drawing-base
  make_folder "$base"
  # The chain drawn last, recorded for the section: the console extends the example's chain there.
  host_file 'C:\jww\断面図.jww' '0 2500' >"$base/JWC_TEMP.TXT"
  "$native" --dir "$base" --ok >/dev/null 2>&1 || fail "the console $tool refused the section"
  [ -e "$base/kz37chains.dat" ] || fail "no chain was recorded for the section"
  host_file 'C:\jww\表.jww' '0 4000' >"$base/JWC_TEMP.TXT"
  # What the console says for the dialog run (its question, before its answer) and for /q.
  from=$work/drawing-console
  cp -r "$base" "$from"
  question=$("$native" --dir "$from" 2>&1 >/dev/null | sed '$d')
  [ -n "$question" ] || fail "the console asked nothing"
  refusal=$("$native" --dir "$from" --ok 2>&1 >/dev/null)
  native_dir=$work/drawing-native
  cp -r "$base" "$native_dir"
  "$native" --dir "$native_dir" --ok --continue-chain >/dev/null 2>&1 ||
    fail "the console $tool did not continue the chain"
  while read -r answer switch expected; do
    name="$answer $switch"
    dir=$work/drawing-$answer
    cp -r "$base" "$dir"
    if [ "$switch" = - ]; then start_dialog "$dir"; else start_dialog "$dir" "$exe" "$switch"; fi
    b=$(find_window "$box_title") || fail "$name: no box"
    assert_centred "$b"
    said=$(run_probe box "$box_title" buttons)
    if [ "$switch" = - ]; then
      wanted="Text=$question
Buttons=はい(&Y) いいえ(&N)"
    else
      wanted="Text=$refusal
Buttons=OK"
    fi
    [ "$said" = "$wanted" ] || fail "$name: the box says:
$said
and not:
$wanted"
    case "$answer" in
    yes)
      press "$b" Return
      w=$(find_window "$title") || fail "$name: no dialog after はい"
      press "$w" Return
      wait_exit
      status=$?
      ;;
    no)
      press "$b" alt+n
      end_without_window "$title"
      ;;
    quick)
      press "$b" Return
      end_without_window "$title"
      ;;
    esac
    [ "$status" = "$expected" ] || fail "$name: exit status $status"
    for file in JWC_TEMP.TXT kz37.dat kz37chains.dat; do
      if [ "$answer" = yes ]; then
        same_file "$dir/$file" "$native_dir/$file" "$name"
      else
        same_file "$dir/$file" "$base/$file" "$name"
      fi
    done
  done <<'EOF'
yes - 0
no - 1
quick /q 1
EOF
  ;;

preview)
  # The line left of OK follows what the user does, at once, and says what the console kz38 says
  # for the same options: a prefix typed, an arrow length of 0 typed and put right, the grouping
  # ticked, metres chosen. Enter then writes the console's answer and settings, byte for byte.
  needs_native
  dir=$work/preview
  make_folder "$dir"
  # The line as the console prints it at the foot of its dialog, for the options given.
  console_line() {
    local from=$work/preview-console
    rm -rf "$from"
    make_folder "$from"
    "$native" --dir "$from" "$@" </dev/null 2>/dev/null | sed -n 's/^  → //p'
  }
  # The line on screen: the label standing left of OK in the buttons' panel, as the probe reads it.
  shown_line() {
    run_probe layout "$title" | sed -n 's/^Window=Static 8,3[6-9][0-9] 280x[0-9]* [^ ]*\( \|$\)//p'
  }
  # Polls (5 s at most) until the line is what the console says for the options $2...; fails
  # naming the step $1.
  await_line() {
    local step=$1 expected shown
    shift
    expected=$(console_line "$@")
    [ -n "$expected" ] || fail "$step: the console printed no line"
    for _ in $(seq 1 25); do
      shown=$(shown_line)
      [ "$shown" = "$expected" ] && return 0
      sleep 0.2
    done
    fail "$step: the line says \"$shown\", the console \"$expected\""
  }
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  focus_window "$w"
  await_line "opened"
  # Tab from the first input to the prefix (the fifth), then to the arrow length (the ninth).
  for _ in 1 2 3 4; do xdotool key --clearmodifiers Tab; done
  xdotool type --delay 50 'H='
  await_line "a prefix typed" --prefix=H=
  for _ in 1 2 3 4; do xdotool key --clearmodifiers Tab; done
  xdotool type --delay 50 '0'
  await_line "an arrow length of 0" --prefix=H= --arrow-length=0
  xdotool key --clearmodifiers BackSpace
  xdotool type --delay 50 '3'
  await_line "the arrow length put right" --prefix=H=
  # The angle, then the grouping's box, ticked with the space bar.
  xdotool key --clearmodifiers Tab Tab space
  await_line "the grouping ticked" --prefix=H= --grouping=1
  # Past the unit's box, the rounding and the zeros into the unit's group, then metres.
  xdotool key --clearmodifiers Tab Tab Tab Tab Right
  await_line "metres chosen" --prefix=H= --grouping=1 --unit=1
  native_dir=$work/preview-native
  make_folder "$native_dir"
  "$native" --dir "$native_dir" --ok --prefix=H= --grouping=1 --unit=1 >/dev/null 2>&1 ||
    fail "the console $tool refused the options"
  press "$w" Return
  wait_exit
  same_file "$dir/JWC_TEMP.TXT" "$native_dir/JWC_TEMP.TXT" "the answer"
  same_file "$dir/kz37.dat" "$native_dir/kz37.dat" "the settings"
  ;;

overlap)
  # The dialog as a Windows user sees it: no two controls on top of each other (a panel or a
  # radio group and what it holds aside), every label's text whole inside the label and 4 px
  # clear of what stands beside it; the caption, the client size, the inputs' places and sizes
  # and every font as designed; and flat panels, whose edges show nothing but their colour.
  dir=$work/overlap
  make_folder "$dir"
  start_dialog "$dir"
  w=$(find_window "$title") || fail "no dialog"
  focus_window "$w"
  got=$(run_probe layout "$title")
  grep -q '^Window=' <<<"$got" || fail "the dialog could not be inspected: $got"
  faults=$(grep '^Fault=' <<<"$got")
  [ -z "$faults" ] || fail "layout:
$faults"
  [ "$(sed -n '1,2p' <<<"$got")" = "Title=$title
Client=493x407" ] || fail "caption or client size: $(sed -n '1,2p' <<<"$got")"
  inputs=$(sed -n 's/^Window=\(Kz38Panel\|Kz38Group\|ComboBox\|Edit\|Button\) /\1 /p' <<<"$got")
  expected=$(grep -v '^#' "$here/dialog-layout.txt")
  [ "$inputs" = "$expected" ] || fail "inputs:
$(diff <(echo "$expected") <(echo "$inputs"))"
  # Labels take their size from their text; the small caption alone has its own font and stands
  # where the design puts it; all 22 labels, the status line and the line left of OK are there.
  labels=$(grep -c '^Window=Static ' <<<"$got")
  [ "$labels" = 24 ] || fail "$labels labels"
  # The line left of OK keeps its designed width, 8 px from the panel's edge and 8 px before OK,
  # and stands on OK's middle line.
  line=$(grep '^Window=Static 8,[0-9]* 280x' <<<"$got") || fail "no line left of OK"
  ok=$(grep '^Window=Button 296,[0-9]* 89x25 ' <<<"$got") || fail "no OK button"
  line_top=$(sed 's/^Window=Static 8,\([0-9]*\) 280x\([0-9]*\).*/\1 \2/' <<<"$line")
  ok_top=$(sed 's/^Window=Button 296,\([0-9]*\) .*/\1/' <<<"$ok")
  read -r top height <<<"$line_top"
  middle_offset=$((2 * top + height - (2 * ok_top + 25)))
  [ "${middle_offset#-}" -le 1 ] || fail "the line left of OK is off OK's middle line: $line / $ok"
  other_fonts=$(sed -n 's/^Window=Static \([0-9]*,[0-9]*\) [0-9]*x[0-9]* /\1 /p' <<<"$got" | grep -v ' Tahoma/-13')
  [ "$other_fonts" = "8,52 ＭＳ ゴシック/-11 （線矢印）" ] || fail "label fonts: $other_fonts"
  # The panels' outer pixels, beside and below the controls: the columns at both sides of the
  # main panel below the memo and the rows where the two panels meet.
  command -v import >/dev/null && command -v convert >/dev/null || skip "imagemagick is not installed"
  mkdir -p "$out"
  shot=$out/dialog-overlap.png
  import -window root "$shot"
  origin=$(sed -n 's/^ClientOrigin=//p' <<<"$got")
  x0=${origin%,*} y0=${origin#*,}
  for edge in "1x116+$((x0 + 492))+$((y0 + 230))" "1x116+$x0+$((y0 + 230))" \
    "493x1+$x0+$((y0 + 365))" "493x1+$x0+$((y0 + 366))"; do
    colours=$(convert "$shot" -crop "$edge" +repage -depth 8 -unique-colors txt:- |
      sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr '\n' ' ')
    [ "$colours" = "C0DCC0 " ] || fail "the panel's edge $edge shows $colours"
  done
  press "$w" Escape
  wait_exit
  ;;

*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
