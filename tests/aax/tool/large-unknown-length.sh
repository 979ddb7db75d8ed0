#!/usr/bin/env bash
# Renders an input whose length nothing states (a FLAC written to a pipe) past 4 GiB for real:
# the WAV output must be RF64 and whole, the AIFF output must stop with an error, replacing
# nothing and leaving no temporary file. Outside the quick suite (the tests count 4 GiB as a
# few kilobytes instead): it needs about 9 GB of free disk and takes minutes.
#
#     tests/aax/tool/large-unknown-length.sh build/release [FOLDER]
#
# FOLDER (default: a new folder under /tmp) holds the files while it runs; it is removed at the
# end. Exit status 0 when every check passes.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_FOLDER [FOLDER]}" && pwd)
host="$build/tools/host/phaser-host"
bundle="$build/phaser-stereo.aaxplugin"
folder=${2:-$(mktemp -d /tmp/phaser-large.XXXXXX)}
mkdir -p "$folder"
trap 'rm -rf "$folder"' EXIT
failed=0
check() { # check <what> <condition...>
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

# 24-bit stereo: 6 bytes a frame in the output; 4 h 40 min at 44.1 kHz make 4.4 GiB. A quiet
# tone keeps the FLAC small. Written through a pipe, the FLAC's header states no length.
seconds=16800
frames=$((seconds * 44100))
sox -n -r 44100 -c 2 -b 24 -t flac - synth "$seconds" sine 100 vol 0.001 | cat >"$folder/in.flac"
check "the input states no length" test "$(soxi -s "$folder/in.flac")" = 0

"$host" render "$bundle" "$folder/in.flac" "$folder/out.wav"
check "the WAV output is RF64" test "$(head -c 4 "$folder/out.wav")" = RF64
check "the WAV output holds every frame" test "$(soxi -s "$folder/out.wav")" = "$frames"
check "the WAV output is past 4 GiB" test "$(stat -c %s "$folder/out.wav")" -gt 4294967296
rm -f "$folder/out.wav"

echo earlier >"$folder/out.aiff"
status=0
"$host" render "$bundle" "$folder/in.flac" "$folder/out.aiff" 2>"$folder/aiff.err" || status=$?
check "the AIFF render fails" test "$status" = 1
check "it says why" grep -q "an AIFF file holds at most 4 GiB" "$folder/aiff.err"
check "the earlier AIFF file is kept" test "$(cat "$folder/out.aiff")" = earlier
check "no temporary file is left" test -z "$(find "$folder" -name '.phaser-*')"
exit "$failed"
