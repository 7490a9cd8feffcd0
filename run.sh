#!/usr/bin/env bash
# Installs what is missing, builds incrementally and starts Quorbex with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build
if [[ -x build/frontend/quorbex ]]; then
  exec build/frontend/quorbex "$@"
fi
echo "Quorbex cannot start yet: the program itself is not built in this version (only its libraries and tests are)."
