#include "SynthesisRun.h"

#include "CKlattEngine.h"
#include "KlattTables.h"
#include "document/ChannelSignal.h"
#include "document/DocumentLimits.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

// engineFrameOf copies by index, so parameter p and field p must mean the same thing. A parameter
// inserted in only one of the two lists would still compile there; the equal counts and these spot
// checks stop it here.
static_assert(kKlattFrameFields == kParameterCount);
static_assert(kKlattFrameField[kF0] == &klatt_frame_t::f0 &&
              kKlattFrameField[kAB] == &klatt_frame_t::ab &&
              kKlattFrameField[kB1F] == &klatt_frame_t::b1f &&
              kKlattFrameField[kGAIN] == &klatt_frame_t::gain);

std::size_t signalBytes(double samples) {
  const double bytes = samples * 4.0;
  if (!(bytes > 0.0)) return 0;
  if (bytes >= static_cast<double>(std::numeric_limits<std::size_t>::max())) throw memoryError();
  return static_cast<std::size_t>(bytes);
}

// The memory the machine has, in bytes; 0 when the system does not say.
double physicalMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize)
                                   : 0.0;
}

// A signal that no WAV file could hold, or whose samples (4 bytes each, and 2 more for the WAV
// bytes it is saved as) would not fit in the machine's memory, is refused before anything is
// allocated, with its length.
void refuseOverlongSignal(double samples, double sampleRate) {
  const double memory = physicalMemoryBytes();
  const bool tooLongForWave = samples > static_cast<double>(kMaxWaveSamples);
  if (!tooLongForWave && !(memory > 0 && samples * 6.0 > memory)) return;
  char length[160];
  // Whole numbers as they are; a length no table could reach in exponent form.
  std::snprintf(length, sizeof length, "The table lasts %.*f s, %.15g samples at %.0f Hz, ",
                samples < 1e15 ? 1 : 0, std::min(samples / sampleRate, 1e15), samples, sampleRate);
  const std::string bound = tooLongForWave ? "more than the " + std::to_string(kMaxWaveSamples) +
                                                 " samples a WAV file holds"
                                           : "more than this machine's memory holds";
  throw VeltranoError("Error in synthesis",
                      length + bound + ": shorten the table or synthesize it in parts.");
}

// The frames 1 ... count in time order, found in one pass over the table; a frame whose key is
// missing stays null.
std::vector<const FrameValues*> framesInTimeOrder(const FrameTable& table, std::size_t count,
                                                  std::int64_t interval) {
  std::vector<const FrameValues*> frames(count, nullptr);
  for (std::int32_t frame = 0; frame < table.size(); ++frame) {
    const std::int64_t time = table.time(frame);
    // Skips keys before the first frame, such as a header at time 0, and keys that are not
    // multiples of the interval. With an interval of 5, time 5 goes to index 0 and time 15 to
    // index 2.
    if (time < interval || time % interval != 0) continue;
    const auto index = static_cast<std::uint64_t>(time / interval - 1);
    if (index < count) frames[index] = &table.values(frame);
  }
  return frames;
}

klatt_frame_t engineFrameOf(const FrameValues& values) {
  klatt_frame_t engineFrame{};
  for (int p = 0; p < kKlattFrameFields; ++p)
    engineFrame.*kKlattFrameField[p] = values[p];
  return engineFrame;
}

// The settings of a run of the channel's table. The rate choice is stored only when the signal
// is installed: until then the channel describes the signal it holds.
klatt_global_t engineSettings(Channels& current) {
  klatt_global_t g{};
  g.quiet = 1;
  g.source_kind = kNaturalSource;
  g.sample_table = natural_samples.data();
  g.sample_count = static_cast<std::int32_t>(natural_samples.size());
  g.sample_scale = 0.00001;
  g.output_tap = 0;
  g.flutter_percent = 0;
  g.model = current.m_bCascade_Parallel != 0 ? 1 : 2;

  const double rate = synthesisSampleRate(current);
  // The cascade follows from the rate, so the two cannot disagree: the high rate gets eight
  // formants and the other gets five.
  g.cascade_count = rate == kHighSynthesisRate ? 8 : 5;
  g.sample_rate = static_cast<std::int32_t>(rate);

  // The frame buffer is sized to the frame, but a frame is never longer than a file may make it.
  const std::int32_t interval = current.updateIntervalMS();
  if (interval > kMaxFrameIntervalMS)
    throw VeltranoError("Error in synthesis", "The frame interval of " + std::to_string(interval) +
                                                  " ms is longer than the " +
                                                  std::to_string(kMaxFrameIntervalMS) +
                                                  " ms a frame may last.");
  // The division drops the fraction: 5 ms at 11025 Hz gives 55 samples, not 55.125. The interval
  // check above also keeps this product small.
  g.frame_samples = interval * g.sample_rate / 1000;
  return g;
}

void storeRateChoice(Channels& current, double sampleRate) {
  current.m_bIncraseSampleRate = sampleRate == kHighSynthesisRate ? 1 : 0;
  current.m_dSampleRate = sampleRate;
}

} // namespace

klatt_global_t configureSynthesis(Channels& current) {
  const klatt_global_t g = engineSettings(current);
  storeRateChoice(current, g.sample_rate);
  current.m_nUpdateIntervalMS = current.updateIntervalMS();
  return g;
}

SynthesisInput prepareSynthesis(MyDocument& doc) {
  Channels& current = doc.m_Channel[kCurrentChannel];
  SynthesisInput input;
  input.settings = engineSettings(current);

  input.fileLength = input.settings.sample_rate * current.m_dLengthMS / 1000.0;
  refuseOverlongSignal(input.fileLength, input.settings.sample_rate);
  input.signalBytes = signalBytes(input.fileLength);
  const std::size_t sampleCount = input.signalBytes / sizeof(float);

  // Frames past the end of the signal are not heard.
  const std::size_t frameSamples = static_cast<std::size_t>(input.settings.frame_samples);
  const std::size_t columns = current.m_nColumnNum > 0 ? current.m_nColumnNum : 0;
  const std::size_t audible =
      frameSamples == 0 ? 0 : std::min(columns, (sampleCount + frameSamples - 1) / frameSamples);
  try {
    const std::vector<const FrameValues*> frames =
        framesInTimeOrder(doc._dataTableDictionary, audible, current.updateIntervalMS());
    input.frames.reserve(frames.size());
    for (const FrameValues* frame : frames) {
      std::optional<klatt_frame_t> engineFrame;
      if (frame) {
        engineFrame = engineFrameOf(*frame);
        if (engineFrame->gain > kLoudestGainDB) {
          engineFrame->gain = kLoudestGainDB;
          ++input.gainLimitedFrames;
        }
      }
      input.frames.push_back(engineFrame);
    }
  } catch (const std::bad_alloc&) {
    throw memoryError();
  }
  return input;
}

SynthesisResult runSynthesis(const SynthesisInput& input, KlattCarryState& carry, std::ostream& log,
                             std::stop_token stop) {
  klatt_global_t g = input.settings;
  auto block = std::make_shared<MemoryBlock>(input.signalBytes);
  const std::span<float> samples = block->as<float>();
  const std::size_t frameSamples = static_cast<std::size_t>(g.frame_samples);
  std::vector<std::int32_t> engineOutput;
  try {
    engineOutput.resize(input.frames.empty() ? 0 : frameSamples);
  } catch (const std::bad_alloc&) {
    throw memoryError();
  }

  log << "strat synthesize" << std::endl;
  CKlattEngine engine(carry);
  engine.parwave_init(&g);
  std::size_t clipped = 0;
  for (std::size_t c = 0; c < input.frames.size() && !stop.stop_requested(); ++c) {
    // A missing frame is silence; the engine's state runs on into the next frame.
    if (!input.frames[c]) continue;
    klatt_frame_t engineFrame = *input.frames[c];
    engine.parwave(&g, &engineFrame, engineOutput.data());
    const std::size_t start = c * frameSamples;
    const std::size_t n = std::min(frameSamples, samples.size() - start);
    for (std::size_t j = 0; j < n; ++j) {
      clipped += engineOutput[j] >= 32767 || engineOutput[j] <= -32768;
      samples[start + j] = static_cast<float>(engineOutput[j]) * (1.0f / 32768.0f);
    }
  }
  log << "end synthesize" << std::endl;
  return {std::move(block), static_cast<double>(g.sample_rate), input.fileLength, clipped,
          input.gainLimitedFrames};
}

void installSynthesis(MyDocument& doc, SynthesisResult result, std::ostream& log) {
  Channels& current = doc.m_Channel[kCurrentChannel];
  // The first run of a document has no previous signal: channel 1 then takes the new one.
  const bool hadSignal = current.m_hData && current.m_hData->size() > 99;
  if (hadSignal) doc.CopyCurrentToPrevious();
  storeRateChoice(current, result.sampleRate);
  current.m_dwFileLength = result.fileLength;
  current.m_hData = std::move(result.samples);
  if (!hadSignal) doc.CopyCurrentToPrevious();
  log << "done synthesize" << std::endl;
}

std::string clippingNote(std::size_t clippedSamples, double signalSamples) {
  return "the synthesis clipped " + std::to_string(clippedSamples) + " of " +
         std::to_string(static_cast<long long>(signalSamples)) +
         " samples at full scale: lower the gain or the source amplitudes";
}

std::string gainLimitNote(std::size_t gainLimitedFrames) {
  return "the gain of " + std::to_string(gainLimitedFrames) +
         (gainLimitedFrames == 1 ? " frame" : " frames") + " lay above " +
         std::to_string(kLoudestGainDB) +
         " dB, where the synthesizer is silent, and was synthesized at " +
         std::to_string(kLoudestGainDB) + " dB: lower the gain";
}

std::vector<std::string> synthesisWarnings(const SynthesisResult& result) {
  std::vector<std::string> warnings;
  if (result.gainLimitedFrames > 0) warnings.push_back(gainLimitNote(result.gainLimitedFrames));
  if (result.clippedSamples > 0)
    warnings.push_back(clippingNote(result.clippedSamples, result.fileLength));
  return warnings;
}

std::vector<std::string> Synthesize(MyDocument& doc, KlattCarryState& carry, std::ostream& log) {
  const SynthesisInput input = prepareSynthesis(doc);
  SynthesisResult result = runSynthesis(input, carry, log);
  std::vector<std::string> warnings = synthesisWarnings(result);
  installSynthesis(doc, std::move(result), log);
  return warnings;
}
