#!/usr/bin/env bash
# check-desktop-entry.sh DESKTOP_FILE: the launcher passes desktop-file-validate with no error
# and no warning (its hints are advice, not faults).
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool desktop-file-validate

report=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate rejected $1: $report"
echo "$report"
if grep -E ': (error|warning)' <<<"$report" >/dev/null; then fail "$1 has errors or warnings"; fi
