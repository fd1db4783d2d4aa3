#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X server on the first display number free at
# that moment (other tests and people may hold some), openbox managing its windows, the command
# with DISPLAY set and Qt on the X platform. Both go when the command ends. -d takes the display
# number given instead (one of a person's own, for tries by hand).
#   on_desktop.sh [-s 1366x768] [-d :51] command args...
set -euo pipefail
size=1366x768
wanted=""
while [ $# -gt 1 ]; do
  case "$1" in
    -s) size=$2; shift 2 ;;
    -d) wanted=$2; shift 2 ;;
    *) break ;;
  esac
done
work=$(mktemp -d)
xvfb=""
wm=""
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$wm" ] && wait "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
: >"$work/display"
# The server writes the display number it took once it listens.
if [ -n "$wanted" ]; then
  Xvfb "$wanted" -screen 0 "${size}x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 200); do
    [ -e "/tmp/.X11-unix/X${wanted#:}" ] && { echo "${wanted#:}" >"$work/display"; break; }
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
else
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
fi
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
display=":$(tr -d '[:space:]' <"$work/display")"
[ "$display" = ":" ] && { echo "the virtual X server gave no display number" >&2; exit 1; }
export DISPLAY=$display
# A configuration of its own (none of the user's), so the desktop is the same everywhere.
mkdir -p "$work/home/.config/openbox"
HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
export QT_QPA_PLATFORM=xcb MEROVIN_ON_DESKTOP=1
unset WAYLAND_DISPLAY
# The command waits for the window manager itself (it knows when one manages the screen).
"$@"
