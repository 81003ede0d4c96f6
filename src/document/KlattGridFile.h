#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Praat's KlattGrid object as its text file holds it ("ooTextFile"): every control of Praat's Klatt
// synthesizer as a tier of (time, value) points. Times are in seconds from the grid's start; values
// in the tier's own unit (Hz for pitch, formants and bandwidths, dB for amplitudes, tilt and gain,
// a fraction of the period for the open and collision phases).

struct KlattGridPoint {
  double time = 0.0; // s
  double value = 0.0;
};

struct KlattGridTier {
  std::vector<KlattGridPoint> points; // in time order

  // Praat's reading of a tier at `time`: the line between the neighbouring points, the first or
  // last point's value outside them. Only for a tier with points.
  double valueAt(double time) const;
};

// Formants with their bandwidths: tier i is formant i + 1.
struct KlattGridFormants {
  std::vector<KlattGridTier> frequencies; // Hz
  std::vector<KlattGridTier> bandwidths;  // Hz
};

struct KlattGrid {
  double start = 0.0; // xmin, s
  double end = 0.0;   // xmax, s

  // Phonation.
  KlattGridTier pitch;            // Hz
  KlattGridTier flutter;          // 0 ... 1
  KlattGridTier voicingAmplitude; // dB
  KlattGridTier doublePulsing;    // 0 ... 1
  KlattGridTier openPhase;        // 0 ... 1 of the period
  KlattGridTier collisionPhase;   // 0 ... 1
  KlattGridTier power1;           // exponents of the flow function
  KlattGridTier power2;
  KlattGridTier spectralTilt;         // dB down at 3 kHz
  KlattGridTier aspirationAmplitude;  // dB
  KlattGridTier breathinessAmplitude; // dB

  // Vocal tract.
  KlattGridFormants oral;
  KlattGridFormants nasal;
  KlattGridFormants nasalAnti;
  std::vector<KlattGridTier> oralAmplitudes;  // dB, for Praat's parallel model
  std::vector<KlattGridTier> nasalAmplitudes; // dB

  // Coupling.
  KlattGridFormants tracheal;
  KlattGridFormants trachealAnti;
  std::vector<KlattGridTier> trachealAmplitudes; // dB
  KlattGridFormants delta;

  // Frication.
  KlattGridTier fricationAmplitude; // dB
  KlattGridFormants frication;
  std::vector<KlattGridTier> fricationAmplitudes; // dB
  KlattGridTier bypass;                           // dB

  KlattGridTier gain; // dB
};

// The text of `grid` as Praat writes it (the long form): Praat reads it back with Read from file.
std::string klattGridText(const KlattGrid& grid);

// The largest KlattGrid file read: Praat's own example of seven seconds is 4.5 MB.
inline constexpr std::size_t kMaxKlattGridBytes = 256u << 20;

// The name of every refusal of a KlattGrid text.
inline constexpr std::string_view kKlattGridError = "Error in reading the KlattGrid";

// The grid a KlattGrid text file holds, in Praat's long or short text form (as Praat's "Save as
// text file" and "Save as short text file" write it), UTF-8, UTF-16 or Latin-1. A part Praat marks
// <absent> is empty. Throws VeltranoError(kKlattGridError, "line N: ...") naming the line where
// the file stops being one and what was expected there: another object, a value missing or of
// the wrong kind, a number that is not finite, a count the file cannot hold, points out of time
// order, a grid that ends before it starts, anything after the grid.
KlattGrid parseKlattGrid(std::string_view bytes);
