#pragma once

#include "AnalysisSettings.h"
#include "Colors.h"
#include "ParameterDefinition.h"

#include <array>
#include <cstdint>
#include <string>

class MyDocument;

// The copies of a document's settings that the settings sheets edit. A sheet fills its controls
// from one, writes its controls back into it, and its OK hands it to the function that applies
// it (table/ApplySettings.h); nothing reaches the document before that.

// The parameter display settings: which parameters the table shows, the colours of the eight row
// groups and the synthesizer's configuration.
struct DisplaySettings {
  static constexpr int kGroups = 8;

  std::array<std::uint8_t, kParameterCount> shown{}; // 1: the row is shown
  std::array<RGBAColor, kGroups> groupColours{};     // groups 1 ... 8
  std::uint8_t cascadeParallel = 1;                  // 1 cascade-parallel, 0 all-parallel

  // Channel 0's shown flags, the document's group colours and channel 0's configuration.
  static DisplaySettings of(const MyDocument& document);
  // What the sheet's Default button shows: the parameters shown by default (31), white groups,
  // cascade-parallel.
  static DisplaySettings defaults();

  bool operator==(const DisplaySettings&) const = default;
};

// The limits and defaults of the 48 parameters, with the names and texts they are listed by.
struct ParameterRanges {
  struct Row {
    std::string name;
    std::string definition;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t defaultValue = 0;

    bool operator==(const Row&) const = default;
  };
  std::array<Row, kParameterCount> rows;

  // Channel 0's definitions: the ones in use.
  static ParameterRanges of(const MyDocument& document);
  // The factory values (channel 3's), listed by channel 0's names and texts.
  static ParameterRanges factory(const MyDocument& document);

  bool operator==(const ParameterRanges&) const = default;
};

// The file settings: the time grid of the table and the two editing switches. The length and
// the interval are kept as typed; the rebuild makes an interval below 1 ms into 10 ms.
struct FileSettings {
  double sampleRate = 11025.0; // 11025 or 22050
  std::int32_t lengthMS = 0;
  std::int32_t intervalMS = 0;
  std::uint8_t interpolate = 0; // interpolate after each typed edit
  std::uint8_t anchor = 0;      // typed values become anchors

  // Channel 0's settings, an interval below 1 ms first made 10 ms and stored back.
  static FileSettings of(const MyDocument& document);

  // Why the table cannot be laid out on this grid, as the sheet says it: an interval longer than
  // a frame may last, or more frames than a table may hold. Empty when it can.
  std::string problem() const;

  bool operator==(const FileSettings&) const = default;
};

// Every setting the sheets edit, as the command line names them.
struct EditedSettings {
  AnalysisSettings analysis;
  FileSettings file;
};
