#include "AtomicFile.h"

#include <fstream>
#include <random>
#include <system_error>

std::string writeFileAtomically(const std::filesystem::path& target,
                                std::span<const std::byte> bytes) {
  std::filesystem::path temporary = target;
  temporary += ".part" + std::to_string(std::random_device{}());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "the folder cannot be written";
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return "the disk did not take the whole file";
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return error.message();
  }
  return {};
}
