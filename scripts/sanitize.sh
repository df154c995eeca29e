#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer and UndefinedBehaviorSanitizer (float-cast
# overflow included), runs the whole test suite in that build, then runs each fuzz target of fuzz/
# for a fixed time on a copy of its seed corpus. Any sanitizer report, crash or hang fails.
#   scripts/sanitize.sh [seconds per fuzz target, default 45]
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-45}
root=$(pwd)
build=build-sanitize
jobs=$(nproc)

# The same settings for the build, which runs the data tools and lists the tests of each test
# program, as for the tests themselves.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The instrumented program runs several times slower than the plain build: the scripted runs get
# four times the time before they count as hung.
export TAVIX_E2E_TIMEOUT=1200

scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVIX_SANITIZE=ON -DTAVIX_FUZZ=ON -DTAVIX_BENCHMARKS=OFF
cmake --build "$build" -j"$jobs"
cmake --build "$build" -j"$jobs" --target tavix_fuzz_targets
(cd "$build" && ctest --output-on-failure -j"$jobs")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in fuzz_chart_database fuzz_configuration fuzz_entry_fields fuzz_data_files fuzz_element_records \
  fuzz_dialog_values fuzz_engine_configuration; do
  mkdir -p "$work/$target"
  echo "fuzzing $target for $fuzz_seconds s"
  (cd "$work" && "$root/$build/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/$target" "$root/fuzz/corpus/$target")
done
