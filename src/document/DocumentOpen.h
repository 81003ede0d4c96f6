#pragma once

#include "MyDocument.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// How the application brings a document to life: new, or opened from a file. The workstation and
// the command line both make their documents here.

// Where a new document's settings come from: the application's configuration file, or none for
// the built-in settings; and whether a missing file is written (only when the caller says so).
struct DocumentConfiguration {
  std::optional<std::filesystem::path> file;
  MissingConfiguration missing = MissingConfiguration::LeaveAlone;
};

// The names of openDocumentFile's errors. A file that cannot be read (missing, a folder, a pipe
// or device, larger than a recording or parameter file may be), or that is neither a WAV file
// nor a parameter text, gets the platform's could-not-open report; a frame table that cannot be
// built gets the alert of that name. Running out of memory is kMemoryError.
inline constexpr std::string_view kUnreadableFileError = "The file cannot be read";
inline constexpr std::string_view kUnknownFileError = "The file cannot be opened";
inline constexpr std::string_view kTableBuildError = "Error in reading the file";

// A new document with `configuration` applied and its frame table built; a configuration file
// that could not be written leaves its reason in m_strConfigurationWarning. Throws VeltranoError
// named kTableBuildError when the table cannot be built, kMemoryError when it does not fit.
std::unique_ptr<MyDocument> newDocument(const DocumentConfiguration& configuration);

// Whether an opened document is to have its frame table. A use of a recording that reads nothing
// but its model and the settings (an analysis of the model) leaves the table empty; a parameter
// file's table is built all the same, so that a file whose table cannot be built is refused as
// ever.
enum class TableUse { Needed, ModelOnly };

// The document `path` holds, as the application opens a file: a new document with
// `configuration` applied reads the bytes (as a WAV model first, then as a parameter text) and
// builds its frame table. A model moves fileURL to NAME.stk beside the recording, so that a save
// never overwrites it; what the file lacked or held out of range (missing samples or frames,
// values beyond 16 bits) is in m_strOpenWarning. Throws VeltranoError with one of the names
// above and a reason that says what is wrong (without the path: callers name the file in their
// reports).
std::unique_ptr<MyDocument> openDocumentFile(const std::filesystem::path& path,
                                             const DocumentConfiguration& configuration,
                                             TableUse use = TableUse::Needed);

// Loads the WAV recording at `path` as the document's model (channel 2), leaving its table and
// settings alone; a recording that could not be converted leaves its alert in m_strOpenWarning.
// Throws VeltranoError named kUnreadableFileError, or kUnknownFileError when the file is no WAV
// recording; the document keeps its model then.
void loadModelRecording(MyDocument& document, const std::filesystem::path& path);

// Lays channel 0 out for the model's length at the configured interval, as opening a recording
// does (the table is built afterwards). Throws VeltranoError("Error in reading the file", ...)
// for a recording too long for a table.
void layOutForModel(MyDocument& document);

// Makes `samples` (full scale +-1) at `rate` Hz the model's signal, as a WAV file of float
// samples read into it would. Throws VeltranoError(kUnknownFileError, ...) for a rate that is not
// above 0 Hz.
void setModelSamples(Channels& model, std::span<const float> samples, double rate);

// A new document with `configuration` applied whose model is `samples` (full scale +-1) at
// `rate` Hz, laid out as opening a WAV file of those samples lays it out; its frame table is
// built unless `use` says that only the model is wanted. Throws VeltranoError as setModelSamples
// and openDocumentFile do.
std::unique_ptr<MyDocument> documentForRecording(std::span<const float> samples, double rate,
                                                 const DocumentConfiguration& configuration,
                                                 TableUse use = TableUse::Needed);
