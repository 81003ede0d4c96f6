/*
 * Creates real files, a directory and a link in temporary directories to hold two rules: the name
 * proposed for a synthesis is one not yet taken, and a target is recognised as an open file by the
 * file it leads to.
 */
#include "document/SynthesisAudioFile.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

TEST(SynthesisAudioFile, ProposesNameSynthBesideTheDocumentAndTheNextFreeNumberWhenTaken) {
  const TempDir dir;
  const fs::path document = dir / "prompt.stk";
  EXPECT_EQ(proposedSynthesisAudioPath(document), dir / "prompt-synth.wav");
  std::ofstream(dir / "prompt.wav") << "recording";
  EXPECT_EQ(proposedSynthesisAudioPath(document), dir / "prompt-synth.wav")
      << "never the recording";
  std::ofstream(dir / "prompt-synth.wav") << "x";
  EXPECT_EQ(proposedSynthesisAudioPath(document), dir / "prompt-synth-2.wav");
  std::ofstream(dir / "prompt-synth-2.wav") << "x";
  // A directory takes up a name as a file does: 2 and 3 are gone, so 4 is next.
  fs::create_directory(dir / "prompt-synth-3.wav");
  EXPECT_EQ(proposedSynthesisAudioPath(document), dir / "prompt-synth-4.wav");
}

TEST(SynthesisAudioFile, FindsTheOpenFileThatATargetIsUnderAnyName) {
  const TempDir dir;
  std::ofstream(dir / "take.wav") << "recording";
  std::ofstream(dir / "take.stk") << "table";
  fs::create_directory(dir / "sub");
  fs::create_symlink(dir / "take.wav", dir / "link.wav");
  // The empty path matches neither an existing target nor new.wav, which does not exist.
  const std::vector<fs::path> open = {fs::path(), dir / "take.stk", dir / "take.wav"};
  EXPECT_EQ(sameFileAmong(dir / "take.wav", open), dir / "take.wav");
  EXPECT_EQ(sameFileAmong(dir / "sub" / ".." / "take.stk", open), dir / "take.stk");
  // The answer is the path as the list spells it, not the link.
  EXPECT_EQ(sameFileAmong(dir / "link.wav", open), dir / "take.wav");
  EXPECT_EQ(sameFileAmong(dir / "new.wav", open), std::nullopt);
  EXPECT_EQ(sameFileAmong(dir / "take.wav", {}), std::nullopt);
}
