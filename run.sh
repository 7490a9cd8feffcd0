#!/usr/bin/env bash
# Installs what is missing, builds incrementally and starts Quorbex with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build
exec build/frontend/quorbex "$@"
