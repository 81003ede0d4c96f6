#pragma once

#include <cstdint>

// A colour carried with a parameter definition and its cells, components 0 ... 65535.
struct RGBColor {
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;

  bool operator==(const RGBColor&) const = default;
};

// A display colour, components 0 ... 1.
struct RGBAColor {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 1.0;

  bool operator==(const RGBAColor&) const = default;

  static constexpr RGBAColor white() { return {1.0, 1.0, 1.0, 1.0}; }
  static constexpr RGBAColor black() { return {0.0, 0.0, 0.0, 1.0}; }
};

// A rectangle of 16-bit coordinates in the order top, left, bottom, right.
struct Rect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;

  bool operator==(const Rect&) const = default;
};

// A point of two 16-bit coordinates: vertical first, then horizontal.
struct Point {
  std::int16_t v = 0;
  std::int16_t h = 0;
};
