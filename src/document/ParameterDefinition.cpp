/*
 * Holds the built-in synthesis parameters as a constant table and answers questions about a
 * parameter by its index. The table is expanded once into a ParameterSet, which all callers of
 * builtInParameters share. The colour group is read straight from the table, while the unit and
 * the high-rate property come from switches over the named indices. Table order and those index
 * constants must therefore agree, and a new parameter has to be considered in each place.
 */
#include "ParameterDefinition.h"

namespace {

// One table row. The rows are filled by position, so reordering these fields means reordering
// every row. Surplus rows do not compile, but too few would leave the last ones zeroed, with null
// texts.
struct BuiltIn {
  const char* name;
  const char* definition;
  // Serves as both the default and the starting value.
  std::int32_t value;
  // The limits come from these two columns; the range written in the definition text is display
  // text and is never parsed.
  std::int32_t minimum;
  std::int32_t maximum;
  // Becomes bSelected in the parameter set.
  std::uint8_t shown;
  int group; // 0: no group colour
};

// Definition texts are the user-visible tool tips, kept exactly, blanks and spelling included.
constexpr std::array<BuiltIn, kParameterCount> kBuiltIn{{
    {"f0", " f0 = Fundamental frequency (pitch) in 0.1 hertz ", 1000, 500, 5000, 1, 0},
    {"av", " av = Amplitude of voicing in dB (0 - 87) ", 60, 0, 87, 1, 1},
    {"ah", " ah = Amplitude fo aspiration in dB (0 - 87) ", 0, 0, 87, 1, 1},
    {"af", " af = Amplitude of frication in dB (0 - 87)", 0, 0, 87, 1, 1},
    {"tl", " tl = Spectral tilt for voicing in dB (0 - 24)", 0, 0, 24, 1, 1},
    {"f8", " f8 = Eighth formant frequency in Hz (4000 - 7500) ", 7500, 4000, 7500, 0, 2},
    {"f7", " f7 = Seventh formant frequency in Hz (4000 - 6500) ", 6500, 4000, 6500, 0, 2},
    {"f6", " f6 = Sixth  formant frequency in Hz (1200 - 4999) ", 4990, 1200, 4999, 0, 2},
    {"f5", " f5 = Fifth  formant frequency in Hz (1200 - 4999) ", 3700, 1200, 4999, 1, 2},
    {"f4", " f4 = Fourth formant frequency in Hz (1200 - 4999) ", 3250, 1200, 4999, 1, 2},
    {"f3", " f3 = Third  formant frequency in Hz (1200 - 4999) ", 2500, 1200, 4999, 1, 2},
    {"f2", " f2 = Second formant frequency in Hz (550 - 3000) ", 1500, 550, 3000, 1, 2},
    {"f1", " f1 = First  formant frequency in Hz (200 - 1300) ", 500, 200, 1300, 1, 2},
    {"b8", " b8 = Eighth formant bandwidth in Hz (40 - 2000) ", 600, 40, 2000, 0, 3},
    {"b7", " b7 = Seventh formant bandwidth in Hz (40 - 2000) ", 500, 40, 2000, 0, 3},
    {"b6", " b6 = Sixth  formant bandwidth in Hz (40 - 2000) ", 500, 40, 2000, 0, 3},
    {"b5", " b5 = Fifth  formant bandwidth in Hz (40 - 1000) ", 200, 40, 1000, 1, 3},
    {"b4", " b4 = Fourth formant bandwidth in Hz (40 - 1000) ", 200, 40, 1000, 1, 3},
    {"b3", " b3 = Third  formant bandwidth in Hz (40 - 1000) ", 150, 40, 1000, 1, 3},
    {"b2", " b2 = Second formant bandwidth in Hz (40 - 1000) ", 90, 40, 1000, 1, 3},
    {"b1", " b1 = First  formant bandwidth in Hz (40 - 1000) ", 60, 40, 1000, 1, 3},
    {"ab", " ab = Amplitude of bypass for all amplitude controls in dB (0 - 87) ", 20, 0, 87, 1, 4},
    {"a8f", " a8f = Eighth formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 0, 5},
    {"a7f", " a7f = Seventh formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 0, 5},
    {"a6f", " a6f = Sixth  formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 0, 5},
    {"a5f", " a5f = Fifth  formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 1, 5},
    {"a4f", " a4f = Fourth formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 1, 5},
    {"a3f", " a3f = Third  formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 1, 5},
    {"a2f", " a2f = Second formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 1, 5},
    {"a1f", " a1f = First  formant parallel branch amplitude in dB (0 - 87) ", 30, 0, 87, 1, 5},
    {"b8f", " b8f = Eighth  formant parallel branch bandwidth in Hz (40 - 2000) ", 1500, 40, 2000,
     0, 6},
    {"b7f", " b7f = Seventh formant parallel branch bandwidth in Hz (40 - 2000) ", 1500, 40, 2000,
     0, 6},
    {"b6f", " b6f = Sixth  formant parallel branch bandwidth in Hz (40 - 2000) ", 1500, 40, 2000, 0,
     6},
    {"b5f", " b5f = Fifth  formant parallel branch bandwidth in Hz (40 - 1000) ", 500, 40, 1000, 1,
     6},
    {"b4f", " b4f = Fourth formant parallel branch bandwidth in Hz (40 - 1000) ", 350, 40, 1000, 1,
     6},
    {"b3f", " b3f = Third  formant parallel branch bandwidth in Hz (40 - 1000) ", 320, 40, 1000, 1,
     6},
    {"b2f", " b2f = Second formant parallel branch bandwidth in Hz (40 - 1000) ", 250, 40, 1000, 1,
     6},
    {"b1f", " b1f = First  formant parallel branch bandwidth in Hz (40 - 1000) ", 180, 40, 1000, 1,
     6},
    {"fnz", " fnz = Nasal zero frequency in Hz (248 - 528) ", 280, 248, 528, 1, 7},
    {"bnz", " bnz = Nasal zero bandwidth in Hz (40 - 1000) ", 90, 40, 1000, 1, 7},
    {"fnp", " fnp = Nasal pole frequency in Hz (248 - 528) ", 280, 248, 528, 1, 7},
    {"bnp", " bnp = Nasal pole bandwidth in Hz (40 - 1000) ", 90, 40, 1000, 1, 7},
    {"oq", " oq =  Number of samples in an open period (10 - 65) ", 20, 10, 65, 0, 8},
    {"anv", " anv = Amplitude of parallel nasal pole in dB (0 - 87) ", 20, 0, 87, 0, 8},
    {"apv", " apv = Amplitue of voicing in parrallel branch in dB (0 - 87) ", 0, 0, 87, 1, 8},
    {"atu", " atu = Amplitude of breathiness in voicing in dB (0 - 70) ", 40, 0, 87, 0, 8},
    {"skew", " skew = Shewness of alternate periods in sample#/2 (0 - 40) ", 0, 0, 40, 0, 8},
    {"gain", " gain = Overall gain in dB (0 - 87) ", 60, 0, 87, 0, 8},
}};

ParameterSet makeBuiltInParameters() {
  ParameterSet set{};
  for (int p = 0; p < kParameterCount; ++p) {
    // The same index addresses the row and the definition, so moving a row changes that
    // parameter's number everywhere.
    const BuiltIn& b = kBuiltIn[p];
    ParameterDefinition& d = set[p];
    d.strName = b.name;
    d.strDefinition = b.definition;
    // Default and current value start equal: av begins with 60 in both, within its limits of 0 to
    // 87.
    d.nDefaultValue = b.value;
    d.nValue = b.value;
    d.nMinValue = b.minimum;
    d.nMaxValue = b.maximum;
    d.bSelected = b.shown;
    d.mColor = {65535, 65535, 65535};
    // Every parameter starts white whatever its group; the group is not copied into the set and is
    // available only through parameterGroupColour.
    d.nsSetColor = RGBAColor::white();
  }
  return set;
}

} // namespace

// The set is created on the first call and shared as a constant. Code that wants to change values
// needs its own copy.
const ParameterSet& builtInParameters() {
  static const ParameterSet set = makeBuiltInParameters();
  return set;
}

// Gives a group number from 1 to 8, not a colour; these match the entries of the document's
// m_bgColor that are in use. Index 0, f0, belongs to no group and gives nothing, while index 1,
// av, gives 1.
std::optional<int> parameterGroupColour(int p) {
  // The bounds tests must stay first, because they keep the table from being read with a bad
  // index.
  if (p < 0 || p >= kParameterCount || kBuiltIn[p].group == 0) return std::nullopt;
  return kBuiltIn[p].group;
}

// The returned views refer to literals and so stay valid for the whole run.
std::string_view parameterUnit(int p) {
  switch (p) {
  case kF0:
    // Values count tenths of a hertz: the built-in f0 of 1000 is 100 Hz, and its limits of 500 and
    // 5000 are 50 and 500 Hz.
    return "0.1 Hz";
  case kAV:
  case kAH:
  case kAF:
  case kTL:
  case kAB:
  case kA8F:
  case kA7F:
  case kA6F:
  case kA5F:
  case kA4F:
  case kA3F:
  case kA2F:
  case kA1F:
  case kANV:
  case kAPV:
  case kATU:
  case kGAIN:
    return "dB";
  case kOQ:
    return "samples";
  case kSKEW:
    // A skew of 40, the table's maximum, is therefore 20 samples.
    return "half samples";
  // Covers the formant and nasal frequencies and bandwidths, but also any index outside the table.
  // A new parameter in another unit needs its own case, or it will be labelled Hz.
  default:
    return "Hz";
  }
}

// True for the sixth to eighth formants: their frequencies, bandwidths, and parallel branch
// amplitudes and bandwidths, twelve parameters in all. Each of them is hidden by default in the
// table, but so are others such as oq and gain, so the shown column cannot replace this list.
bool isHighRateParameter(int p) {
  switch (p) {
  case kF8:
  case kF7:
  case kF6:
  case kB8:
  case kB7:
  case kB6:
  case kA8F:
  case kA7F:
  case kA6F:
  case kB8F:
  case kB7F:
  case kB6F:
    return true;
  // An index outside the table also ends here and gives false.
  default:
    return false;
  }
}
