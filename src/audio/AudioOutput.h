#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

// A sound output that pulls mono float samples through a render callback, buffer by buffer.
class AudioOutput {
public:
  // Runs on the output's thread. Fills every buffer of `buffers` with `frames` samples and
  // returns true, or returns false without writing when there is no more data: the output then
  // plays silence for that buffer, pulls no more and reports the end once.
  using Render = std::function<bool(std::span<float* const> buffers, std::size_t frames)>;
  // Runs once on the output's thread after Render returned false; not after stop().
  using Finished = std::function<void()>;

  virtual ~AudioOutput() = default;

  // Starts pulling at `sampleRate` (stopping a running stream first); false, with lastError(),
  // when the output cannot play.
  virtual bool start(double sampleRate, Render render, Finished finished) = 0;
  // Idempotent; on return no callback is running and none will run.
  virtual void stop() = 0;
  // True from a successful start until the data ran out or stop().
  virtual bool active() const = 0;
  virtual std::string lastError() const = 0;
};

// An output device seen at one fixed rate: the part of a real device the rate fallback needs.
class OutputDevice : public AudioOutput {
public:
  virtual bool acceptsRate(double sampleRate) = 0;
  // The rate the device prefers; 0 when there is no device.
  virtual double defaultRate() = 0;
};
