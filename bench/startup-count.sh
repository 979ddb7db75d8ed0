#!/usr/bin/env bash
# Counts the instructions a whole host-tool process takes to start: `describe`, and a render of
# one frame, beside sox's phaser on the same frame. Counts come from callgrind, so they repeat
# exactly on a busy machine. With --loader it also lists, per library, how many symbols the
# dynamic loader looked up to bind it (the bundle's editor library, which describe and render
# never load, is not among them).
#
#   bench/startup-count.sh [BUILD_DIR] [--loader]     (BUILD_DIR: a Release build, default
#                                                       build/release)
set -euo pipefail
build=${1:-build/release}
loader=${2:-}
host="$build/tools/host/phaser-host"
bundle="$build/phaser-stereo.aaxplugin"
for tool in valgrind sox; do
    command -v "$tool" >/dev/null || { echo "startup-count: needs $tool" >&2; exit 1; }
done
[ -x "$host" ] && [ -d "$bundle" ] || { echo "startup-count: no host tool or bundle in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 2 -b 16 "$work/one.wav" trim 0 1s

count() { # count <label> <command...>: the instructions of the whole process
    local label=$1; shift
    local n
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    printf '%-28s %12s instructions\n' "$label" "$n"
}

count "sox phaser, 1 frame" sox "$work/one.wav" "$work/sox.wav" phaser 0.8 0.74 3 0.4 1 -s
count "phaser-host describe" "$host" describe "$bundle"
count "phaser-host render, 1 frame" "$host" render "$bundle" "$work/one.wav" "$work/out.wav"

if [ "$loader" = "--loader" ]; then
    echo "symbols looked up for describe, by the library they bind (top 15):"
    LD_DEBUG=bindings LD_DEBUG_OUTPUT="$work/bind" "$host" describe "$bundle" >/dev/null
    sed -n 's/.*binding file \([^ ]*\) .* to .*/\1/p' "$work"/bind.* | sed 's#.*/##' |
        sort | uniq -c | sort -rn | head -15
fi
