#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for SECONDS (default one
# hour each): first over the crash fixtures of tests/data/fuzz/<target>/, then fuzzing from a
# corpus kept in build/fuzz/corpus/<target>, seeded from the books of tests/data.
#   ./scripts/fuzz.sh            # an hour per target
#   ./scripts/fuzz.sh 20         # twenty seconds per target (what the test script runs)
# A crash leaves its input as build/fuzz/crash-*: copy it into tests/data/fuzz/<target>/ and fix it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3600}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPELLIMORE_FUZZ=ON -DPELLIMORE_BUILD_GUI=OFF -DPELLIMORE_BUILD_BENCHMARKS=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
targets=(tokenizer read_book save_book)
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/pellimore_fuzz_}"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
for target in "${targets[@]}"; do
  binary=build/fuzz/fuzz/pellimore_fuzz_$target
  fixtures=tests/data/fuzz/$target
  if [ -d "$fixtures" ] && [ -n "$(ls -A "$fixtures")" ]; then
    "$binary" "$fixtures"/*
  fi
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  find tests/data -name '*.fb2' -size -64k -exec cp -n {} "$corpus/" \;
  echo "Fuzzing $target for $seconds s"
  (cd build/fuzz && "../../$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -print_final_stats=1 "../../$corpus")
done
