#!/bin/bash
# The debug options panel (F1) of a development build in a window: run from
# the repository root under a virtual display,
#   xvfb-run -a -s "-screen 0 1280x1400x24" docs/screenshots/debug-panel.sh
# (needs xdotool). F12 saves revline-<time>.png in the profile's screenshots folder.
set -e
game=$PWD/build/bin/revline
profile=/tmp/revline-debug-panel-profile
out=/tmp/revline-debug-panel
rm -rf "$profile" "$out" && mkdir -p "$out"
printf '%s\n' '{"cmd":"setProfile","key":"level","type":"int","value":4}' '{"cmd":"quit"}' |
  "$game" --headless --automation --seed 1 --profile "$profile" >/dev/null
cd "$out"
"$game" --dev --seed 1 --profile "$profile" --windowed 540x1170 >game.log 2>&1 &
pid=$!
sleep 4
window=$(xdotool search --name "^Revline$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 270)) $((Y + 700)); sleep 0.3
xdotool key F1; sleep 1.5        # the panel: frame plot, debug options, scene tree
xdotool key F12; sleep 1.2
kill "$pid"
ls "$profile"/screenshots/revline-*.png
