#!/usr/bin/env bash
# check-metainfo.sh CMAKE INSTALL_SCRIPT SCRATCH: installs the desktop files with their own install
# rules into SCRATCH and validates the software-centre entry there, where appstreamcli also
# checks that its launchable names the installed desktop file.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool appstreamcli
cmake=$1 install_script=$2 scratch=$3

rm -rf "$scratch"
"$cmake" -DCMAKE_INSTALL_PREFIX="$scratch/usr" -P "$install_script" >/dev/null
appstreamcli validate-tree --pedantic --strict --no-net "$scratch" ||
  fail "the metainfo in $scratch does not validate"
