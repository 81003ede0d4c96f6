#pragma once

#include "ParameterDrawingView.h"

#include <vector>

// The tracks the views of both data-entry windows show, in the order of their views' lists.

// F1 ... F5, each in its tracing colour (entries 1 ... 5), shown only where its parallel
// amplitude (A1F ... A5F) is heard.
std::vector<DrawingTrack> formantTracks();

// A1F ... A5F, AV and APV with their names; A1F ... A5F in the colours of F1 ... F5 when
// `coloured`, else all in black.
std::vector<DrawingTrack> amplitudeTracks(bool coloured);
