#!/usr/bin/env bash
# Loads each hostile skin of a folder made by make-hostile-inputs.py through the real editor:
# a copy of the bundle whose Skins/default.xml is the skin, drawn with --png. Prints the time,
# the peak memory and whether a sanitizer spoke, one line a skin.
#   try-in-editor.sh BUILD_FOLDER INPUT_FOLDER [skin.xml...]
set -uo pipefail
build=$1 inputs=$2
shift 2
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd "$inputs" && ls *.xml))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/b" && cp -r "$build/phaser-stereo.aaxplugin" "$work/b/"
skins="$work/b/phaser-stereo.aaxplugin/Contents/x86_64-linux/phaser-stereo data/Skins"
cp "$inputs"/default/* "$skins/default/"
export XDG_CONFIG_HOME=$work/config
# The GL driver's own leaks are suppressed as in the tests.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../.." && pwd)/tests/lsan.supp:print_suppressions=0"
for name in "${names[@]}"; do
    cp "$inputs/$name" "$skins/default.xml"
    timeout 60 /usr/bin/time -v "$build/tools/host/phaser-host" editor "$work/b/phaser-stereo.aaxplugin" \
        --png "$work/o.png" >"$work/out" 2>"$work/err"
    status=$?
    seconds=$(grep -h "Elapsed (wall" "$work/err" | awk '{print $NF}')
    kb=$(grep -h "Maximum resident" "$work/err" | awk '{print $NF}')
    sanitizer=$(grep -c -E "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$work/err")
    echo "$name: exit $status, $seconds, $((${kb:-0} / 1024)) MB, sanitizer reports $sanitizer"
    [ "$sanitizer" -eq 0 ] || grep -m3 -E "ERROR|runtime error" "$work/err" | sed 's/^/    /'
done
