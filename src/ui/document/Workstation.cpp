/*
 * Builds the audio player from an output factory, PortAudio's by default, and keeps the noise
 * choice in QSettings, where reading and writing must share one owner and key.
 */
#include "Workstation.h"

#include "audio/PortAudioOutput.h"

#include <QSettings>

namespace {

constexpr const char* kOwner = "Veltrano";
constexpr const char* kSameNoiseKey = "sameNoiseInEverySynthesis";

} // namespace

Workstation::Workstation(AudioPlayer::OutputFactory makeOutput) : player(std::move(makeOutput)) {}

Workstation::Workstation() : Workstation(makePortAudioOutput) {}

bool storedSameNoiseInEverySynthesis() {
  return QSettings(kOwner, kOwner).value(kSameNoiseKey, false).toBool();
}

void storeSameNoiseInEverySynthesis(bool same) {
  QSettings(kOwner, kOwner).setValue(kSameNoiseKey, same);
}
