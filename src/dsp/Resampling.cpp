#include "Resampling.h"

#include "document/VeltranoError.h"

#include <cmath>
#include <memory>
#include <samplerate.h>
#include <string>

namespace {

constexpr double kLargestFactor = 256.0; // libsamplerate's SRC_MAX_RATIO

std::string hertz(double rate) {
  return std::to_string(std::llround(rate)) + " Hz";
}

} // namespace

SharedSignal resampledSignal(const SharedSignal& signal, double rate) {
  const std::span<const float> input = signal.span();
  const double ratio = rate / signal.sampleRate;
  // Written so that a rate that is not a number is refused too.
  const bool convertible = ratio >= 1.0 / kLargestFactor && ratio <= kLargestFactor;
  auto output = std::make_shared<MemoryBlock>(
      convertible ? static_cast<std::size_t>(std::ceil(static_cast<double>(input.size()) * ratio)) *
                        sizeof(float)
                  : 0);
  SRC_DATA data{};
  data.data_in = input.data();
  data.input_frames = static_cast<long>(input.size());
  data.data_out = output->as<float>().data();
  data.output_frames = static_cast<long>(output->as<float>().size());
  data.src_ratio = ratio;
  if (!convertible || src_simple(&data, SRC_SINC_BEST_QUALITY, 1) != 0)
    throw VeltranoError("Analysis Error", "A recording at " + hertz(signal.sampleRate) +
                                              " cannot be converted to " + hertz(rate) +
                                              " for its analysis: convert it to a rate from " +
                                              hertz(rate / kLargestFactor) + " to " +
                                              hertz(rate * kLargestFactor) + " first.");
  return {std::move(output), static_cast<std::size_t>(data.output_frames_gen), rate};
}
