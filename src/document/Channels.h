#pragma once

#include "MemoryBlock.h"
#include "ParameterDefinition.h"
#include "PitchTrack.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RateCopies;
// A new, empty store of a channel's signal at other rates.
std::shared_ptr<RateCopies> makeRateCopies();

// One row of the staging grid: the values of one frame for parameters 0 ... 47 (48, 49 unused).
using StagingRow = std::array<std::int16_t, 50>;

// One signal of a document with the data that describe it. Channel 0 also carries the live
// parameter definitions, the frame timing, the synthesis switches and what a file read left for
// the frame-table build (anchors, staging grid).
struct Channels {
  std::int32_t m_nChannelType = 0; // 1 once a model was read into the channel
  SharedBlock m_hData;             // 32-bit float samples, nominal range -1 ... 1
  double m_dLengthMS = 0.0;
  double m_dSampleRate = 11025.0;
  double m_dwFileLength = 0.0; // number of samples, a whole number

  std::shared_ptr<const PitchTrack> m_pPitchTrack; // none until one is computed
  // The signal at other rates, made for its analyses; copies of the record share it.
  std::shared_ptr<RateCopies> m_pRateCopies = makeRateCopies();

  ParameterSet m_Parameters{};
  std::int32_t m_nParameterNumber = 0; // shown parameters
  std::int32_t m_nUpdateIntervalMS = 10;
  std::int32_t m_nColumnNum = 0; // frames N
  std::uint8_t m_bCascade_Parallel = 1;
  std::uint8_t m_bIncraseSampleRate = 0;
  std::uint8_t m_bDoInterpolate = 0;
  std::uint8_t m_bDoAnchor = 0;

  // Anchors announced by the last parameter text read: positions counted over shown rows
  // (versions before 50), or entries "0", "1", ... of (parameter name, frame index) (version 50).
  std::int32_t m_nNumberofAnchors = 0;
  std::vector<std::int32_t> m_pAnchorPosition;
  std::map<std::string, std::vector<std::string>> m_AnchorPositionDict;

  // Rows of values read from a file, alive only until the frame table is built; empty when none.
  std::vector<StagingRow> m_snppDataImage_Col_Row;

  // The frame interval in ms; an interval below 1 ms reads as 10 (building the frame table
  // stores that back).
  std::int32_t updateIntervalMS() const;
};
