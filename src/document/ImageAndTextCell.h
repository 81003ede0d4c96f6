#pragma once

#include "Colors.h"
#include "SharedText.h"

#include <cstdint>
#include <string>

// What the cells of one parameter row share within a frame: the definition data the table
// needs to draw, clamp and label the row's cells.
struct CellRow {
  SharedText _strName;
  SharedText _strDefinition;
  std::int32_t _nDefaultValue = 0;
  std::int32_t _nMinValue = 0;
  std::int32_t _nMaxValue = 0;
  std::uint8_t _bSelected = 0; // 1: the row is shown
  RGBColor _mColor;            // carried along; nothing displays it
  RGBAColor _nsbgColor = RGBAColor::white();

  bool operator==(const CellRow&) const = default;
};

// One cell of the frame table as read out of it: its row's data, its value and anchor flag, and
// the displayed text, which is always the decimal value (the header frame's cells hold 0, so
// they show "0").
struct ImageAndTextCell : CellRow {
  std::int32_t _nValue = 0;
  std::uint8_t _bAnchor = 0; // 1: an anchor for interpolation (drawn red)
  std::string text;          // the displayed text
};
