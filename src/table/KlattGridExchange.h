#pragma once

#include "document/KlattGridFile.h"
#include "document/MyDocument.h"

// The exchange of a frame table with Praat's KlattGrid. Each table parameter that has a KlattGrid
// counterpart becomes a tier of one point per frame, at the middle of the time the frame sounds
// ((k - 0.5) x interval for frame k), in the tier's unit. An amplitude of 0 dB, which the
// synthesizer takes for silence, is -120 dB in the grid (Praat's 0 dB is a gain of 1); the
// aspiration, frication, parallel-formant and bypass amplitudes are offset so that every source
// keeps its level relative to the voicing in Praat (see the .cpp for the measured offsets).
//   f0 (0.1 Hz) -> pitch (Hz), none for a frame of f0 0, whose voicing is silent; av, ah, af, tl,
//   atu -> voicing, aspiration, frication amplitude, spectral tilt, breathiness (dB); oq (samples)
//   -> open phase (oq x f0 / synthesis rate); F1 ... Fn, B1 ... Bn -> oral formants (n = the
//   formants the synthesis runs: 5, or 8 at 22050 Hz); fnp, bnp -> nasal formant 1; fnz, bnz ->
//   nasal antiformant 1; A1F ... AnF -> the oral formants' parallel amplitudes (A1F ... A6F: the
//   parallel branch has six); anv -> the nasal formant's amplitude; frication formants 2 ... 6 at
//   F2 ... F6 with B2F ... B6F and A2F ... A6F (the parallel formants that frication excites;
//   formant 1, which it does not, has no amplitude points); ab -> the frication bypass.
// Nothing in a KlattGrid holds apv (voicing through the parallel branch), skew, gain (Praat scales
// its output), the cascade/parallel choice or the synthesis rate (both are To Sound's arguments);
// they stay the table's own.
KlattGrid klattGridOf(MyDocument& document);

// Lays the table out anew for the grid's duration on the document's interval, then gives each
// frame the value of every tier that has points at the frame's middle (Praat's interpolation
// between points), converted as above and kept within its parameter's range, without anchors;
// parameters without points keep what the laid-out table holds (a new table's defaults). Throws
// VeltranoError(kFileSettingsError, ...) for a duration the table cannot take, with the document as
// it was.
void applyKlattGrid(MyDocument& document, const KlattGrid& grid);
