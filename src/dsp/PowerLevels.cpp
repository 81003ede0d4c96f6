/*
 * Turns complex bins into dB levels, four at a time where AVX2 is present. The vector path returns
 * how many it finished and the scalar loop carries on from there, so leftover bins, processors
 * without AVX2 and other platforms share that one loop.
 */
#include "PowerLevels.h"

#include "DspMath.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#include <immintrin.h>

// glibc's vector math library: log10 of four doubles (the AVX2 calling convention; processors
// without AVX2 take the scalar levels).
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_log10(__m256d);

namespace {

// Call only after the AVX2 check. A count of 513 returns 512, leaving one bin.
__attribute__((target("avx2"))) int fourAtATime(const double* re, const double* im, double* levels,
                                                int count) {
  const __m256d ten = _mm256_set1_pd(10.0);
  const __m256d zero = _mm256_setzero_pd();
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d r = _mm256_loadu_pd(re + k);
    const __m256d i = _mm256_loadu_pd(im + k);
    const __m256d power = _mm256_add_pd(_mm256_mul_pd(r, r), _mm256_mul_pd(i, i));
    const __m256d level = _mm256_mul_pd(ten, _ZGVdN4v_log10(power));
    // The logarithm of zero power is minus infinity; the mask clears those lanes to 0, as levelOf
    // does.
    _mm256_storeu_pd(levels + k, _mm256_andnot_pd(_mm256_cmp_pd(power, zero, _CMP_EQ_OQ), level));
  }
  return k;
}

int vectorLevels(const double* re, const double* im, double* levels, int count) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? fourAtATime(re, im, levels, count) : 0;
}

} // namespace
#else
namespace {

int vectorLevels(const double*, const double*, double*, int) {
  return 0;
}

} // namespace
#endif

void powerLevels(const double* re, const double* im, double* levels, int count) {
  for (int k = vectorLevels(re, im, levels, count); k < count; ++k)
    levels[k] = levelOf(re[k] * re[k] + im[k] * im[k]);
}
