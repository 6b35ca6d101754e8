# Window helpers for the scripts that drive the real dialogs with xdotool: sourced, not run.
# The sourcing script sets $pid (the program that shows the windows) and defines fail.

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
