#!/bin/sh
# Runs every fuzz program of a fuzz build for SECONDS seconds each, on its corpus (seeded from the shipped
# content when it is missing), and prints one line per program with the inputs it ran. Fails when any
# program finds a crash, a leak or undefined behaviour; the input is left in FUZZ_DIR/artifacts.
# Usage: fuzz/run.sh FUZZ_DIR SECONDS BUILD_DIR   (BUILD_DIR: the normal build, for the baked assets)
set -u
dir=$1; seconds=$2; build=$3
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$dir/corpus" ]; then
  PROGRAM="$build/tessarind" "$root/fuzz/make_corpus.sh" "$root" "$build/assets" "$dir/corpus"
fi
mkdir -p "$dir/artifacts" "$dir/logs"
# The programs' scratch files (the record under test above all) on a memory file system when there is one:
# the record's syncs then cost nothing and more inputs run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
failed=0
for program in "$dir"/fuzz_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program" | sed 's/^fuzz_//')
  mkdir -p "$dir/corpus/$name"
  log="$dir/logs/$name.txt"
  # -rss_limit_mb guards against an input that makes a reader allocate without bound.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $rc -eq 0 ]; then
    printf 'fuzz %-14s ok      %8s inputs in %ss\n' "$name" "${runs:-?}" "$seconds"
  else
    printf 'fuzz %-14s FAILED  %8s inputs (exit %d); see %s\n' "$name" "${runs:-?}" "$rc" "$log"
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$log" | sed 's/^/    /'
    failed=1
  fi
done
exit $failed
