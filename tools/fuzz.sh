#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (in build/fuzz, address and undefined
# behaviour sanitizers) and runs them for a given time, at most a few side by side. Each target
# starts from its seed corpus and kept failures (.gz ones inflated) and grows a working corpus in
# build/fuzz/work/<target> (inputs up to 1 MB, so that depth and size bounds are reached); an input
# that crashes, hangs past the per-input timeout or allocates over 512 MB at once (the process
# over 512 MB in all, 1 GB for skins) lands in build/fuzz/work/<target>/artifacts (copy it to
# tests/fuzz/<target>/failures once fixed). The per-input timeout is measured: each seed is run
# once first, and the timeout is four times the slowest seed (at least one second, two for
# skins), so that a loaded machine does not stop a target at its first seed.
# Run by hand, not by CI: besides the packages of .ci/install-packages it needs clang and
# libclang-rt-14-dev (libFuzzer and the sanitizer runtimes for clang).
#
#   tools/fuzz.sh [-t seconds] [-T seconds] [-j parallel] [-b] [target...]
#     -t  how long each target runs (default 600)
#     -T  the per-input timeout in seconds, instead of the measured one
#     -j  how many run at once (default 3)
#     -b  build only
#   Targets: skin formula formulalook markup chunk state png data xml model resources hosttool
#   editor skinchoice
#   (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=600
input_timeout=
parallel=3
build_only=0
while getopts "t:T:j:b" option; do
    case $option in
        t) seconds=$OPTARG ;;
        T) input_timeout=$OPTARG ;;
        j) parallel=$OPTARG ;;
        b) build_only=1 ;;
        *) sed -n '2,21p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(skin formula formulalook markup chunk state png data xml model resources hosttool
             editor skinchoice)

build=$root/build/fuzz
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvex-ccache}" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVEX_FUZZ=ON \
        -DORVEX_SANITIZE=address,undefined >/dev/null
fi
cmake --build "$build" -j "${ORVEX_FUZZ_BUILD_JOBS:-3}" -- -l12 "${targets[@]/#/fuzz_}"
[ $build_only -eq 0 ] || exit 0

# A seed folder as the fuzzer should read it: large inputs are kept as .gz files, which libFuzzer
# would take as their compressed bytes, so a folder holding any is copied with them inflated into
# a temporary folder of the target's work folder (removed when the script ends). Prints the
# folder to use.
inflated() { # inflated <seed folder> <work folder>
    local folder=$1 work=$2
    if [ -z "$(find "$folder" -maxdepth 1 -type f -name '*.gz' -print -quit)" ]; then
        printf '%s\n' "$folder"
        return
    fi
    local copy
    copy=$(mktemp -d "$work/seeds.XXXXXX")
    local file name
    for file in "$folder"/*; do
        [ -f "$file" ] || continue
        name=$(basename "$file")
        case $name in
            *.gz) gzip -dc -- "$file" >"$copy/${name%.gz}" ;;
            *) cp -- "$file" "$copy/$name" ;;
        esac
    done
    printf '%s\n' "$copy"
}
trap 'rm -rf "$build"/work/*/seeds.??????' EXIT

# Four times the slowest seed, in whole seconds, and at least <least>: every seed is run once
# as the fuzzer will run it (under the same machine's load), each file by itself.
measured_timeout() { # measured_timeout <target> <least> <seed folder>...
    local target=$1 least=$2
    shift 2
    local files=() file
    local folder
    for folder in "$@"; do
        while IFS= read -r -d '' file; do files+=("$file"); done \
            < <(find "$folder" -maxdepth 1 -type f ! -name '.*' ! -name '*.gz' -print0)
    done
    local slowest=0
    if [ ${#files[@]} -gt 0 ]; then
        slowest=$(ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
            "$build/tests/fuzz/fuzz_$target" -rss_limit_mb=0 -malloc_limit_mb=0 "${files[@]}" 2>&1 |
            sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p' | sort -n | tail -1) || true
    fi
    local measured=$(((4 * ${slowest:-0} + 999) / 1000))
    echo $((measured > least ? measured : least))
}

run() { # run <target>
    local target=$1
    local work=$build/work/$target
    mkdir -p "$work/corpus" "$work/artifacts"
    local dict=()
    [ -f "$root/tests/fuzz/$target/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target/$target.dict")
    # A skin's 3D view starts the software GL driver: up to about a second in this build.
    # The process also carries that driver and the fuzzer's own corpus from input to input, so
    # those targets get more room as a whole; one allocation stays held to 512 MB.
    local timeout=1 rss=512
    case $target in skin | editor | skinchoice) timeout=2 rss=1024 ;; esac
    # Each host-tool input makes several plug-in instances, so every run touches tens of
    # thousands of features; the entropic schedule's bookkeeping of them would take most of the
    # time.
    local options=()
    case $target in hosttool) options=(-entropic=0) ;; esac
    local seeds=()
    local folder
    for folder in "$root/tests/fuzz/$target/corpus" "$root/tests/fuzz/$target/failures"; do
        [ -d "$folder" ] && seeds+=("$(inflated "$folder" "$work")")
    done
    if [ -n "$input_timeout" ]; then
        timeout=$input_timeout
    else
        timeout=$(measured_timeout "$target" "$timeout" "${seeds[@]}")
    fi
    echo "fuzz_$target: ${timeout}s per input" >"$work/timeout"
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32:malloc_context_size=10}" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
        "$build/tests/fuzz/fuzz_$target" "$work/corpus" "${seeds[@]}" "${dict[@]}" "${options[@]}" \
        -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" -malloc_limit_mb=512 \
        -max_len=1048576 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
        >"$work/log" 2>&1
}

status=0
running=0
for target in "${targets[@]}"; do
    while [ "$running" -ge "$parallel" ]; do
        wait -n || status=1
        running=$((running - 1))
    done
    echo "fuzz_$target: ${seconds}s, log in $build/work/$target/log"
    run "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
for target in "${targets[@]}"; do
    found=$(find "$build/work/$target/artifacts" -type f | wc -l)
    echo "fuzz_$target: $found failing inputs; $(cat "$build/work/$target/timeout" 2>/dev/null); $(grep -h '^stat::number_of_executed_units' "$build/work/$target/log" | tail -1)"
    [ "$found" -eq 0 ] || status=1
done
exit $status
