#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds Pellimore with warnings as errors
# and runs every test; then runs the core tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs the tests of the threads (the library scan, the batch preview, the parallel batch run)
# under ThreadSanitizer, and runs each fuzz target for twenty seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

# The sources as the project's clang-format writes them.
./scripts/check-format.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIMORE_WERROR=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIMORE_WERROR=ON \
  -DPELLIMORE_SANITIZE=ON -DPELLIMORE_BUILD_GUI=OFF -DPELLIMORE_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L core

# Only the test program of the threads is built, and only its thread tests run.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIMORE_WERROR=ON \
  -DPELLIMORE_TSAN=ON -DPELLIMORE_BUILD_GUI=OFF -DPELLIMORE_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs" --target pellimore_sources_tests
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -R 'SearchThread|BackgroundPreview|Parallel'

# Each libFuzzer target for a short bounded time (scripts/fuzz.sh runs them for hours).
./scripts/fuzz.sh 20
