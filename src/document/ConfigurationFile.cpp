/*
 * Locates, reads, removes and saves the settings file, and starts a document from it. The
 * constructor begins with the defaults and lays an accepted image over them; an unusable file
 * leaves the defaults and a recorded reason. An empty path stands for no file: nothing is read,
 * and saveConfig refuses.
 */
#include "ConfigurationFile.h"

#include "AtomicFile.h"
#include "ConfigurationImage.h"
#include "InputFile.h"
#include "MyDocument.h"
#include "NamedSettings.h"
#include "VeltranoError.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path configurationPathFor(const char* xdgConfigHome, const char* home) {
  fs::path base;
  // A relative XDG_CONFIG_HOME counts as unset, so that variable cannot tie the settings to the
  // current folder.
  if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
    base = xdgConfigHome;
  else if (home && *home)
    base = fs::path(home) / ".config";
  else
    return {};
  return base / "Veltrano" / "VeltranoConf.cfg";
}

fs::path applicationConfigurationPath() {
  return configurationPathFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::vector<std::uint8_t>> readConfigurationFile(const fs::path& path,
                                                               std::string* reason) {
  try {
    const InputFile file(path, "configuration");
    const std::string head = file.head(kConfigurationImageSize);
    return std::vector<std::uint8_t>(head.begin(), head.end());
  } catch (const VeltranoError& e) {
    if (reason) *reason = e.reason;
    return std::nullopt;
  }
}

bool deleteConfigurationFile(const fs::path& path, std::string* error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec && error) *error = "cannot remove " + path.string() + ": " + ec.message();
  // remove() sets no error for a file that is not there, so deleting a missing file succeeds.
  return !ec;
}

MyDocument::MyDocument(const fs::path& configurationPath, MissingConfiguration missing)
    : MyDocument() {
  configurationFile = configurationPath;
  if (configurationFile.empty()) return;
  std::error_code ec;
  const fs::file_status status = fs::status(configurationFile, ec);
  // Only a file reported as absent counts as missing; any other status failure goes on to the
  // read, whose reason is kept.
  if (status.type() == fs::file_type::not_found) {
    if (missing == MissingConfiguration::Create)
      saveConfig(&m_strConfigurationWarning);
    else
      m_strConfigurationIgnored = "there is no such file";
    return;
  }
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> image =
      readConfigurationFile(configurationFile, &reason);
  if (image) reason = configurationImageProblem(*image);
  if (reason.empty()) {
    applyConfigurationImage(*this, *image);
    m_configurationValuesUnused = replaceUnusableSettings(m_analysis, MyDocument().m_analysis);
  } else
    m_strConfigurationIgnored = reason;
}

std::uint8_t MyDocument::saveConfig(std::string* reason) const {
  if (configurationFile.empty()) {
    if (reason) *reason = "the document has no configuration file";
    return 0;
  }
  // The image is complete before the file is touched. writeFileAtomically fills reason when the
  // write fails, and its true becomes 1.
  const std::vector<std::uint8_t> image = buildConfigurationImage(*this);
  // The application's folder is made with its first settings.
  return writeFileAtomically(configurationFile,
                             {reinterpret_cast<const char*>(image.data()), image.size()}, reason,
                             MissingFolder::Create);
}
