#pragma once

// levels[k] = levelOf(re[k]^2 + im[k]^2) for k < count, in dB (0 for zero power), four at a time
// through the C library's vector log10 where the processor has AVX2: each level is then within a
// few units in the last place of the scalar one's. Double precision throughout: single-precision
// logarithms move cepstral peaks.
void powerLevels(const double* re, const double* im, double* levels, int count);
