# Helpers for the scripts that drive the real dialogs with xdotool: sourced, not run. The
# sourcing script defines fail, and sets $pid (the program that shows the windows) before it looks
# for a window.

# Makes the scratch folder $work (its name begins with $1) and the list $pids of programs started
# in the background; when the script exits, those still running are ended and the folder removed.
start_scratch() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || fail "no scratch folder"
  pids=()
  trap end_scratch EXIT
}
end_scratch() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}

# Fails with the first differing lines (line ends shown) unless the files $1 and $2 are equal;
# $3 names the step.
same_file() {
  cmp -s "$1" "$2" && return 0
  diff <(cat -A "$1") <(cat -A "$2") | head -20
  fail "$3: $1 differs from $2"
}

# Polls for windows titled exactly $1 (0.2 s steps, 30 s at most, a cold Wine is slow) and prints
# the first whose id is not in $2 (a space-separated list of ids to pass over). Fails at once when
# the program has ended.
find_window() {
  local wanted=$1 except=${2:-} tries=0 id
  while [ $tries -lt 150 ]; do
    for id in $(xdotool search --onlyvisible --name "^$wanted\$" 2>/dev/null); do
      case " $except " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
    tries=$((tries + 1))
  done
  return 1
}

# Keys sent before the window has the X input focus are lost: focus it first, bounded.
focus_window() {
  local tries=0
  until xdotool windowfocus --sync "$1" >/dev/null 2>&1 && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ $tries -ge 100 ] && fail "window $1 does not take the focus"
    sleep 0.1
    tries=$((tries + 1))
  done
}

# Presses the key $2 (an xdotool key name) in the window $1.
press() {
  focus_window "$1"
  xdotool key --clearmodifiers "$2"
}

# The window $1 (a confirmation box) stands in the middle of the screen (Xvfb has no taskbar: the
# work area is the whole screen), give or take a pixel of rounding.
assert_centred() {
  local sw sh
  read -r sw sh < <(xdotool getdisplaygeometry)
  eval "$(xdotool getwindowgeometry --shell "$1")"
  { [ $((2 * X + WIDTH - sw)) -ge -2 ] && [ $((2 * X + WIDTH - sw)) -le 2 ] &&
    [ $((2 * Y + HEIGHT - sh)) -ge -2 ] && [ $((2 * Y + HEIGHT - sh)) -le 2 ]; } ||
    fail "the box at $X,$Y size ${WIDTH}x$HEIGHT is not centred on ${sw}x$sh"
}

# Replaces line N (counted from 0) of a CR LF file, keeping everything else byte for byte.
set_line() {
  local file=$1 n=$2 text=$3
  awk -v n="$n" -v t="$text" 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
    NR == 1 && n == 0 { sub(/^\xef\xbb\xbf/, ""); print "\xef\xbb\xbf" t; next }
    NR - 1 == n { print t; next } { print }' "$file" >"$file.new" && mv "$file.new" "$file"
}

# Line N (counted from 0) of a CR LF file.
line_of() { awk -v n="$2" 'BEGIN { RS = "\r\n" } NR - 1 == n { sub(/^\xef\xbb\xbf/, ""); print }' "$1"; }

# Waits until the program $pid ends (20 s at most); the result is its exit status. The message
# of a program that does not end names the sourcing script's $case_name and $how where set.
wait_exit() {
  local tries=0
  while kill -0 "$pid" 2>/dev/null; do
    [ $tries -ge 200 ] && fail "${case_name:+$case_name: }the dialog program did not end${how:+ ($how)}"
    sleep 0.1
    tries=$((tries + 1))
  done
  wait "$pid" 2>/dev/null
}

# Waits until the program $pid ends (20 s at most) and sets $status to its exit status; fails
# when a window titled exactly $1 exists meanwhile, shown or not. Polled every 0.05 s: a window
# made for the dialog at all would stay until the end of a run that takes far longer.
end_without_window() {
  local tries=0
  while kill -0 "$pid" 2>/dev/null; do
    xdotool search --name "^$1\$" >/dev/null 2>&1 && fail "a window titled $1 appeared"
    [ $tries -ge 400 ] && fail "the program did not end"
    sleep 0.05
    tries=$((tries + 1))
  done
  wait "$pid" 2>/dev/null
  status=$?
}
