#!/usr/bin/env bash
# Runs every benchmark program beside this script and prints one table of every ratio line they report
# (program, then the line). The whole output of each program is kept in last_run.txt beside it.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
log="$dir/last_run.txt"
: >"$log"
rows=()
for b in "$dir"/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name" >>"$log"
  out=$("$b" --benchmark_min_time=0.2 2>&1) || out="$out
(exit code $?)"
  printf '%s\n' "$out" >>"$log"
  found=0
  while IFS= read -r line; do
    rows+=("$(printf '%-18s | %s' "$name" "$line")")
    found=1
  done < <(printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -iE '\bratio\b|\bgoal\b' | sed 's/^[[:space:]]*//')
  [ $found -eq 1 ] || rows+=("$(printf '%-18s | %s' "$name" "(no ratio line; see $log)")")
done
printf '%-18s | %s\n' "program" "figure"
printf '%s\n' "-------------------+-------------------------------------------------------------------------"
printf '%s\n' "${rows[@]}"
