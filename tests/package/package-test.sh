#!/usr/bin/env bash
# Checks the zip a user gets as the user would use it: its files (the two 64-bit exes that import
# only Windows' own DLLs, every batch file byte for byte as the project keeps it, the read-me in
# UTF-8 with its mark and CR LF), then, unpacked into a temporary folder, a chain run from there
# under Wine through kzhost and the zip's own batch files: kz37.bat starts it, kz38.bat extends
# it, kz38.bat refuses a point inside it, the quick kz38q.bat extends it and refuses a point
# without a dialog, and kz37q.bat starts a new one, all in a drawing whose file the host names to
# the exes (file=, as the batch files ask with #hf). xdotool presses Enter in each dialog and box;
# after each run the folder's files and the host's drawing are those of the Linux tools doing the
# same.
# usage: package-test.sh ZIP NATIVE_BIN OUT
#        package-test.sh --from-build BUILD NATIVE_BIN OUT   (has CPack pack BUILD first)
# NATIVE_BIN holds the Linux kzhost, kz37 and kz38. Exit 0 passed, 1 failed, 77 skipped (no X
# display, no Wine or xdotool, or no native build to compare with).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=../gui/windows.sh
source "$root/tests/gui/windows.sh"

if [ "${1:-}" = --from-build ]; then
  [ $# -eq 4 ] || fail "usage: package-test.sh --from-build BUILD NATIVE_BIN OUT"
  build=$2 native_bin=$3 out=$4
  [ -n "$native_bin" ] && [ -x "$native_bin/kzhost" ] || skip "no native build (set KZ38_NATIVE_BUILD)"
  mkdir -p "$out"
  zip=$(bash "$root/scripts/package" --from "$build" "$out") || fail "scripts/package could not pack $build"
else
  [ $# -eq 3 ] || fail "usage: package-test.sh ZIP NATIVE_BIN OUT"
  zip=$1 native_bin=$2 out=$3
fi
[ -f "$zip" ] || fail "no zip $zip"
for program in kzhost kz37 kz38; do
  [ -x "$native_bin/$program" ] || skip "no native $program in $native_bin"
done
command -v unzip >/dev/null || fail "unzip is not installed (scripts/setup installs it)"
objdump=$(command -v x86_64-w64-mingw32-objdump) || fail "no x86_64-w64-mingw32-objdump"

start_scratch kz38-package

# ---- What the zip holds ------------------------------------------------------------------------

version=$(basename "$zip" .zip)
version=${version#kz37-kz38-}
# One folder: the two exes, every batch file of frontends/batch, the read-me; nothing else.
batch_files=("$root"/frontends/batch/*.bat)
expected=$(printf 'kz37-kz38/%s\n' kz37.exe kz38.exe readme.txt "${batch_files[@]##*/}" | sort | tr '\n' ' ')
names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "$expected" ] || fail "the zip holds: $names; expected: $expected"
unzip -q "$zip" -d "$work/unpacked" || fail "the zip does not unpack"
folder=$work/unpacked/kz37-kz38

for bat in "${batch_files[@]}"; do
  cmp -s "$folder/${bat##*/}" "$bat" || fail "${bat##*/} differs from frontends/batch/${bat##*/}"
done
for tool in kz37 kz38; do
  # The 64-bit build: the machines that test it cannot run 32-bit code, and neither is wanted.
  format=$(LC_ALL=C "$objdump" -f "$folder/$tool.exe")
  [[ $format == *"file format pei-x86-64"* ]] || fail "$tool.exe is not a 64-bit program"
  dlls=$(LC_ALL=C "$objdump" -p "$folder/$tool.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  [ "$dlls" = "COMCTL32.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ] ||
    fail "$tool.exe imports $dlls"
  # A user gets the exes stripped, whatever the build type of the build packed.
  ! LC_ALL=C "$objdump" -h "$folder/$tool.exe" | grep -q ' \.debug_' ||
    fail "$tool.exe carries debugging information"
done

readme=$folder/readme.txt
# The template with the version filled in and nothing else changed, its mark and line ends kept.
sed "s/@PROJECT_VERSION@/$version/" "$root/packaging/readme.txt.in" | cmp -s - "$readme" ||
  fail "the read-me is not packaging/readme.txt.in with the version $version"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the read-me has no UTF-8 mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "the read-me is no UTF-8"
lines=$(grep -c '' "$readme")
[ "$(grep -c $'\r$' "$readme")" = "$lines" ] || fail "not every line of the read-me ends in CR LF"
[ "$(tr -cd '\r' <"$readme" | wc -c)" = "$lines" ] || fail "a CR stands inside a line of the read-me"
[[ $(head -n 1 "$readme") == *"kz37・kz38 $version "* ]] || fail "the read-me's title does not name the version $version"
# It tells the user which files to put in place: every one of the folder.
for name in $names; do
  grep -qF "${name#kz37-kz38/}" "$readme" || fail "the read-me does not name ${name#kz37-kz38/}"
done
# The steps a user follows name the host's menu, the batch files and what to press.
for words in 'その他］→［外部変形' 'kz37.bat を選びます' 'kz38.bat を選びます' '「ＯＫ」を押す' \
  'kz38q.bat を選ぶと' 'ダイアログを出さず、前回の実行の設定のまま作図します' \
  '64ビット版の Windows' 'Program Files の下には置かないで' 'kz37.dat' \
  '直前作図した垂直寸法線の内側を指定する事は出来ません。' 'このフォルダごと削除'; do
  grep -qF "$words" "$readme" || fail "the read-me does not say: $words"
done

# ---- Running from the unpacked folder -----------------------------------------------------------

[ -n "${DISPLAY:-}" ] || skip "no DISPLAY"
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v wine >/dev/null || skip "wine is not installed"
# The prepared prefix of the caller (scripts/test) when there is one, else the project's own.
# shellcheck source=/dev/null
source "$root/scripts/wine-env" || fail "the Wine prefix could not be prepared"

# The same chain played by the Linux tools in a folder of its own, with the zip's batch files.
native_tool=$work/native-tool
mkdir -p "$native_tool" "$work/host" "$work/native-host"
cp "$folder"/*.bat "$native_tool/"

# The drawing the chain is drawn in, saved under a Windows path with blanks and kanji: both hosts
# name it, and the exes and the Linux tools get the same file= line.
drawing='C:\jww\図面 1\平面図 1階.jww'

# step NAME BAT TITLE BOX OUTCOME POINTS...: kzhost runs BAT from the unpacked folder with the
# zip's exe under Wine and the Linux tool on the copy; Enter in the dialog TITLE and, where BOX is
# not "-", in the box of that title after it. A quick batch file (kz37q.bat, kz38q.bat) runs its
# tool's exe with /q: no window titled TITLE may appear, only the box.
step() {
  local name=$1 bat=$2 title=$3 box=$4 outcome=$5
  shift 5
  local points=() point quick=no exe=${bat%.bat}
  for point in "$@"; do points+=(--point "$point"); done
  [[ $exe == *q ]] && quick=yes exe=${exe%q}
  "$native_bin/kzhost" batch --work "$work/native-host" --drawing "$drawing" \
    --bat "$native_tool/$bat" "${points[@]}" >"$work/$name.native.log" 2>&1 ||
    fail "$name: the Linux tools: $(cat "$work/$name.native.log")"
  "$native_bin/kzhost" batch --work "$work/host" --drawing "$drawing" --bat "$folder/$bat" \
    "${points[@]}" --wine "$folder/$exe.exe" --timeout 90 </dev/null >"$work/$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  local w
  if [ $quick = no ]; then
    w=$(find_window "$title") || fail "$name: no dialog $title ($(cat "$work/$name.log"))"
    press "$w" Return
  fi
  if [ "$box" != - ]; then
    w=$(find_window "$box") || fail "$name: no box $box"
    press "$w" Return
  fi
  if [ $quick = yes ]; then
    end_without_window "$title"
    [ "$status" = 0 ] || fail "$name: kzhost failed: $(cat "$work/$name.log")"
  else
    wait "$pid" || fail "$name: kzhost failed: $(cat "$work/$name.log")"
  fi
  [ "$(cat "$work/$name.log")" = "$outcome" ] || fail "$name: kzhost says $(cat "$work/$name.log")"
  same_file "$folder/JWC_TEMP.TXT" "$native_tool/JWC_TEMP.TXT" "$name"
  same_file "$folder/kz37.dat" "$native_tool/kz37.dat" "$name"
  same_file "$work/host/drawing.txt" "$work/native-host/drawing.txt" "$name"
  echo "ok: $name"
}

# handed NAME: the file a refusal left in the unpacked folder is the one the host wrote for the
# exe, "hq" and then the drawing's file in code page 932.
handed() {
  printf 'hq\r\nfile=%s\r\n' "$drawing" | iconv -f UTF-8 -t CP932 >"$work/handed"
  cmp -s -n "$(wc -c <"$work/handed")" "$work/handed" "$folder/JWC_TEMP.TXT" ||
    fail "$1: the exe was not handed the drawing's file: $(head -c 80 "$folder/JWC_TEMP.TXT")"
}

step kz37 kz37.bat 'kz37－垂直寸法線の作図' - 'chain started' 0,0 0,1000 1500,500
step kz38-above kz38.bat 'kz38－垂直寸法線の作図＋' - 'extended above' 0,2500
# A dialog's message goes to the screen, not to kzhost: the refusal reads as a run that drew
# nothing, and the files say the rest.
step kz38-inside kz38.bat 'kz38－垂直寸法線の作図＋' '確認' 'cancelled' 0,1000
[ "$(head -c 3 "$folder/JWC_TEMP.TXT")" = $'hq\r' ] || fail "kz38-inside: an answer was written"
handed kz38-inside
# Pick after pick without the dialog, with the options of the last run: below the chain, then a
# point inside it, refused in its box; and a new chain started by kz37q.bat.
step kz38q-below kz38q.bat 'kz38－垂直寸法線の作図＋' - 'extended below' 0,-400
step kz38q-inside kz38q.bat 'kz38－垂直寸法線の作図＋' '確認' 'cancelled' 0,500
[ "$(head -c 3 "$folder/JWC_TEMP.TXT")" = $'hq\r' ] || fail "kz38q-inside: an answer was written"
handed kz38q-inside
step kz37q kz37q.bat 'kz37－垂直寸法線の作図' - 'chain started' 0,0 0,1000 3000,500
echo "PASS: package"
