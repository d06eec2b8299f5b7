#!/usr/bin/env bash
# Runs the shell examples of a Markdown file as a reader would paste them.
#
#   tools/readme_examples.sh <revline binary> [FILE.md]     (README.md by default)
#
# A block is an example when the line before its ```sh fence is
# `<!-- example -->`. Each runs with `bash -e -o pipefail` from the top folder
# of the source tree (where the README's commands are written to run), on a
# fresh temporary HOME and XDG folders of its own, with `build/bin/` standing
# for the folder of the given binary and `/tmp/` for a fresh temporary folder,
# so no two runs share a profile. An example fails on a nonzero exit, on any
# line on stderr, or on an automation answer {"ok":false,...}; the script then
# prints the block and what it printed.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 <revline binary> [FILE.md]" >&2
    exit 2
fi
bin=$(realpath "$1")
doc=$(realpath "${2:-README.md}")
[[ -x $bin ]] || { echo "$0: '$1' is not an executable" >&2; exit 2; }
[[ -r $doc ]] || { echo "$0: cannot read '$doc'" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
bindir=$(dirname "$bin")

work=$(mktemp -d "${TMPDIR:-/tmp}/revline-examples-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Each marked block to $work/<n>/example.sh, its first line number to .../line.
awk -v work="$work" '
    function fail(msg) { print FILENAME ":" NR ": " msg > "/dev/stderr"; bad = 1; exit 1 }
    marked && /^[[:space:]]*$/ { next }
    marked && !/^```sh[[:space:]]*$/ { fail("<!-- example --> is not followed by a ```sh block") }
    marked { marked = 0; inside = 1; n++; system("mkdir -p " work "/" n)
             print NR + 1 > (work "/" n "/line"); close(work "/" n "/line"); next }
    inside && /^```[[:space:]]*$/ { inside = 0; close(work "/" n "/example.sh"); next }
    inside { print > (work "/" n "/example.sh"); next }
    /^<!-- example -->[[:space:]]*$/ { marked = 1 }
    END { if (bad) exit 1
          if (marked || inside) { print FILENAME ": the last example is not closed" > "/dev/stderr"; exit 1 } }
' "$doc"

count=0
failed=0
for n in $(ls "$work" | sort -n); do
    dir=$work/$n
    [[ -f $dir/example.sh ]] || continue
    count=$((count + 1))
    line=$(cat "$dir/line")
    mkdir -p "$dir/home" "$dir/tmp"
    script=$(cat "$dir/example.sh")
    # /tmp/ first: the build folder itself may lie under /tmp.
    script=${script//\/tmp\//$dir/tmp/}
    script=${script//build\/bin\//$bindir/}
    printf '%s\n' "$script" > "$dir/run.sh"
    status=0
    (cd "$root" && env HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" XDG_CONFIG_HOME="$dir/home/config" \
        XDG_STATE_HOME="$dir/home/state" bash -e -o pipefail "$dir/run.sh") \
        > "$dir/stdout" 2> "$dir/stderr" || status=$?
    why=""
    if [[ $status -ne 0 ]]; then
        why="exit status $status"
    elif [[ -s $dir/stderr ]]; then
        why="it printed on stderr"
    elif grep -q '^{"ok":false' "$dir/stdout"; then
        why="an automation command was refused"
    fi
    if [[ -n $why ]]; then
        failed=$((failed + 1))
        echo "FAILED: the example at $doc:$line: $why"
        sed 's/^/  | /' "$dir/example.sh"
        echo "  stdout:"
        sed 's/^/    /' "$dir/stdout"
        echo "  stderr:"
        sed 's/^/    /' "$dir/stderr"
    else
        echo "ok: the example at $doc:$line"
    fi
done

if [[ $count -eq 0 ]]; then
    echo "$doc: no <!-- example --> blocks found" >&2
    exit 1
fi
echo "$count examples, $failed failed"
[[ $failed -eq 0 ]]
