/*
 * Collects output in a 64 KiB buffer that drain() hands to write() when it fills, on a flush and
 * at destruction. The first error stays in m_error and makes every later drain() fail, so flush
 * before asking writeFailureOf(): buffered bytes have not been tried yet.
 */
#include "DescriptorOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

DescriptorBuffer::DescriptorBuffer(int fd) : m_fd(fd) {
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

DescriptorBuffer::~DescriptorBuffer() {
  drain();
}

std::string DescriptorBuffer::failure() const {
  return m_error == 0 ? std::string() : std::strerror(m_error);
}

bool DescriptorBuffer::drain() {
  const char* next = pbase();
  while (next < pptr() && m_error == 0) {
    // A write may be partial: if 4096 of 65536 bytes are taken, the loop goes on with the
    // remaining 61440.
    const ssize_t n = ::write(m_fd, next, static_cast<std::size_t>(pptr() - next));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      m_error = errno;
    else
      next += n;
  }
  // What could not be written is dropped: a failed stream stays failed.
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  return m_error == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorBuffer::sync() {
  return drain() ? 0 : -1;
}

std::string writeFailureOf(const std::ostream& out) {
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
  return buffer ? buffer->failure() : std::string();
}
