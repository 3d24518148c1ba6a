#!/usr/bin/env bash
# The same seed plays the same run whatever the heap layout: a bot run through
# every screen, once as it starts and once with glibc's allocator set to hand
# out memory elsewhere (no per-thread cache, filled freed blocks). Anything
# that orders, counts or tells objects apart by address shows up as stage
# lines that differ (an advert made where the last one was freed once went
# uncounted at seed 2, stage 22).
#
#   same_run_any_heap.sh <answer-arena binary>
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1 tunables=$2
  mkdir -p "$work/$name"
  GLIBC_TUNABLES=$tunables "$game" --headless --autoplay --levels 24 --seed 2 --data-dir "$work/$name" \
    >"$work/$name.out" 2>"$work/$name.err" || { echo "the $name run failed:"; tail -5 "$work/$name.err"; exit 1; }
  # Wall-clock figures differ between any two runs.
  grep -E '^(stage [0-9]+ |autoplay screens:)' "$work/$name.out" | sed -E 's/ wall [0-9.]+ s//' >"$work/$name.lines"
}
run plain ""
run moved "glibc.malloc.tcache_count=0:glibc.malloc.perturb=170"
[[ $(wc -l <"$work/plain.lines") -ge 24 ]] || { echo "the bot played too few stages:"; cat "$work/plain.lines"; exit 1; }
if ! diff "$work/plain.lines" "$work/moved.lines"; then
  echo "the same seed played differently with the heap laid out differently"
  exit 1
fi
echo "same $(($(wc -l <"$work/plain.lines") - 1)) stages with either heap layout"
