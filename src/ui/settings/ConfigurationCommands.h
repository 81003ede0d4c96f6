#pragma once

#include <filesystem>

class DocumentSession;
class QFileDialog;
class QWidget;

// The main table's configuration commands. Their panels open window-modally over `window` in the
// home folder and return at once; confirming one runs the matching function below.

// _fileSaveConfiguration: a save panel proposing "config.cfg".
QFileDialog* fileSaveConfiguration(QWidget* window, DocumentSession& session);
// _fileLoadConfiguration: an open panel for one file of any type.
QFileDialog* fileLoadConfiguration(QWidget* window, DocumentSession& session);

// The name a chosen location is saved under: with the extension "cfg" added when it has
// another or none.
std::filesystem::path configurationFileName(std::filesystem::path chosen);

// Writes the document's settings image to `path` in one atomic step; a failure is shown in an
// alert that names the file. True when it was written.
bool saveConfigurationTo(DocumentSession& session, const std::filesystem::path& path);

// Loads the configuration at `path` into the document: its settings, then the display settings
// and the time grid applied to the table, then the application's configuration written from
// the document. A file that cannot be read, is shorter than a configuration or of another
// version changes nothing; the status bar says so. True when it was loaded.
bool loadConfigurationFrom(DocumentSession& session, const std::filesystem::path& path);
