// Fuzz target: the KlattGrid reader, the writer on what it read, and the import of the grid into a
// table.
#include "FuzzSupport.h"
#include "document/KlattGridFile.h"
#include "table/KlattGridExchange.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr double kImportedSeconds = 60.0; // longer grids are valid but slow a fuzzing run

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  allowingRefusals(size, [&] {
    const KlattGrid grid =
        parseKlattGrid(std::string_view(reinterpret_cast<const char*>(data), size));
    // What the writer makes of a grid reads back as the same text.
    const std::string written = klattGridText(grid);
    check(klattGridText(parseKlattGrid(written)) == written);
    if (grid.end - grid.start <= kImportedSeconds) {
      MyDocument document;
      document.buildFrameTable();
      applyKlattGrid(document, grid);
    }
  });
  return 0;
}
