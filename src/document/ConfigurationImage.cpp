/*
 * Translates a document's settings to and from a byte image with fixed offsets. Building starts
 * from a zeroed buffer, so gaps and text terminators need no writing. Reading has two stages: the
 * tests judge size, version and timing without touching a document, and applying repeats the size
 * and timing tests before its first change. The reader and writer check no bounds, so a size test
 * must come before any access. The analysis settings have no offsets of their own: both directions
 * walk one list, whose order is the layout.
 */
#include "ConfigurationImage.h"

#include "DocumentLimits.h"
#include "MyDocument.h"
#include "StkText.h"
#include "VeltranoError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kVersionSize = 16;
constexpr std::size_t kParameterCountAt = 16;
constexpr std::size_t kLengthAt = 20;
constexpr std::size_t kIntervalAt = 24;
constexpr std::size_t kFramesAt = 28;
constexpr std::size_t kDoInterpolateAt = 32;
constexpr std::size_t kDoAnchorAt = 33;
constexpr std::size_t kTracingRedAt = 36;
constexpr std::size_t kGroupRedAt = 156;
// Components lie in separate planes: colour i has its red at base + 4i, its green 40 and its blue
// 80 bytes later. For tracing colour 2 that gives 44, 84 and 124; the blue plane ends at 156,
// where the group colours start.
constexpr std::size_t kColourPlane = 40; // ten floats of one component
constexpr std::size_t kDefinitionsAt = 288;
// Definition p starts at 288 + 568p, so definition 1 starts at 856. The field offsets from
// kDefaultAt to kColourAt count from that start; three 16-bit components at 562 fill the record to
// 568.
constexpr std::size_t kDefinitionSize = 568;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kTextSize = 512;
constexpr std::size_t kDefaultAt = 544;
constexpr std::size_t kMinAt = 552;
constexpr std::size_t kMaxAt = 556;
constexpr std::size_t kSelectedAt = 560;
constexpr std::size_t kColourAt = 562;
constexpr std::size_t kAnalysisAt = 27620;
constexpr int kConfiguredChannels = 3; // channel 3 keeps the factory definitions

// Little-endian access at fixed offsets of a buffer known to hold the whole layout.
class ImageWriter {
public:
  explicit ImageWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

  void u8(std::size_t at, std::uint8_t v) { m_bytes[at] = v; }
  void u16(std::size_t at, std::uint16_t v) { put(at, v, 2); }
  void i32(std::size_t at, std::int32_t v) { put(at, static_cast<std::uint32_t>(v), 4); }
  void f32(std::size_t at, float v) { put(at, std::bit_cast<std::uint32_t>(v), 4); }
  void f64(std::size_t at, double v) { put(at, std::bit_cast<std::uint64_t>(v), 8); }

  // A NUL-terminated text of at most size - 1 bytes, cut at a character boundary.
  void text(std::size_t at, std::size_t size, std::string_view s) {
    // When the text is too long, n moves back while the first dropped byte is a UTF-8 continuation
    // byte. In a 32-byte field, a two-byte character at bytes 30 and 31 would be split at n = 31,
    // so n becomes 30 and the whole character goes.
    std::size_t n = std::min(s.size(), size - 1);
    if (n < s.size())
      while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    // The byte after the copy is 0 only because the buffer began zeroed; writing a short text over
    // a longer one would leave the old tail.
    std::copy_n(s.begin(), n, m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }

private:
  // Low byte first, whatever the host's byte order: 0x1234 in two bytes becomes 34 12.
  void put(std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      m_bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::vector<std::uint8_t>& m_bytes;
};

class ImageReader {
public:
  explicit ImageReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::uint8_t u8(std::size_t at) const { return m_bytes[at]; }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(get(at, 4)); }
  std::uint8_t flag(std::size_t at) const { return u8(at); } // an i32 read as its low byte
  float f32(std::size_t at) const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(get(at, 4)));
  }
  double f64(std::size_t at) const { return std::bit_cast<double>(get(at, 8)); }

  // Stops at the first NUL or at the field's end, so a field filled to its last byte needs no
  // terminator and the next field is not read.
  std::string text(std::size_t at, std::size_t size) const {
    const auto begin = m_bytes.begin() + static_cast<std::ptrdiff_t>(at);
    return {begin, std::find(begin, begin + static_cast<std::ptrdiff_t>(size), 0)};
  }

private:
  std::uint64_t get(std::size_t at, int bytes) const {
    std::uint64_t v = 0;
    // Each byte is widened to 64 bits before the shift; as an int it could not be shifted by the
    // 32 to 56 bits an f64 needs.
    for (int i = 0; i < bytes; ++i)
      v |= std::uint64_t{m_bytes[at + i]} << (8 * i);
    return v;
  }
  std::span<const std::uint8_t> m_bytes;
};

// The analysis settings in layout order; one list serves writing and reading.
template <class Settings, class Visit> void visitAnalysis(Settings& a, Visit&& v) {
  // Each call moves the visitor's offset on, so adding, removing or reordering an entry shifts all
  // that follow and changes the layout. The 41 entries take 32 slots of 4 bytes and 9 of 8, 200
  // bytes in all, from 27620 to exactly kConfigurationImageSize.
  v.i32(a.m_nFFTWindowLengthSelector);
  v.i32(a.m_nFFTWindowLength);
  v.i32(a.m_nFFTAppliedWindowLength);
  v.i32(a.m_nFFTAverageStepSize);
  v.i32(a.m_nFFTfrequencyRange);
  v.flag(a.m_bFFTAbsolute);
  v.i32(a.m_nFFTAbsoluteRange);
  v.flag(a.m_bFFTColor);
  v.flag(a.m_bFFTDrawFrequencyGrid);
  v.i32(a.m_nFFTFrequencyGrid);
  v.flag(a.m_bFFTDrawDBGrid);
  v.i32(a.m_nFFTDBGrid);
  v.i32(a.m_nLPCNumberofCoefficients);
  v.flag(a.m_bFFTDrawLPC);
  v.i32(a.m_nFFTFrameInterval);
  v.i32(a.m_nSpecWindowLength);
  v.i32(a.m_nSpecWindowLengthSelector);
  v.i32(a.m_nSpecfrequencyRange);
  v.i32(a.m_nSpecDynamicRange);
  v.f64(a.m_dPreEmphasis);
  v.flag(a.m_bSpecDrawFormantTracking);
  v.i32(a.m_nSpecLPCNumberofCoefficients);
  // A double in memory but a four-byte integer in the image, so a fraction does not survive
  // saving.
  v.i32AsDouble(a.m_bSpecInches);
  v.f64(a.m_dSpecWidth);
  v.f64(a.m_dSpecHeight);
  v.flag(a.m_bSpecDrawFrequencyGrid);
  v.i32(a.m_nSpecFrequencyGrid);
  v.flag(a.m_bSpecDrawTimeGrid);
  v.i32(a.m_nSpecTimeGrid);
  v.f64(a.m_dPitchWindowLength);
  v.f64(a.m_dPitchStepSize);
  // The opposite case: an integer member that takes an eight-byte floating-point slot.
  v.f64AsInt(a.m_dCalculationHigh);
  v.f64AsInt(a.m_dCalculationLow);
  v.i32(a.m_nPitchDisplayHigh);
  v.i32(a.m_nPitchDisplayLow);
  v.flag(a.m_bPitchDrawFreqGrid);
  v.i32(a.m_nPitchFreqGrid);
  v.flag(a.m_bPitchDrawTimeGrid);
  v.i32(a.m_nPitchTimeGrid);
  v.f64(a.m_dPitchTrackingThreshHold);
  v.f64AsInt(a.m_dFreqDeviation);
}

struct AnalysisWriter {
  ImageWriter& out;
  std::size_t at = kAnalysisAt;
  void i32(std::int32_t v) { out.i32(step(4), v); }
  // The flag widens to a full slot with three zero bytes above it, so the reader's low byte gives
  // it back.
  void flag(std::uint8_t v) { out.i32(step(4), v); }
  void f64(double v) { out.f64(step(8), v); }
  void i32AsDouble(double v) { out.i32(step(4), truncateToInt32(v)); }
  void f64AsInt(std::int32_t v) { out.f64(step(8), v); }
  // Returns the offset of the current slot and moves at past it: the first i32 goes to 27620, the
  // second to 27624. Slots are packed without alignment padding.
  std::size_t step(std::size_t size) { return std::exchange(at, at + size); }
};

struct AnalysisReader {
  const ImageReader& in;
  std::size_t at = kAnalysisAt;
  void i32(std::int32_t& v) { v = in.i32(step(4)); }
  void flag(std::uint8_t& v) { v = in.flag(step(4)); }
  void f64(double& v) { v = in.f64(step(8)); }
  void i32AsDouble(double& v) { v = in.i32(step(4)); }
  void f64AsInt(std::int32_t& v) { v = truncateToInt32(in.f64(step(8))); }
  std::size_t step(std::size_t size) { return std::exchange(at, at + size); }
};

// Names head the columns of the parameter files saved later, whose fields are TAB-separated
// and whose lines end in CR LF: those characters become blanks.
std::string fieldSafeName(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return name;
}

// Colours from an image are display components: kept within 0 ... 1.
double component(float v) {
  // NaN needs its own test because its comparisons are all false, and clamp would hand it through
  // unchanged.
  return std::isnan(v) ? 0.0 : std::clamp<double>(v, 0.0, 1.0);
}

// The same repair as Channels::updateIntervalMS(), made on the image's value: 0 or -5 gives 10.
// Dividing by the result is therefore defined.
std::int32_t intervalOf(const ImageReader& in) {
  const std::int32_t interval = in.i32(kIntervalAt);
  return interval < 1 ? 10 : interval;
}

// Why the image's timing cannot shape a document; empty when it can.
std::string timingProblem(const ImageReader& in) {
  const std::int32_t length = in.i32(kLengthAt);
  const std::int32_t interval = intervalOf(in);
  if (interval > kMaxFrameIntervalMS)
    return "its frame interval of " + std::to_string(interval) + " ms is longer than the " +
           std::to_string(kMaxFrameIntervalMS) + " ms a frame may last";
  // Tested before the division, which rounds toward zero: -5 ms at an interval of 10 would give 0
  // frames and pass.
  if (length < 0) return "its document length of " + std::to_string(length) + " ms is negative";
  // At 10 ms, 2621440 ms gives 262144 frames and passes; 2621450 ms gives one more and is refused.
  if (length / interval > kMaxFrames)
    return "its document length of " + std::to_string(length) + " ms gives more than " +
           std::to_string(kMaxFrames) + " frames";
  return {};
}

// The version text as a report may quote it: printable and short, or nothing.
std::string quotableVersion(const std::string& version) {
  // Bytes from 0x80 up fail the range test whether char is signed or not, so only plain ASCII
  // reaches the report.
  const bool printable =
      !version.empty() &&
      std::all_of(version.begin(), version.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  return printable ? " (it says \"" + version + "\")" : std::string();
}

} // namespace

std::vector<std::uint8_t> buildConfigurationImage(const MyDocument& doc) {
  std::vector<std::uint8_t> bytes(kConfigurationImageSize, 0);
  ImageWriter out(bytes);
  const Channels& channel = doc.getChannel(kCurrentChannel);
  out.text(0, kVersionSize, gstrVersion);
  for (std::size_t i = 0; i < 10; ++i) {
    const RGBAColor& tracing = doc.m_ColorTracing[i];
    const RGBAColor& group = doc.m_bgColor[i];
    out.f32(kTracingRedAt + 4 * i, static_cast<float>(tracing.red));
    out.f32(kTracingRedAt + kColourPlane + 4 * i, static_cast<float>(tracing.green));
    out.f32(kTracingRedAt + 2 * kColourPlane + 4 * i, static_cast<float>(tracing.blue));
    out.f32(kGroupRedAt + 4 * i, static_cast<float>(group.red));
    out.f32(kGroupRedAt + kColourPlane + 4 * i, static_cast<float>(group.green));
    out.f32(kGroupRedAt + 2 * kColourPlane + 4 * i, static_cast<float>(group.blue));
  }
  out.i32(kParameterCountAt, channel.m_nParameterNumber);
  // The image holds whole milliseconds, so a fractional length is not restored exactly.
  out.i32(kLengthAt, truncateToInt32(channel.m_dLengthMS));
  // The document is const here: the repaired interval goes into the image but is not stored back.
  out.i32(kIntervalAt, channel.m_nUpdateIntervalMS < 1 ? 10 : channel.m_nUpdateIntervalMS);
  out.i32(kFramesAt, channel.m_nColumnNum);
  out.u8(kDoInterpolateAt, channel.m_bDoInterpolate);
  out.u8(kDoAnchorAt, channel.m_bDoAnchor);
  out.i32(kShowGridDataAt, doc._bShowGridData);
  for (std::size_t p = 0; p < kParameterCount; ++p) {
    const ParameterDefinition& d = channel.m_Parameters[p];
    const std::size_t at = kDefinitionsAt + kDefinitionSize * p;
    out.text(at, kNameSize, d.strName);
    out.text(at + kNameSize, kTextSize, d.strDefinition);
    out.i32(at + kDefaultAt, d.nDefaultValue);
    out.i32(at + kMinAt, d.nMinValue);
    out.i32(at + kMaxAt, d.nMaxValue);
    out.u8(at + kSelectedAt, d.bSelected);
    out.u16(at + kColourAt, d.mColor.red);
    out.u16(at + kColourAt + 2, d.mColor.green);
    out.u16(at + kColourAt + 4, d.mColor.blue);
  }
  AnalysisWriter analysis{out};
  visitAnalysis(doc.m_analysis, analysis);
  return bytes;
}

// The size test guards the unchecked read after it. The whole text up to the NUL must match, so a
// version that merely begins with gstrVersion is refused.
bool hasProgramVersion(std::span<const std::uint8_t> image) {
  return image.size() >= kConfigurationImageSize &&
         ImageReader(image).text(0, kVersionSize) == gstrVersion;
}

// The order matters: size makes the reads valid, and the numbers are judged only once the version
// shows that the layout is the expected one. The first problem found is the one reported.
std::string configurationImageProblem(std::span<const std::uint8_t> image) {
  if (image.empty()) return "it is empty";
  if (image.size() < kConfigurationImageSize)
    return "it holds " + std::to_string(image.size()) + " bytes where a configuration holds " +
           std::to_string(kConfigurationImageSize);
  const ImageReader in(image);
  if (!hasProgramVersion(image))
    return "it is not a configuration of version " + std::string(gstrVersion) +
           quotableVersion(in.text(0, kVersionSize));
  if (in.i32(kParameterCountAt) == 0) return "it shows no parameters";
  if (in.i32(kLengthAt) == 0) return "its document length is 0 ms";
  // Zero must be caught here, since timingProblem() would see it as 10. A negative interval passes
  // and is used as 10.
  if (in.i32(kIntervalAt) == 0) return "its frame interval is 0 ms";
  return timingProblem(in);
}

bool isValidConfigurationImage(std::span<const std::uint8_t> image) {
  return configurationImageProblem(image).empty();
}

void applyConfigurationImage(MyDocument& doc, std::span<const std::uint8_t> image) {
  // Neither the version nor the parameter count is tested here; a caller that cares about them
  // runs the other tests first.
  if (image.size() < kConfigurationImageSize)
    throw VeltranoError("Error in reading the configuration",
                        "The configuration file is shorter than " +
                            std::to_string(kConfigurationImageSize) + " bytes.");
  const ImageReader in(image);
  // The last point of refusal: everything that can make the image unusable is settled before the
  // document is changed.
  if (const std::string problem = timingProblem(in); !problem.empty())
    throw VeltranoError("Error in reading the configuration",
                        "The configuration cannot be used: " + problem + ".");

  // The interpolation switches go to the current channel alone, unlike the definitions and timing
  // below.
  Channels& current = doc.getChannel(kCurrentChannel);
  current.m_bDoInterpolate = in.u8(kDoInterpolateAt);
  current.m_bDoAnchor = in.u8(kDoAnchorAt);
  doc._bShowGridData = in.flag(kShowGridDataAt);
  for (std::size_t i = 0; i < 10; ++i) {
    // The image stores no alpha, so colours come back opaque.
    doc.m_bgColor[i] = {component(in.f32(kGroupRedAt + 4 * i)),
                        component(in.f32(kGroupRedAt + kColourPlane + 4 * i)),
                        component(in.f32(kGroupRedAt + 2 * kColourPlane + 4 * i)), 1.0};
    doc.m_ColorTracing[i] = {component(in.f32(kTracingRedAt + 4 * i)),
                             component(in.f32(kTracingRedAt + kColourPlane + 4 * i)),
                             component(in.f32(kTracingRedAt + 2 * kColourPlane + 4 * i)), 1.0};
  }

  const std::int32_t interval = intervalOf(in);
  // Each configured channel gets its own copy of the definitions, so later edits in one do not
  // reach the others.
  for (int c = 0; c < kConfiguredChannels; ++c) {
    Channels& channel = doc.getChannel(c);
    channel.m_nParameterNumber = in.i32(kParameterCountAt);
    // A recording keeps its own length: the configured timing is the table's.
    if (!(c == kModelChannel && channel.m_hData)) {
      channel.m_dLengthMS = in.i32(kLengthAt);
      channel.m_nUpdateIntervalMS = interval;
      // The frame count is derived again from length and interval so that the three agree; a
      // partial frame is dropped, as 1005 ms at 10 ms gives 100.
      channel.m_nColumnNum = in.i32(kLengthAt) / interval;
    }
    for (std::size_t p = 0; p < kParameterCount; ++p) {
      ParameterDefinition& d = channel.m_Parameters[p];
      const std::size_t at = kDefinitionsAt + kDefinitionSize * p;
      d.strName = fieldSafeName(in.text(at, kNameSize));
      // Only the name is cleaned of TAB, CR and LF; the definition text keeps its line breaks.
      d.strDefinition = in.text(at + kNameSize, kTextSize);
      d.nDefaultValue = in.i32(at + kDefaultAt);
      d.nMinValue = in.i32(at + kMinAt);
      d.nMaxValue = in.i32(at + kMaxAt);
      d.bSelected = in.u8(at + kSelectedAt);
      d.mColor = {in.u16(at + kColourAt), in.u16(at + kColourAt + 2), in.u16(at + kColourAt + 4)};
    }
  }
  AnalysisReader analysis{in};
  // The settings are mutable here and const in the build, which is why the list takes their type
  // as a template parameter.
  visitAnalysis(doc.m_analysis, analysis);
}
