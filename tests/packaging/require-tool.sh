# Sourced by the packaging checks. A check whose tool is not installed is skipped: CTest reads
# exit code 77 as a skip (scripts/setup installs every tool named here).
require_tool() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "$1 is not installed: skipped"
    exit 77
  }
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
