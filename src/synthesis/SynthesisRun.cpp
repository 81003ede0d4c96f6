#include "SynthesisRun.h"

#include "CKlattEngine.h"
#include "KlattTables.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

static_assert(kKlattFrameFields == kParameterCount);
static_assert(kKlattFrameField[kF0] == &klatt_frame_t::f0 &&
              kKlattFrameField[kAB] == &klatt_frame_t::ab &&
              kKlattFrameField[kB1F] == &klatt_frame_t::b1f &&
              kKlattFrameField[kGAIN] == &klatt_frame_t::gain);

constexpr double kBaseRate = 11025.0;
constexpr double kHighRate = 22050.0;

[[noreturn]] void memoryError() {
  throw VeltranoError("Memory Error", "Unable to allocate memory");
}

std::size_t signalBytes(double samples) {
  const double bytes = samples * 4.0;
  if (!(bytes > 0.0)) return 0;
  if (bytes >= static_cast<double>(std::numeric_limits<std::size_t>::max())) memoryError();
  return static_cast<std::size_t>(bytes);
}

// The frames 1 ... count in time order, found in one pass over the table; a frame whose key is
// missing stays null.
std::vector<const Frame*> framesInTimeOrder(const FrameTable& table, std::size_t count,
                                            std::int64_t interval) {
  std::vector<const Frame*> frames(count, nullptr);
  for (const auto& [key, frame] : table) {
    const std::optional<std::int64_t> time = frameTime(key);
    if (!time || *time < interval || *time % interval != 0) continue;
    const auto index = static_cast<std::uint64_t>(*time / interval - 1);
    if (index < count) frames[index] = &frame;
  }
  return frames;
}

void fillFrame(klatt_frame_t& engineFrame, const Frame& cells) {
  for (int p = 0; p < kKlattFrameFields; ++p)
    engineFrame.*kKlattFrameField[p] = cells[p]._nValue;
}

} // namespace

klatt_global_t configureSynthesis(Channels& current) {
  klatt_global_t g{};
  g.quiet = 1;
  g.source_kind = kNaturalSource;
  g.sample_table = natural_samples.data();
  g.sample_count = static_cast<std::int32_t>(natural_samples.size());
  g.sample_scale = 0.00001;
  g.output_tap = 0;
  g.flutter_percent = 0;
  g.model = current.m_bCascade_Parallel != 0 ? 1 : 2;

  bool highRate = false;
  for (int p = 0; p < kParameterCount; ++p)
    highRate = highRate || (isHighRateParameter(p) && current.m_Parameters[p].bSelected != 0);
  current.m_bIncraseSampleRate = highRate ? 1 : 0;
  current.m_dSampleRate = highRate ? kHighRate : kBaseRate;
  g.cascade_count = highRate ? 8 : 5;
  g.sample_rate = static_cast<std::int32_t>(current.m_dSampleRate);

  const std::int64_t frameSamples =
      static_cast<std::int64_t>(current.updateIntervalMS()) * g.sample_rate / 1000;
  if (frameSamples > std::numeric_limits<std::int32_t>::max()) memoryError();
  g.frame_samples = static_cast<std::int32_t>(frameSamples);
  return g;
}

void Synthesize(MyDocument& doc, KlattCarryState& carry, std::ostream& log) {
  Channels& current = doc.m_Channel[kCurrentChannel];
  klatt_global_t g = configureSynthesis(current);

  // The first run of a document has no previous signal: channel 1 then takes the new one.
  const bool copyAfterRun = !(current.m_hData && current.m_hData->size() > 99);

  // Everything the run needs is had before a channel changes, so running out of memory leaves
  // both signals as they were.
  const double sampleRate = g.sample_rate;
  const double fileLength = sampleRate * current.m_dLengthMS / 1000.0;
  auto block = std::make_shared<MemoryBlock>(signalBytes(fileLength));
  const std::span<float> samples = block->as<float>();

  // Frames past the end of the signal are not heard.
  const std::size_t frameSamples = static_cast<std::size_t>(g.frame_samples);
  const std::size_t columns = current.m_nColumnNum > 0 ? current.m_nColumnNum : 0;
  const std::size_t audible =
      frameSamples == 0 ? 0 : std::min(columns, (samples.size() + frameSamples - 1) / frameSamples);
  std::vector<const Frame*> frames;
  std::vector<std::int32_t> engineOutput;
  try {
    frames = framesInTimeOrder(doc._dataTableDictionary, audible, current.updateIntervalMS());
    engineOutput.resize(audible == 0 ? 0 : frameSamples);
  } catch (const std::bad_alloc&) {
    memoryError();
  }

  if (!copyAfterRun) doc.CopyCurrentToPrevious();
  current.m_dSampleRate = sampleRate;
  current.m_dwFileLength = fileLength;
  current.m_hData.reset();

  log << "strat synthesize" << std::endl;
  CKlattEngine engine(carry);
  engine.parwave_init(&g);
  klatt_frame_t engineFrame{};
  for (std::size_t c = 0; c < audible; ++c) {
    // A missing frame is silence; the engine's state runs on into the next frame.
    if (!frames[c]) continue;
    fillFrame(engineFrame, *frames[c]);
    engine.parwave(&g, &engineFrame, engineOutput.data());
    const std::size_t start = c * frameSamples;
    const std::size_t n = std::min(frameSamples, samples.size() - start);
    for (std::size_t j = 0; j < n; ++j)
      samples[start + j] = static_cast<float>(engineOutput[j]) * (1.0f / 32768.0f);
  }
  current.m_hData = std::move(block);
  log << "end synthesize" << std::endl;

  current.m_bSynthesize = 0;
  current.m_bSampleRateChanged = 0;
  if (copyAfterRun) doc.CopyCurrentToPrevious();
  log << "done synthesize" << std::endl;
}

void SynthesizeWithWorkstationState(MyDocument& doc) {
  CarryStateLease lease = workstationCarryState();
  Synthesize(doc, lease.state(), std::cerr);
}
