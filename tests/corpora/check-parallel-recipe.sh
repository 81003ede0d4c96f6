#!/usr/bin/env bash
# check-parallel-recipe.sh VELTRANO_CLI GUIDE DATA SCRATCH: runs the one-machine GNU parallel
# recipe of the corpus guide GUIDE, as written there, on a small tree of recordings; the tables
# must be those of one trace per recording, and a second run must leave them alone but for the
# one whose recording changed.
set -euo pipefail
source "${0%/*}/../packaging/require-tool.sh"
require_tool parallel
cli=$1 guide=$2 data=$3 scratch=$4

recipe=$(awk '/<!-- recipe: one machine -->/ { found = 1; next }
              found && /^```sh/ { on = 1; next }
              on && /^```/ { exit }
              on { print }' "$guide")
[ -n "$recipe" ] || fail "no one-machine recipe in $guide"

rm -rf "$scratch"
mkdir -p "$scratch"/corpus/a "$scratch"/corpus/b/c "$scratch"/single "$scratch"/config
cp "$data"/front-center-11025.wav "$scratch"/corpus/a/center.wav
cp "$data"/front-left-11025.wav "$scratch"/corpus/b/c/left.wav
cp "$data"/vowel-a-11025.wav "$scratch"/corpus/vowel.wav
export XDG_CONFIG_HOME=$scratch/config PATH=$(dirname "$cli"):$PATH
cd "$scratch"

run_recipe() { (bash -euo pipefail -c "$recipe") >recipe.out 2>&1 || fail "the recipe failed: $(cat recipe.out)"; }
run_recipe
for wav in a/center b/c/left vowel; do
  mkdir -p "single/$(dirname "$wav")"
  veltrano-cli trace "corpus/$wav.wav" "single/$wav.stk" >/dev/null
  cmp -s "traced/$wav.stk" "single/$wav.stk" ||
    fail "traced/$wav.stk differs from a trace of its recording alone"
done
[ "$(awk 'NR > 1 && $7 != 0' trace.log)" = "" ] || fail "jobs failed: $(cat trace.log)"

# A second run traces only the recording that changed since its table was made.
stamp() { stat -c %Y.%y "$1"; }
before_center=$(stamp traced/a/center.stk) before_vowel=$(stamp traced/vowel.stk)
sleep 1
touch corpus/vowel.wav
run_recipe
[ "$(stamp traced/a/center.stk)" = "$before_center" ] || fail "an up-to-date table was traced again"
[ "$(stamp traced/vowel.stk)" != "$before_vowel" ] || fail "the changed recording was not traced again"
cmp -s traced/vowel.stk single/vowel.stk || fail "the retraced table differs"
