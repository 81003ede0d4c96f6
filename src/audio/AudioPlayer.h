#pragma once

#include "audio/AudioOutput.h"
#include "document/MemoryBlock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Streams one signal, unchanged, as mono float samples at its sample rate through a fresh
// output, and stops by itself at the end of the data.
//
// The player keeps its own reference to the samples, so replacing a channel's buffer or closing
// the document while a play runs never frees what the output thread reads. Every operation may
// be called from any thread; the application calls them from the GUI thread.
class AudioPlayer {
public:
  // Numbers the plays; an end of data names the play it belongs to.
  using Generation = std::uint64_t;
  // Runs on the output's thread when a play ran out of data. It must hand the generation to
  // the owner's thread (a queued call) and there call stopClean(generation); calling back into
  // the player directly from here can deadlock with a play that is being stopped.
  using EndOfData = std::function<void(Generation)>;
  using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

  explicit AudioPlayer(OutputFactory makeOutput);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Which outputs the next CreateDefaultAU() makes (tests put a capture output here).
  void setOutputFactory(OutputFactory makeOutput);
  // Releases the previous output, stopping it, and opens a new one. The new output is made
  // before the player's lock is taken, so that opening a device never holds up a stop.
  void CreateDefaultAU();
  void setDelegate(EndOfData endOfData);
  // `size` samples of `data` from sample `start` are played; both are kept within the block.
  void setData(SharedBlock data, double size, double start);
  void setSampleRate(double sampleRate);

  // Plays the data from its start, restarting when a play runs. False, with lastError(), when
  // the output cannot play (no device, a refused format).
  bool startPlay();
  // Interrupts the play, if one runs (a new play command), and returns the ticket of the play
  // the command will start.
  Generation stopPlay();
  // What a play command does once its delay is over, from any thread: a fresh output, the data
  // and the rate, and the start; unless a later command has stopped the player since `ticket`
  // was handed out, in which case nothing is played (and true returned).
  // `size` samples are played from sample `start`.
  bool play(Generation ticket, SharedBlock data, double size, double sampleRate,
            double start = 0.0);
  // The end of the data of play `generation`: stops and releases the output, unless a later
  // play has started since.
  void stopClean(Generation generation);

  bool isPlaying() const;
  // Whether a play of these very samples runs (a document's channel, whoever started it).
  bool isPlaying(const MemoryBlock* samples) const;
  // Samples the output has taken of the current or last play.
  std::size_t playedSamples() const;
  std::string lastError() const;

private:
  struct Playback;

  void releaseOutput();
  bool startLocked();
  bool superseded(Generation ticket) const;
  std::unique_ptr<AudioOutput> makeOutput();

  mutable std::mutex m_mutex;
  OutputFactory m_makeOutput;
  std::unique_ptr<AudioOutput> gOutputUnit;
  EndOfData m_delegate;
  SharedBlock pAudioData;
  double _dDataSize = 0.0;
  double _dStart = 0.0;
  double sSampleRate = 22050.0;
  std::shared_ptr<Playback> m_playback;
  bool m_isPlaying = false;
  Generation m_generation = 0;
  std::string m_lastError;
};
