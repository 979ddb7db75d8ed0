#!/usr/bin/env bash
# The demo: installs what the build needs, builds the two plug-in bundles and the host tool
# (Release), makes a demo input with sox and renders it through the stereo build with the
# factory preset "Deep Phase", and draws the editor showing that preset. The files land in
# out/demo/. The first run builds everything and takes minutes; installing the packages needs
# root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

"$root/.ci/install-packages"

# The same lasting compiler cache as the tests' (.ci/run), outside the clone.
cache_home="${XDG_CACHE_HOME:-${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.cache}"
export CCACHE_DIR="${CCACHE_DIR:-$cache_home/orvex-ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
mkdir -p "$CCACHE_DIR"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_SANITIZE= \
    -DORVEX_BUILD_TESTS=OFF >/dev/null
# Each bundle is its module and its editor library (loaded when the editor is first used).
cmake --build "$build" -j "$(nproc)" --target phaser-stereo phaser-stereo-editor phaser-mono \
    phaser-mono-editor phaser-host

out="$root/out/demo"
mkdir -p "$out"
# Eight seconds of two slightly detuned sawtooth chords, one per channel: rich in harmonics, so
# the phaser's moving notches are easy to hear.
sox -q -n -r 44100 -c 2 -b 24 "$out/demo-input.wav" \
    synth 8 sawtooth 110 sawtooth 110.4 synth 8 sawtooth mix 165 sawtooth mix 164.7 \
    gain -10 fade q 0.05 8 0.5
"$build/tools/host/phaser-host" render "$build/phaser-stereo.aaxplugin" \
    "$out/demo-input.wav" "$out/demo-output.wav" --preset "Deep Phase"
echo "Rendered $out/demo-output.wav from $out/demo-input.wav"
# The editor with the same preset, drawn with the factory default skin.
"$build/tools/host/phaser-host" editor "$build/phaser-stereo.aaxplugin" --preset "Deep Phase" \
    --png "$out/editor.png"
echo "Drew the editor into $out/editor.png"
echo "Listen: play $out/demo-output.wav (the input: play $out/demo-input.wav)"
