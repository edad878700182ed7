#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time, starting from its seed corpus.
set -euo pipefail
bin=$1
seconds=${2:-30}
corpus_root=$(cd "$(dirname "$0")/../tests/fuzz/corpus" && pwd)
status=0
for target in "$bin"/*Fuzz; do
  name=$(basename "$target")
  work=$(mktemp -d)
  [[ -d "$corpus_root/$name" ]] && cp -r "$corpus_root/$name/." "$work/"
  echo "== $name ($seconds s)"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$work" || status=1
  rm -rf "$work"
done
exit $status
