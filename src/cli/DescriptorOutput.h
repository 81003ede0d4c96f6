#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

// An output stream over a file descriptor that keeps why a write failed (a full disk, a closed
// pipe), so that a command can report that its results were lost, and why, instead of exiting as
// if they had arrived.
class DescriptorBuffer : public std::streambuf {
public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The system's reason of the first failed write; empty while every write succeeded.
  std::string failure() const;

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  bool drain();

  int m_fd;
  int m_error = 0;
  std::array<char, 1 << 16> m_buffer{};
};

// Why writing to `out` failed, as far as its buffer knows: the system's reason for a
// DescriptorBuffer, empty otherwise.
std::string writeFailureOf(const std::ostream& out);
