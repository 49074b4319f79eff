#!/usr/bin/env bash
# Runs a client command twice, each time in a fresh data folder (the first argument), and fails
# unless both runs print the same lines and end with the same status. Prints the first run's lines
# and its status for the test's patterns.
set -uo pipefail
data=$1
shift
run() {
  rm -rf "$data"
  "$@" --data "$data" 2>&1
  echo "exit status $?"
}
first=$(run "$@")
second=$(run "$@")
printf '%s\n' "$first"
if [[ "$first" != "$second" ]]; then
  echo "the two runs differ:"
  diff <(printf '%s\n' "$first") <(printf '%s\n' "$second") | head -n 40
  exit 1
fi
