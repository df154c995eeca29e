#!/usr/bin/env bash
# Esc typed on a real X server stops a running transit search at once: the program runs on an
# X server of its own (Xvfb), a script drives it into a long search of the Moon over the radix Sun,
# and xdotool types Esc as a keyboard does once the search runs. The search, which would run for
# minutes, must end within a few seconds and list no hit of the passes after the first.
#   escape_x11.sh <program folder> <work dir> <charts file>
# Xvfb and xdotool come with scripts/setup.sh; without them the test fails (it is not skipped).
set -u
template=$1 work=$2 charts=$3
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (scripts/setup.sh installs it): this test needs a real X server"
    exit 1
  fi
done
rm -rf "$work" && mkdir -p "$work"
cp -r "$template" "$work/program"
cp "$charts" "$work/program/charts.csv"
cd "$work"

# An X server on a display number it chooses itself, so that parallel runs do not meet.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb=$!
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(head -1 display.txt)"

# File output on; the Moon over the radix Sun, 1991..7990, with the Moon's default step: minutes
# of searching, with a hit line every few evaluations (where a key taken and dropped by the hit
# line's own test would never reach the search's).
cat >escape.script <<'EOF'
key Enter
menu 63
key Enter
answer 1
menu 11
select 1
key Enter
menu 24
answer 1
click cajita(1)
click cajita(2)
click cmdOK
answer 2
click Text1c
key Back
key Back
key Back
key Back
type 1991
click Text2c
key Back
key Back
key Back
key Back
type 7990
key Enter
text after.txt
quit
EOF
# libxkbcommon-x11 hands strndup a name that is not NUL-terminated, which strndup allows; the
# sanitizers' strict string checks would report it inside the X platform's start-up.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
  QT_QPA_PLATFORM=xcb TAVIX_SCRIPT=escape.script TAVIX_SCRIPT_LOG=script.log ./program/tavix >output.txt 2>&1 &
program_pid=$!

# The search runs once the range dialog has been left with its last key.
started=0
for _ in $(seq 300); do
  if grep -qx "action type 7990" script.log 2>/dev/null && [ "$(tail -1 script.log)" = "action key Enter" ]; then
    started=1
    break
  fi
  sleep 0.1
done
[ $started = 1 ] || { echo "the search did not start"; cat script.log; exit 1; }
sleep 2
grep -qx "action text after.txt" script.log && { echo "the search ended before Esc was typed"; exit 1; }
window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1)
[ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Escape

stopped=0
for _ in $(seq 100); do
  if grep -qx "action text after.txt" script.log; then
    stopped=1
    break
  fi
  sleep 0.1
done
if [ $stopped = 0 ]; then
  echo "Esc did not stop the search within 10 s"
  exit 1
fi
wait "$program_pid"
code=$?
program_pid=
[ $code = 0 ] || { echo "exit code $code"; cat script.log; exit 1; }
# Esc ends the search, not only the pass: only converse-1 hits were listed. The listing goes to
# the output file (the window is cleared once the search has ended).
listed=tavixdat.txt
[ -f "$listed" ] || { echo "no output file $listed"; cat script.log; exit 1; }
if grep -q " d\.  \| c2  " "$listed"; then
  echo "the search went on after Esc:"
  cat "$listed"
  exit 1
fi
grep -q " c1  " "$listed" || { echo "no hit was listed before Esc:"; cat "$listed"; exit 1; }
exit 0
