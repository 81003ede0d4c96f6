#!/usr/bin/env bash
# The layer check on a small tree of its own: it passes the tree as laid out, and fails on each
# include planted outside the planting file's layer, naming the file and the line.
set -euo pipefail
check=${1:?usage: check-layers-test.sh <check-layers.sh> <scratch folder>}
scratch=${2:?usage: check-layers-test.sh <check-layers.sh> <scratch folder>}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

plant() { # <file> <include line>: writes a one-include source file into the tree
  mkdir -p "$tree/${1%/*}"
  printf '#pragma once\n\n%s\n' "$2" >"$tree/$1"
}

tree=$scratch/src
rm -rf "$scratch"
plant dsp/Spectrum.h '#include "document/AnalysisSettings.h"'
plant analysis/Request.cpp '#include "document/MyDocument.h"'
plant table/Enter.cpp '#include "dsp/Spectrum.h"'
plant ui/analysis/View.cpp '#include "ui/common/AnalysisJob.h"'
plant ui/app/Main.cpp '#include "ui/analysis/View.h"'
plant cli/Command.cpp '#include <vector>'
"$check" "$tree" >/dev/null || fail "the tree as laid out is refused"

# file | include planted there | what the report says
cases=(
  'dsp/Pitch.cpp|#include "document/MyDocument.h"|dsp/Pitch.cpp:3: dsp may not include the document adapter'
  'table/Levels.cpp|#include "plot/PlotPrimitives.h"|table/Levels.cpp:3: table may not include "plot/PlotPrimitives.h"'
  'document/Cells.h|#include <QString>|document/Cells.h:3: document includes Qt'
  'cli/Plot.cpp|#include <QtGui/QImage>|cli/Plot.cpp:3: cli includes Qt'
  'plot/Graph.cpp|#include "ui/qtcanvas/QtCanvas.h"|plot/Graph.cpp:3: plot may not include'
  'ui/analysis/Trace.cpp|#include "ui/dataentry/viewF0.h"|ui/analysis/Trace.cpp:3: ui/analysis may not include'
  'ui/common/Alert.cpp|#include "ui/document/DocumentSession.h"|ui/common/Alert.cpp:3: ui/common may not include'
  'python/Module.cpp|#include "ui/document/DocumentSession.h"|python/Module.cpp:3: python may not include'
  'python/Module.cpp|#include <QString>|python/Module.cpp:3: python includes Qt'
  'plugins/Module.cpp|#include "dsp/Spectrum.h"|plugins/Module.cpp: folder plugins has no place'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$c"
  plant "$file" "$include"
  if output=$("$check" "$tree" 2>&1); then
    fail "$include in $file is let through"
  fi
  [[ $output == *"$expected"* ]] || fail "$include in $file: the report says: $output"
  rm "$tree/$file"
done
"$check" "$tree" >/dev/null || fail "the tree is refused after the planted includes went"
echo "every planted include is refused"
