#!/usr/bin/env bash
# The whole suite at twice the processor count while a busy loop on every processor competes with it: a test that
# passes only on an idle machine fails here. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
n=$(nproc)
load=()
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT
for _ in $(seq "$n"); do
  (while :; do :; done) &
  load+=($!)
done
QB_CTEST_JOBS=$((2 * n)) ./test.sh "$@"
