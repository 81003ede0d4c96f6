// Fuzz target: the parameter-file reader of open and revert, the
// frame-table build and the writer on whatever was read.
#include "FuzzSupport.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::int32_t kBuiltFrames = 4096; // larger tables are valid but slow a fuzzing run

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MyDocument doc;
  if (openFuzzedBytes(data, size, doc) &&
      doc.getChannel(kCurrentChannel).m_nColumnNum <= kBuiltFrames) {
    allowingRefusals(size, [&] {
      doc.buildFrameTable();
      const std::string written = doc.Save_STK_FileType50(doc.m_bSaveAll);
      MyDocument reread;
      std::string error;
      check(reread.Read_STK_FileType(written, &error) == 0); // a saved file must read
    });
  }
  return 0;
}
