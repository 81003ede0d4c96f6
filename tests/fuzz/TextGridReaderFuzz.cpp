// Fuzz target: the TextGrid reader. A refusal is an expected outcome; what it reads must keep
// the order it promises.
#include "FuzzSupport.h"
#include "document/TextGrid.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  allowingRefusals(size, [&] {
    const Annotations grid =
        parseTextGrid(std::string_view(reinterpret_cast<const char*>(data), size));
    check(grid.startS <= grid.endS);
    for (const AnnotationTier& tier : grid.tiers) {
      check(tier.startS >= grid.startS && tier.endS <= grid.endS);
      double last = tier.startS;
      for (const AnnotationInterval& span : tier.spans) {
        check(span.startS >= last && span.startS <= span.endS);
        last = span.endS;
      }
      for (const AnnotationPoint& point : tier.points) {
        check(point.timeS >= last);
        last = point.timeS;
      }
    }
  });
  return 0;
}
