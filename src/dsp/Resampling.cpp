#include "Resampling.h"

#include "ParallelColumns.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <samplerate.h>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr double kLargestFactor = 256.0; // libsamplerate's SRC_MAX_RATIO

std::string hertz(double rate) {
  return std::to_string(std::llround(rate)) + " Hz";
}

// Long recordings are converted in pieces on several cores. Each piece starts and ends on an
// input sample that falls on an output sample, and is converted with a margin of input on
// either side that fills the converter's filter as the whole conversion has it filled there;
// the output the margins make is dropped. A piece is about this many input samples long.
constexpr std::size_t kPieceSamples = std::size_t{1} << 18;
// The best converter's filter reaches about 143 zero crossings either side of a sample: input
// samples at the output's bandwidth when converting down. The margin holds twice that.
constexpr double kFilterCrossings = 143.0;
// A piece counts as this many analysis columns when the workers are shared out.
constexpr int kColumnsPerPiece = 64;

struct Piece {
  std::size_t inputFirst = 0; // the piece's own input, [inputFirst, inputEnd)
  std::size_t inputEnd = 0;
  std::size_t outputFirst = 0; // the output of inputFirst
  std::size_t marginBefore = 0;
  std::size_t marginAfter = 0;
};

// The input samples from one sample that falls on an output sample to the next: the rates'
// ratio in lowest terms, or 0 when the rates are not whole numbers of hertz.
std::size_t alignedPeriod(double from, double to, std::size_t& outputs) {
  if (from != std::trunc(from) || to != std::trunc(to) || from < 1.0 || to < 1.0) return 0;
  const auto a = static_cast<std::uint64_t>(from);
  const auto b = static_cast<std::uint64_t>(to);
  const std::uint64_t common = std::gcd(a, b);
  outputs = static_cast<std::size_t>(b / common);
  return static_cast<std::size_t>(a / common);
}

std::vector<Piece> piecesOf(std::size_t count, double from, double to) {
  std::size_t outputsPerPeriod = 0;
  const std::size_t period = alignedPeriod(from, to, outputsPerPeriod);
  const std::size_t periods = period > 0 ? std::max<std::size_t>(kPieceSamples / period, 1) : 0;
  const std::size_t step = periods * period;
  const auto reach = static_cast<std::size_t>(2.0 * kFilterCrossings / std::min(to / from, 1.0));
  const std::size_t margin = period > 0 ? (reach + period) / period * period : std::size_t{0};
  // One piece unless the pieces are long enough to pay for their margins.
  if (step == 0 || count < 2 * step || margin > step) return {Piece{0, count, 0, 0, 0}};
  std::vector<Piece> pieces;
  for (std::size_t first = 0; first < count; first += step) {
    Piece piece;
    piece.inputFirst = first;
    piece.inputEnd = count - first <= step + step / 2 ? count : first + step;
    piece.outputFirst = first / period * outputsPerPeriod;
    piece.marginBefore = std::min(first, margin);
    piece.marginAfter = std::min(count - piece.inputEnd, margin);
    pieces.push_back(piece);
    if (piece.inputEnd == count) break;
  }
  return pieces;
}

// Converts the piece with its margins and keeps the output of its own input; `made` receives
// how many output samples those are. False when the converter fails.
bool convertPiece(std::span<const float> input, std::span<float> out, double ratio,
                  const Piece& piece, long& made) {
  const std::size_t first = piece.inputFirst - piece.marginBefore;
  const std::size_t end = piece.inputEnd + piece.marginAfter;
  const bool whole = first == 0 && end == input.size();
  const auto skipped =
      static_cast<std::size_t>(std::llround(static_cast<double>(piece.marginBefore) * ratio));
  std::vector<float> scratch;
  if (!whole)
    scratch.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(end - first) * ratio)) +
                   1);
  SRC_DATA data{};
  data.data_in = input.data() + first;
  data.input_frames = static_cast<long>(end - first);
  data.data_out = whole ? out.data() : scratch.data();
  data.output_frames = static_cast<long>(whole ? out.size() : scratch.size());
  data.src_ratio = ratio;
  if (src_simple(&data, SRC_SINC_BEST_QUALITY, 1) != 0) return false;
  if (whole) {
    made = data.output_frames_gen;
    return true;
  }
  const auto generated = static_cast<std::size_t>(data.output_frames_gen);
  // The piece's own output: to the next piece's first sample, or to the converter's end.
  const std::size_t wanted =
      piece.inputEnd == input.size()
          ? (generated > skipped ? generated - skipped : 0)
          : static_cast<std::size_t>(
                std::llround(static_cast<double>(piece.inputEnd - piece.inputFirst) * ratio));
  const std::size_t kept = std::min({wanted, generated > skipped ? generated - skipped : 0,
                                     out.size() - std::min(out.size(), piece.outputFirst)});
  std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(skipped), kept,
              out.begin() + static_cast<std::ptrdiff_t>(piece.outputFirst));
  made = static_cast<long>(kept);
  return kept == wanted;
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
  const std::span<float> out = output->as<float>();
  const std::vector<Piece> pieces =
      convertible ? piecesOf(input.size(), signal.sampleRate, rate) : std::vector<Piece>{};
  std::vector<long> made(pieces.size(), 0);
  std::atomic<bool> failed = !convertible;
  parallelColumns(static_cast<int>(pieces.size()),
                  workersFor(static_cast<int>(pieces.size()) * kColumnsPerPiece, 0), 1,
                  [&](int begin, int end, int) {
                    for (int k = begin; k < end; ++k)
                      if (!convertPiece(input, out, ratio, pieces[static_cast<std::size_t>(k)],
                                        made[static_cast<std::size_t>(k)]))
                        failed = true;
                  });
  if (failed)
    throw VeltranoError("Analysis Error", "A recording at " + hertz(signal.sampleRate) +
                                              " cannot be converted to " + hertz(rate) +
                                              " for its analysis: convert it to a rate from " +
                                              hertz(rate / kLargestFactor) + " to " +
                                              hertz(rate * kLargestFactor) + " first.");
  // Every piece but the last fills its share; the last ends where the converter ends.
  const std::size_t length = pieces.empty() ? 0 : pieces.back().outputFirst + made.back();
  return {std::move(output), length, rate};
}
