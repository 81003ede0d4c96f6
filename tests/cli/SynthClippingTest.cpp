/*
 * Makes a synthesis that is too loud for 16 bits and checks the warning about it. saveLoudTable
 * writes a parameter file, the synth command turns it into a WAV file, and fullScaleSamples counts
 * the clipped samples in that file. The count must equal the one in the warning. A default
 * document serves as the opposite case and must give no warning.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A parameter file of 200 ms whose frames from 100 ms on are far too loud for 16 bits.
std::filesystem::path saveLoudTable(const TempDir& dir) {
  MyDocument doc;
  doc.buildFrameTable();
  // A reference, so the values set below end up in the document that is saved. The first half
  // stays at gain 50, so clipping affects part of the signal.
  FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame) {
    table.setValue({frame, kGAIN}, table.time(frame) >= 100 ? 85 : 50);
    table.setValue({frame, kAV}, 70);
  }
  const std::filesystem::path path = dir / "loud.stk";
  std::string error;
  EXPECT_EQ(doc.saveToURL(path, &error), 1) << error;
  return path;
}

// The samples of a 16-bit WAV file the command wrote that sit at full scale.
std::size_t fullScaleSamples(const std::string& wave) {
  std::size_t n = 0;
  // Skips the 48 header bytes and reads pairs, low byte first: FF 7F is 32767 and 00 80 is -32768.
  // A single byte left at the end is ignored.
  for (std::size_t i = 48; i + 1 < wave.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(wave[i]) |
                                             static_cast<std::uint8_t>(wave[i + 1]) << 8);
    n += v == 32767 || v == -32768;
  }
  return n;
}

TEST(SynthClipping, ASynthesisThatClipsWarnsOnStandardErrorWithTheCount) {
  TempDir dir;
  const std::string table = saveLoudTable(dir).string();
  const std::string out = (dir / "loud.wav").string();

  const CliRun run = runProgram({"synth", table, out, "--no-config"});

  EXPECT_EQ(run.code, 0) << "the signal is written all the same";
  EXPECT_EQ(run.out, "samples=2205\nsample_rate=11025\n");
  const std::size_t clipped = fullScaleSamples(fileBytes(out));
  // Makes sure the table really clips; with a count of 0 the comparison below would be about a
  // warning that has no cause.
  EXPECT_GT(clipped, 100u);
  EXPECT_EQ(run.err, "veltrano-cli synth: " + out + ": warning: the synthesis clipped " +
                         std::to_string(clipped) +
                         " of 2205 samples at full scale: lower the gain or the source "
                         "amplitudes\n");
}

TEST(SynthClipping, ACleanSynthesisSaysNothing) {
  TempDir dir;
  const CliRun run = cli({"synth", "--new", (dir / "clean.wav").string(), "--no-config"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
}

} // namespace
