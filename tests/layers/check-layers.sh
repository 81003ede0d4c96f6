#!/usr/bin/env bash
# Checks every include of the sources under <src folder> against the layers: a file may include
# headers of its own folder, of the folders its layer lists below, and the standard library; the
# core and the command line include no Qt. Prints each include that leaves its layer's list
# (file:line: what and why) and fails when there is one, or when a folder has no place here.
set -euo pipefail
src=${1:?usage: check-layers.sh <src folder>}

core="document synthesis dsp plot table audio analysis copysynthesis"
windows="ui/maintable ui/analysis ui/dataentry ui/settings"
declare -A may=(
  [document]=""
  [synthesis]="document"
  [dsp]="document"
  [plot]="dsp document"
  [table]="dsp document"
  [audio]="document"
  [analysis]="dsp document"
  [copysynthesis]="analysis table synthesis plot dsp document"
  [cli]="$core"
  # the Python module: the core, with the command line's conversions and analyses
  [python]="cli $core"
  # the Qt adapter of the plots, the alerts and jobs, and the session sit under every window
  [ui/qtcanvas]="$core"
  [ui/common]="ui/qtcanvas $core"
  [ui/document]="ui/common ui/qtcanvas $core"
  [ui/maintable]="ui/document ui/common ui/qtcanvas $core"
  [ui/analysis]="ui/document ui/common ui/qtcanvas $core"
  [ui/dataentry]="ui/document ui/common ui/qtcanvas $core"
  [ui/settings]="ui/document ui/common ui/qtcanvas $core"
  # the application opens the windows; the tour drives the application
  [ui/app]="$windows ui/document ui/common ui/qtcanvas $core"
  [ui/tour]="ui/app $windows ui/document ui/common ui/qtcanvas $core"
)
# What dsp may take from the document: plain data and settings, none of the document's adapters
# (MyDocument, its channels, files and configuration).
dsp_document="AnalysisSettings.h ChannelSignal.h Colors.h MemoryBlock.h PitchTrack.h
              SettingsConversions.h VeltranoError.h"
# The layers that never include Qt.
qt_free=" $core cli python "

listed() { # <word> <list>: whether the word is one of the list's
  local word
  for word in $2; do [ "$word" = "$1" ] && return 0; done
  return 1
}

failures=0
report() {
  echo "$1"
  failures=$((failures + 1))
}

while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=${relative%/*}
  [ "$folder" = "$relative" ] && folder=.
  if [ -z "${may[$folder]+listed}" ]; then
    report "$relative: folder $folder has no place among the layers"
    continue
  fi
  while IFS=: read -r line include; do
    [[ $include =~ include[[:space:]]*([^[:space:]]+) ]] || continue
    header=${BASH_REMATCH[1]}
    case $header in
    \<Q*)
      [[ $qt_free == *" $folder "* ]] && report "$relative:$line: $folder includes Qt ($header)"
      ;;
    \"*/*\")
      path=${header//\"/}
      target=${path%%/*}
      if [ "$target" = ui ]; then
        target=${path#ui/}
        target=ui/${target%%/*}
      fi
      [ "$target" = "$folder" ] && continue
      if ! listed "$target" "${may[$folder]}"; then
        report "$relative:$line: $folder may not include $header"
      elif [ "$folder" = dsp ] && [ "$target" = document ] &&
        ! listed "${path#document/}" "$dsp_document"; then
        report "$relative:$line: dsp may not include the document adapter $header"
      fi
      ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) outside their layer" >&2
  exit 1
fi
echo "every include keeps to its layer"
