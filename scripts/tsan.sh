#!/bin/sh
# Builds the core libraries with ThreadSanitizer in build-tsan and runs the kernel's concurrency tests there.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DQB_CORE_ONLY=ON -DQB_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g" -DCMAKE_C_FLAGS="-fsanitize=thread -g" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
ninja -C build-tsan -j3 test_kernel qbeval
# setarch -R: ThreadSanitizer refuses some randomised address layouts.
run() { if command -v setarch >/dev/null 2>&1; then setarch "$(uname -m)" -R "$@"; else "$@"; fi; }
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run ./build-tsan/tests/test_kernel --gtest_filter='Kernel*:ExecutionContext*:KernelChannel*:FunctionNode*'
TSAN_OPTIONS="halt_on_error=1" run ./build-tsan/tools/qbeval --async 5 '(1]' ans
