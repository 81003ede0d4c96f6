#pragma once

#include "Colors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The synthesizer has 48 control parameters in a fixed order; a channel keeps room for 50.
inline constexpr int kParameterCount = 48;
inline constexpr int kParameterSlots = 50;

// Indices of the parameters, in table order.
enum ParameterIndex : int {
  kF0,
  kAV,
  kAH,
  kAF,
  kTL,
  kF8,
  kF7,
  kF6,
  kF5,
  kF4,
  kF3,
  kF2,
  kF1,
  kB8,
  kB7,
  kB6,
  kB5,
  kB4,
  kB3,
  kB2,
  kB1,
  kAB,
  kA8F,
  kA7F,
  kA6F,
  kA5F,
  kA4F,
  kA3F,
  kA2F,
  kA1F,
  kB8F,
  kB7F,
  kB6F,
  kB5F,
  kB4F,
  kB3F,
  kB2F,
  kB1F,
  kFNZ,
  kBNZ,
  kFNP,
  kBNP,
  kOQ,
  kANV,
  kAPV,
  kATU,
  kSKEW,
  kGAIN,
};

struct ParameterDefinition {
  std::string strName;            // row label and column name in parameter files
  std::string strDefinition;      // one-line description with unit and range (the row's tool tip)
  std::int32_t nDefaultValue = 0; // configurable default
  std::int32_t nValue = 0;        // built-in value; never read from a configuration
  std::int32_t nMinValue = 0;
  std::int32_t nMaxValue = 0;
  std::uint8_t bSelected = 0; // 1: the row is shown
  RGBColor mColor;
  RGBAColor nsSetColor;

  bool operator==(const ParameterDefinition&) const = default;
};

using ParameterSet = std::array<ParameterDefinition, kParameterSlots>;

// The 48 built-in definitions (slots 48 and 49 empty), with the values both as default and
// as built-in value, white colours and 65535-grey carried colour.
const ParameterSet& builtInParameters();

// The entry of the document's group colours that paints parameter p's row; f0 has none and
// stays white.
std::optional<int> parameterGroupColour(int p);

// The unit of parameter p's values as users read it: "0.1 Hz" for f0, "dB", "Hz", "samples",
// "half samples" (skew).
std::string_view parameterUnit(int p);

// The parameters whose showing switches synthesis to 22050 Hz with eight cascade formants.
bool isHighRateParameter(int p);
