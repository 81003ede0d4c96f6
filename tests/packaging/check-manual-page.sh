#!/usr/bin/env bash
# check-manual-page.sh PAGE: groff formats the page with every warning on and gives none.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool groff

warnings=$(groff -z -wall -man "$1" 2>&1) || fail "groff failed on $1: $warnings"
[ -z "$warnings" ] || fail "groff warns about $1: $warnings"
