#!/usr/bin/env bash
# check-cli-manual.sh VELTRANO_CLI PAGE: the manual page describes exactly the commands and the
# options that `veltrano-cli --help` lists, so neither can change without the other.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool groff
cli=$1 page=$2

help=$("$cli" --help)
help_commands=$(awk '/^commands:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' <<<"$help" | sort -u)
help_options=$(grep -oE '(^|[ [|])--?[a-z][a-z-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u)

# The page as text: no hyphenation, lines long enough that no entry wraps, no overstrikes.
text=$(groff -man -Tascii -rLL=300n -rHY=0 "$page" | sed 's/.\x08//g')
# The tags of a section are its lines indented by exactly seven spaces.
tags() {
  awk -v section="$1" '/^[A-Z]/ { on = ($0 == section); next }
                       on && /^       [^ ]/ { print }' <<<"$text"
}
page_commands=$(tags COMMANDS | awk '{ print $1 }' | sort -u)
page_options=$(tags OPTIONS | sed 's/^ *//' | grep -oE -- '(^|, )--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)

[ -n "$help_commands" ] || fail "no commands found in the help of $cli"
[ "$help_commands" = "$page_commands" ] ||
  fail "commands in --help and in $page differ:$(diff <(echo "$help_commands") <(echo "$page_commands"))"
[ "$help_options" = "$page_options" ] ||
  fail "options in --help and in $page differ:$(diff <(echo "$help_options") <(echo "$page_options"))"
