// Fuzz target: the open operation, the frame-table build and the synthesis run of a short
// document, as opening a file in the workstation does them.
#include "FuzzSupport.h"
#include "document/DocumentLimits.h"
#include "document/MyDocument.h"
#include "synthesis/KlattCarryState.h"
#include "synthesis/SynthesisRun.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Longer documents are valid but slow a fuzzing run.
constexpr std::int32_t kBuiltFrames = 4096;
constexpr double kSynthesizedMS = 500.0;

// The channel's buffer holds every whole sample it announces (a synthesized length is
// fractional).
void checkSignal(const Channels& channel) {
  check(std::isfinite(channel.m_dwFileLength) && channel.m_dwFileLength >= 0.0);
  check(channel.m_hData != nullptr);
  check(static_cast<double>(channel.m_hData->as<float>().size()) >=
        std::floor(channel.m_dwFileLength));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MyDocument doc;
  if (!openFuzzedBytes(data, size, doc)) return 0;
  const Channels& current = doc.getChannel(kCurrentChannel);
  if (current.m_nColumnNum > kBuiltFrames || !(current.m_dLengthMS <= kSynthesizedMS)) {
    // A long table is not built or synthesized, but its run is prepared: the length bound must
    // refuse whatever no WAV file can hold before anything of that size is allocated.
    allowingRefusals(size, [&] {
      const SynthesisInput input = prepareSynthesis(doc);
      check(input.fileLength <= static_cast<double>(kMaxWaveSamples));
    });
    return 0;
  }
  allowingRefusals(size, [&] {
    doc.buildFrameTable();
    KlattCarryState carry;
    std::ostream discarded(nullptr);
    Synthesize(doc, carry, discarded);
    checkSignal(current);
    checkSignal(doc.getChannel(kPreviousChannel));
  });
  return 0;
}
