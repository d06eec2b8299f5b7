#!/bin/bash
# The live telemetry chart (F2) over a level-6 race in a window, driven by
# synthetic input: run from the repository root under a virtual display,
#   xvfb-run -a -s "-screen 0 1280x1400x24" docs/screenshots/telemetry-overlay.sh
# (needs xdotool). The shifts are keys pressed on wall-clock time, so each
# run's chart differs a little; F12 saves revline-<time>.png in /tmp/revline-overlay.
set -e
game=$PWD/build/bin/revline
profile=/tmp/revline-overlay-profile
out=/tmp/revline-overlay
rm -rf "$profile" "$out" && mkdir -p "$out"
printf '%s\n' '{"cmd":"setProfile","key":"level","type":"int","value":6}' '{"cmd":"quit"}' |
  "$game" --headless --automation --seed 1 --profile "$profile" >/dev/null
cd "$out"
"$game" --seed 1 --profile "$profile" --windowed 540x1170 >game.log 2>&1 &
pid=$!
sleep 4
window=$(xdotool search --name "^Revline$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; }
at 270 1000
xdotool key F2; sleep 0.5        # the chart, over the top of the screen
at 270 985                       # TAP TO START, below it
xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
sleep 2.6                        # the countdown
for gear in 1 2 3 4 5; do        # the gear slots' keys, about when the green zone lights
  xdotool key "$gear"
  case $gear in 1) sleep 1.7 ;; 2) sleep 0.9 ;; 3) sleep 1.0 ;; 4) sleep 0.6 ;; 5) sleep 2 ;; esac
done
xdotool key F12; sleep 1.2       # mid-race, 6.5 s in
kill "$pid"
ls "$out"/revline-*.png
