#!/usr/bin/env bash
# Runs the self-test's console runner in a detached tmux session and checks the screen it leaves.
set -euo pipefail

exe=${1:?usage: tmux_check.sh PATH-TO-selftestrun}
sock="qbselftest-$$"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null || true' EXIT

# Without standard output there is no console: the runner ends at once with exit code 1.
rc=0
"$exe" >&- </dev/null 2>/dev/null || rc=$?
if ((rc != 1)); then
  echo "without standard output the runner ended with $rc instead of 1" >&2
  exit 1
fi

# The whole run must stay in the pane's history (the default keeps 2000 lines), banner included.
tmx start-server \; set-option -g history-limit 100000 \; \
  new-session -d -s run -x 110 -y 60 "'$exe'; echo RUNNER-EXITED:\$?; sleep 60"

screen() { tmx capture-pane -p -J -S - -t run; }
wait_for() {
  local pattern=$1 seconds=$2
  for ((i = 0; i < seconds * 10; i++)); do
    if screen | grep -qE -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $pattern" >&2
  screen >&2
  return 1
}

wait_for 'Press Return to exit\.' 280
text=$(screen)
fail=0
expect() {
  if ! grep -qE -- "$1" <<<"$text"; then
    echo "missing on the screen: $1" >&2
    fail=1
  fi
}
expect '^Quorbex kernel [0-9]+\.[0-9]+\.[0-9]+'
expect '^Total:          +495.436$'
expect '^Performed:      +[0-9][0-9 ,]*$'
expect '^Failed:         +[0-9][0-9 ,]*$'
expect '^Elapsed time:   +[0-9]+[.,][0-9] s$'
expect '^│[█ ]{24}│$'
expect '^CHAPTER 1: Literals, output formatting, member access by value$'
expect '^CHAPTER 17: Digits and number formatting$'
expect '^CHAPTER 20: Benchmarks$'
expect '^Elapsed time: [0-9]+[.,][0-9]{3} s$'
expect '^Press Return to exit\.$'
# The statistics block sits two rows below the banner, its bar five rows below its first row, and the first
# output (a chapter line or a failure block) eight rows below it.
# -m1 rather than head: with pipefail a grep cut short by head would end the script.
row_of() { grep -m1 -nE -- "$1" <<<"$text" | cut -d: -f1; }
banner=$(row_of '^Quorbex kernel')
total=$(row_of '^Total:')
bar=$(row_of '^│[█ ]{24}│$')
first=$(row_of '^(-{44}|CHAPTER [0-9]+: )')
if [[ -z $banner || -z $total || -z $bar || -z $first || $total -ne $((banner + 2)) || $bar -ne $((total + 5)) ||
      $first -ne $((total + 8)) ]]; then
  echo "unexpected layout: banner $banner, statistics $total, bar $bar, first output $first" >&2
  fail=1
fi
if ((fail)); then
  echo "$text" >&2
  exit 1
fi

tmx send-keys -t run Enter
wait_for '^RUNNER-EXITED:0$' 10

# On a terminal too short to keep the block on screen, the final statistics follow the output.
tmx new-session -d -s short -x 110 -y 14 "'$exe'; echo RUNNER-EXITED:\$?; sleep 60"
visible() { tmx capture-pane -p -J -t short; }
for ((i = 0; i < 2800; i++)); do
  visible | grep -q 'Press Return to exit\.' && break
  sleep 0.1
done
text=$(visible)
expect '^Total:          +495.436$'
expect '^Failed:         +[0-9][0-9 ,]*$'
expect '^Press Return to exit\.$'
if ((fail)); then
  echo "$text" >&2
  exit 1
fi
tmx send-keys -t short Enter
echo "selftest runner screen ok"
