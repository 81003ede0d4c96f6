#include "GridDataOption.h"

#include "document/AtomicFile.h"
#include "document/ConfigurationImage.h"

#include <fstream>
#include <span>
#include <string>

namespace {

// A file this much larger than the layout is none the program wrote; it is left alone rather
// than read into memory whole.
constexpr std::uintmax_t kLargestConfigurationFile = 64 * kConfigurationImageSize;

} // namespace

bool storeShowGridData(const std::filesystem::path& path, std::uint8_t show) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // One byte more than the largest file that is rewritten tells a larger one.
  std::string bytes(static_cast<std::size_t>(kLargestConfigurationFile) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return false;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kLargestConfigurationFile) return false;
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
  if (!hasProgramVersion(image)) return false;
  // The i32 is little-endian; the option is its low byte.
  bytes[kShowGridDataAt] = static_cast<char>(show);
  bytes[kShowGridDataAt + 1] = bytes[kShowGridDataAt + 2] = bytes[kShowGridDataAt + 3] = '\0';
  return writeFileAtomically(path, bytes, nullptr);
}
