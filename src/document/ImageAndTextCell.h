#pragma once

#include "Colors.h"
#include "SharedText.h"

#include <cstdint>
#include <string>

// One cell of the frame table: a parameter's value in one frame, with the definition data the
// table needs to draw, clamp and label it. The displayed text is the decimal value except while
// a mouse stroke is drawing (the views refresh it when the stroke ends) and in the header frame,
// whose cells show "0".
struct ImageAndTextCell {
  SharedText _strName;
  SharedText _strDefinition;
  std::int32_t _nDefaultValue = 0;
  std::int32_t _nValue = 0;
  std::int32_t _nMinValue = 0;
  std::int32_t _nMaxValue = 0;
  std::uint8_t _bSelected = 0; // 1: the row is shown
  RGBColor _mColor;            // carried along; nothing displays it
  RGBAColor _nsbgColor = RGBAColor::white();
  std::uint8_t _bAnchor = 0; // 1: an anchor for interpolation (drawn red)
  std::string text;          // the displayed text

  void setInttoStringValue(std::int32_t value) { text = std::to_string(value); }
};
