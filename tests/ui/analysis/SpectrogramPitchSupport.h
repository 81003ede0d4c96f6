#pragma once

#include <filesystem>
#include <memory>
#include <vector>

class DocumentSession;
class SpectrogramPitchController;

// The recording the window tests look at: "front center" spoken, 11025 Hz mono.
std::filesystem::path recordedVoice();

// Writes a 16-bit mono WAV file of the samples.
void writeRecording(const std::filesystem::path& path, const std::vector<float>& samples,
                    int sampleRate);

// The session of the document the workstation makes when it opens `path` (built-in settings).
std::shared_ptr<DocumentSession> sessionOpening(const std::filesystem::path& path);

// Opens the window on `channel` of the session's document and waits until it is shown and both
// its pitch track and its spectrogram have arrived; null (with a test failure) otherwise.
SpectrogramPitchController* openWindowAndWait(DocumentSession& session, int channel);

// Whether every computation of the window has delivered its result.
bool hasAllResults(const SpectrogramPitchController& window);

// Closes every window and deletes those that delete themselves on closing.
void closeAllWindowsNow();
