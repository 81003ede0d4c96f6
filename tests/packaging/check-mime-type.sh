#!/usr/bin/env bash
# check-mime-type.sh MIME_XML SCRATCH: update-mime-database compiles the file type without a
# complaint and maps *.stk to it.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool update-mime-database
xml=$1 scratch=$2
type=application/x-veltrano-stk

rm -rf "$scratch"
mkdir -p "$scratch/mime/packages"
cp "$xml" "$scratch/mime/packages/"
# With the scratch folder on the search path the tool adds no note about it, so any output is a
# complaint.
complaints=$(XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1) ||
  fail "update-mime-database failed: $complaints"
[ -z "$complaints" ] || fail "update-mime-database complained: $complaints"

awk -F: -v type="$type" '$2 == type && $3 == "*.stk" { found = 1 } END { exit !found }' \
  "$scratch/mime/globs2" || fail "*.stk is not mapped to $type"
grep -F "<comment>" "$scratch/mime/$type.xml" >/dev/null || fail "$type has no comment"
grep -F '<sub-class-of type="text/plain"/>' "$scratch/mime/$type.xml" >/dev/null ||
  fail "$type is not known as text"
