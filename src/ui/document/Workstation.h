#pragma once

#include "audio/AudioPlayer.h"
#include "synthesis/KlattCarryState.h"

// What the application owns once and hands to the session of every document it opens: the one
// audio player (one sound at a time, whichever document plays it) and the one synthesis carry
// state. A test makes its own, with an output of its choice.
struct Workstation {
  explicit Workstation(AudioPlayer::OutputFactory makeOutput);
  // With the sound card's output.
  Workstation();

  AudioPlayer player;
  SynthesisCarry carry;
};

// "Same noise in every synthesis" (Options > File...), kept in the application's own settings
// beside the recent files, not in the configuration image; off when never set.
bool storedSameNoiseInEverySynthesis();
void storeSameNoiseInEverySynthesis(bool same);
