#include "MemoryBlock.h"

#include "VeltranoError.h"

#include <new>

MemoryBlock::MemoryBlock(std::size_t bytes, const std::string& reasonOnFailure) : m_size(bytes) {
  try {
    m_bytes = std::make_unique<std::byte[]>(bytes); // value-initialised: all zero
  } catch (const std::bad_alloc&) {
    throw VeltranoError("Memory Error", reasonOnFailure);
  }
}
