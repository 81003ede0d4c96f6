#!/usr/bin/env bash
# check-format.sh CLANG_FORMAT ROOT: fails when a C++ file under ROOT's src/, tests/ or bench/
# is not formatted as ROOT/.clang-format asks, and names each such place.
set -euo pipefail
clang_format=${1:?usage: check-format.sh <clang-format> <source root>}
root=${2:?usage: check-format.sh <clang-format> <source root>}
cd "$root"
find src tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 "$clang_format" --dry-run --Werror
