#!/usr/bin/env bash
# Configures (once) and builds incrementally: build.sh BUILD_DIR [cmake options...]; QB_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
# One compiler cache for every clone and work tree: paths below the tree's root are hashed relative to it, and the
# build folder's own path is left out, so a clone elsewhere (CI's) hits what the working tree's build stored.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "${QB_JOBS:-$(nproc)}"
