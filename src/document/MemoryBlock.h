#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

// A zero-filled block of bytes that knows its size: the sample buffers, pitch tracks and
// analysis results live in these.
//
// The block never moves and has a single owner, so a raw pointer or span taken from it stays
// valid for as long as the owner keeps the block; there is nothing to lock. A block handed to
// another thread (playback, a background analysis) is shared as
// std::shared_ptr<const MemoryBlock>: replacing the owner's block then drops only the owner's
// reference, and the other thread keeps reading the old block until it lets go.
class MemoryBlock {
public:
  // Throws VeltranoError(kMemoryError, reasonOnFailure) when the memory cannot be had.
  explicit MemoryBlock(std::size_t bytes,
                       const std::string& reasonOnFailure = "Unable to allocate memory");

  std::size_t size() const { return m_size; }

  // The block seen as elements of T; a trailing part smaller than one element is left out.
  template <class T> std::span<T> as() {
    return {reinterpret_cast<T*>(m_bytes.get()), m_size / sizeof(T)};
  }
  template <class T> std::span<const T> as() const {
    return {reinterpret_cast<const T*>(m_bytes.get()), m_size / sizeof(T)};
  }

private:
  struct Release {
    void operator()(std::byte* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::byte[], Release> m_bytes;
  std::size_t m_size;
};

using SharedBlock = std::shared_ptr<const MemoryBlock>;
