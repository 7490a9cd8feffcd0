#!/usr/bin/env bash
# Configures (once) and builds incrementally: build.sh BUILD_DIR [cmake options...]; QB_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "${QB_JOBS:-$(nproc)}"
