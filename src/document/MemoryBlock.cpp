#include "MemoryBlock.h"

#include "VeltranoError.h"

#include <cstdlib>

MemoryBlock::MemoryBlock(std::size_t bytes, const std::string& reasonOnFailure) : m_size(bytes) {
  // calloc takes a large block's pages zeroed from the system, instead of clearing them again.
  m_bytes.reset(static_cast<std::byte*>(std::calloc(bytes == 0 ? 1 : bytes, 1)));
  if (!m_bytes) throw memoryError(reasonOnFailure);
}
