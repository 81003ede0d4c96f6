// Fuzz target: the configuration image's validity test, its application and the table build of
// a new document made from it.
#include "FuzzSupport.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr std::int32_t kBuiltFrames = 4096; // larger tables are valid but slow a fuzzing run

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  MyDocument doc;
  // The load command applies any image of the program's version; creation only valid ones.
  if (!isValidConfigurationImage(image) && !hasProgramVersion(image)) return 0;
  allowingRefusals(size, [&] {
    applyConfigurationImage(doc, image);
    buildConfigurationImage(doc);
    if (doc.getChannel(kCurrentChannel).m_nColumnNum <= kBuiltFrames) doc.buildFrameTable();
  });
  return 0;
}
