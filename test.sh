#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; QB_CTEST_JOBS sets ctest's parallel jobs (the processor count
# by default).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build

# One Xvfb for the whole run; its output goes to a file so it cannot hold a caller's pipe open. -noreset: the server
# would otherwise reset whenever its last client leaves, and a test connecting at that moment fails.
displayfile=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$displayfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 50); do
  [[ -s "$displayfile" ]] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$displayfile")"
export LIBGL_ALWAYS_SOFTWARE=1

ctest --test-dir build --output-on-failure -j "${QB_CTEST_JOBS:-$(nproc)}" "$@"
