#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (in build/fuzz, address and undefined
# behaviour sanitizers) and runs them for a given time, at most a few side by side. Each target
# starts from its seed corpus and kept failures (.gz ones inflated) and grows a working corpus in
# build/fuzz/work/<target> (inputs up to 1 MB, so that depth and size bounds are reached); an input
# that crashes, hangs past the per-input timeout or allocates over 512 MB at once (the process
# over 512 MB in all, 1 GB for skins) lands in build/fuzz/work/<target>/artifacts (copy it to
# tests/fuzz/<target>/failures once fixed). The per-input timeout is measured: each seed is run
# once first, and the timeout is four times the slowest seed (at least one second, two for
# skins), so that a loaded machine does not stop a target at its first seed; the target's time
# runs from when it has read its seeds.
# A target that stops before it has run a number of new inputs beyond its seeds (one that stops
# at its seed corpus, say, for a leak there) fails the run as a failing input does: it fuzzed
# nothing. CI runs every target briefly this way (.ci/run); it needs clang and libclang-rt-14-dev
# (libFuzzer and the sanitizer runtimes for clang), which .ci/install-packages installs.
#
#   tools/fuzz.sh [-t seconds] [-T seconds] [-j parallel] [-u units] [-b] [target...]
#     -t  how long each target runs beyond reading its seeds (default 600)
#     -T  the per-input timeout in seconds, instead of the measured one
#     -j  how many run at once (default 3)
#     -u  the new inputs (units) each target must run beyond its seeds (default 100)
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
least_units=100
build_only=0
while getopts "t:T:j:u:b" option; do
    case $option in
        t) seconds=$OPTARG ;;
        T) input_timeout=$OPTARG ;;
        j) parallel=$OPTARG ;;
        u) least_units=$OPTARG ;;
        b) build_only=1 ;;
        *) sed -n '2,24p' "$0"; exit 2 ;;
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

# What the seeds take: every seed is run once as the fuzzer will run it (under the same machine's
# load), each file by itself. Prints the per-input timeout, four times the slowest seed in whole
# seconds and at least <least>, and the seconds all the seeds took together, rounded up.
measure_seeds() { # measure_seeds <target> <least> <seed folder>...
    local target=$1 least=$2
    shift 2
    local files=() file
    local folder
    for folder in "$@"; do
        while IFS= read -r -d '' file; do files+=("$file"); done \
            < <(find "$folder" -maxdepth 1 -type f ! -name '.*' ! -name '*.gz' -print0)
    done
    local times=
    if [ ${#files[@]} -gt 0 ]; then
        times=$(ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
            "$build/tests/fuzz/fuzz_$target" -rss_limit_mb=0 -malloc_limit_mb=0 "${files[@]}" 2>&1 |
            sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p') || true
    fi
    local slowest total
    slowest=$(printf '%s\n' "$times" | sort -n | tail -1)
    total=$(printf '%s\n' "$times" | awk '{ sum += $1 } END { print sum + 0 }')
    local measured=$(((4 * ${slowest:-0} + 999) / 1000))
    echo "$((measured > least ? measured : least)) $(((total + 999) / 1000))"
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
    local measured seeds_seconds
    read -r measured seeds_seconds < <(measure_seeds "$target" "$timeout" "${seeds[@]}")
    timeout=${input_timeout:-$measured}
    echo "fuzz_$target: ${timeout}s per input" >"$work/timeout"
    # The time is what it fuzzes beyond reading its seeds, which the fuzzer does with the leak
    # checker on (and with the corpus it grew): twice what the seeds took by themselves.
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32:malloc_context_size=10}" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
        "$build/tests/fuzz/fuzz_$target" "$work/corpus" "${seeds[@]}" "${dict[@]}" "${options[@]}" \
        -max_total_time="$((seconds + 2 * seeds_seconds))" -timeout="$timeout" -rss_limit_mb="$rss" -malloc_limit_mb=512 \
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
# The units a run executed beyond its seeds: all it executed (its final stats) less those it had
# executed when its seeds were read in (the INITED line); 0 when it never got past its seeds.
new_units() { # new_units <log>
    local log=$1 executed inited
    executed=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)$/\1/p' "$log" | tail -1)
    inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$log" | head -1)
    if [ -z "$executed" ] || [ -z "$inited" ]; then
        echo 0
    else
        echo $((executed > inited ? executed - inited : 0))
    fi
}

for target in "${targets[@]}"; do
    log=$build/work/$target/log
    found=$(find "$build/work/$target/artifacts" -type f | wc -l)
    units=$(new_units "$log")
    echo "fuzz_$target: $found failing inputs; $(cat "$build/work/$target/timeout" 2>/dev/null); $(grep -h '^stat::number_of_executed_units' "$log" | tail -1); $units new"
    [ "$found" -eq 0 ] || status=1
    if [ "$units" -lt "$least_units" ]; then
        echo "fuzz_$target: stopped after $units new inputs beyond its seeds (at least $least_units wanted): $(grep -h -m1 -e '^INFO: a leak' -e '^==[0-9]*==ERROR' -e '^ERROR:' "$log" || echo 'see its log')" >&2
        status=1
    fi
done
exit $status
