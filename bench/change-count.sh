#!/usr/bin/env bash
# Counts what a parameter change through the host interface costs a render: the host tool
# renders at blocks of 32 with Depth ramped (a change before every block) and with Depth set
# (no change), in both bundles; each count is a 10 s render less a 1 s one, so that start-up
# and the files' set-up drop out. Counts come from callgrind, so they repeat exactly on a busy
# machine. The ramp's count should stay within 1.3 times the steady one's.
#
#   bench/change-count.sh [BUILD_DIR]     (BUILD_DIR: a Release build, default build/release)
set -euo pipefail
build=${1:-build/release}
host="$build/tools/host/phaser-host"
for tool in valgrind sox; do
    command -v "$tool" >/dev/null || { echo "change-count: needs $tool" >&2; exit 1; }
done
[ -x "$host" ] || { echo "change-count: no host tool in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for channels in 1 2; do
    for seconds in 1 10; do
        sox -n -r 44100 -c "$channels" -b 16 "$work/in-$channels-$seconds.wav" \
            synth "$seconds" pinknoise vol 0.5
    done
done

count() { # count <bundle> <input> <options...>: the instructions of the whole process
    local bundle=$1 input=$2; shift 2
    valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$host" render "$bundle" "$input" "$work/out.wav" --block 32 "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

for variant in stereo:2 mono:1; do
    name=${variant%:*}
    channels=${variant#*:}
    bundle="$build/phaser-$name.aaxplugin"
    [ -d "$bundle" ] || { echo "change-count: no $bundle" >&2; exit 1; }
    steady=$(( $(count "$bundle" "$work/in-$channels-10.wav" --set Depth=50) -
               $(count "$bundle" "$work/in-$channels-1.wav" --set Depth=50) ))
    ramped=$(( $(count "$bundle" "$work/in-$channels-10.wav" --ramp Depth=30:70) -
               $(count "$bundle" "$work/in-$channels-1.wav" --ramp Depth=30:70) ))
    printf '%-7s --set Depth=50 %12s   --ramp Depth=30:70 %12s   ratio %s\n' "$name" \
        "$steady" "$ramped" "$(awk -v r="$ramped" -v s="$steady" 'BEGIN { printf "%.3f", r / s }')"
done
