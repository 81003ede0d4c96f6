#pragma once

#include <vector>

// Seconds of a voice-like signal at `rate`: a pulse train gliding between 100 and 160 Hz through
// three resonances (600, 1300 and 2500 Hz), with breath noise and a pause in every second.
// The same arguments always give the same samples.
std::vector<float> voiceLikeSignal(double seconds, double rate);
