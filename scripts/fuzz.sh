#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and the sanitizers in
# build-fuzz/ and fuzzes each named target (all when none is named) for
# SECONDS (default 60). What a target finds new is kept in
# build-fuzz/corpus/<Name>/; a crash is written there as crash-* and the run
# stops: copy it into fuzz/corpus/<Name>/ with the fix.
#   usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in "$CITYBITE_ROOT"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

citybite_install_packages
citybite_install_packages "$CITYBITE_ROOT/scripts/packages-fuzz.txt"
citybite_build build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_COMPILER=clang++ -DCITYBITE_FUZZ=ON -DCITYBITE_BENCH=OFF -- "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for name in "${targets[@]}"; do
    corpus="$CITYBITE_ROOT/build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    dictionary=json
    [[ "$name" == ScenarioScriptParser ]] && dictionary=scenario
    echo "== fuzzing $name for $seconds s"
    "$CITYBITE_ROOT/build-fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -dict="$CITYBITE_ROOT/fuzz/dict/$dictionary.dict" -artifact_prefix="$corpus/" \
        "$corpus" "$CITYBITE_ROOT/fuzz/corpus/$name"
done
