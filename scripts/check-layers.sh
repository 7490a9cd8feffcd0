#!/usr/bin/env bash
# Fails when a file of a lower layer includes a header of a higher one: the object model (values/) must not reach
# the language (kernel/), the function library or a GUI folder; the language must not reach the function library or
# a GUI folder. Headers are included by bare name, so each folder's header names are what is looked for.
set -euo pipefail
cd "$(dirname "$0")/.."

headers_of() {
  local dir
  for dir in "$@"; do
    [[ -d $dir ]] && find "$dir" -name '*.h' -printf '%f\n'
  done
}

# check FOLDER NAME-OF-RULE FORBIDDEN-FOLDER...
check() {
  local folder=$1 rule=$2
  shift 2
  local pattern
  pattern=$(headers_of "$@" | sort -u | sed 's/[.]/\\./g' | paste -sd '|')
  [[ -z $pattern ]] && return 0
  local hits
  hits=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([^\">]*/)?(${pattern})[\">]" \
           "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
  if [[ -n $hits ]]; then
    echo "layer check: $rule" >&2
    echo "$hits" >&2
    return 1
  fi
}

gui=(TextEditor/Control controls vis2d frontend Zgl swaplist)
# vis2d/core and Zgl/core sit above the kernel but below the GUI: their headers count as GUI-side here, since neither
# the object model nor the language may reach them.
status=0
check values "the object model includes a header of the language, the function library or a GUI folder" \
  kernel functions selftest vis2d/core Zgl/core "${gui[@]}" || status=1
check kernel "the language includes a header of the function library or a GUI folder" \
  functions selftest vis2d/core Zgl/core "${gui[@]}" || status=1
exit $status
