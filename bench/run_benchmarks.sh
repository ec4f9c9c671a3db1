#!/usr/bin/env bash
# Runs every benchmark program beside this script and prints their ratio lines.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
for b in "$dir"/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>&1 | grep -E 'ratio|^[A-Za-z_]+/|^BM_|goal' || true
done
