#pragma once

#include "document/MyDocument.h"

#include <vector>

// The row that tests use to follow frames around: each frame of tableDocument() carries its
// original time in ms there, and the built-in value of new frames is 0.
inline constexpr int kTagRow = kSKEW;

// A built frame table of `frames` frames `intervalMS` apart, tagged in kTagRow.
MyDocument tableDocument(int frames, int intervalMS = 10);

// The values of `row` in frames 1 ... N.
std::vector<int> rowValues(const MyDocument& document, int row);
std::vector<int> frameTags(const MyDocument& document);

// Sets frames 1 ... values.size() of `row`, keeping the shown text in step.
void setRow(MyDocument& document, int row, const std::vector<int>& values);

// Marks frames (counted from 1) of `row` as anchors.
void anchor(MyDocument& document, int row, const std::vector<int>& frames);

// The frames (counted from 1) whose cell in `row` is an anchor.
std::vector<int> anchoredFrames(const MyDocument& document, int row);
