#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The application's configuration file: VeltranoConf.cfg in the Veltrano folder of the user's
// configuration home.

// `$XDG_CONFIG_HOME/Veltrano/VeltranoConf.cfg` when that variable holds an absolute path, else
// `$HOME/.config/Veltrano/VeltranoConf.cfg`; empty when neither is known.
std::filesystem::path configurationPathFor(const char* xdgConfigHome, const char* home);

// The same for this process's environment.
std::filesystem::path applicationConfigurationPath();

// The first kConfigurationImageSize bytes of the file (fewer when it is shorter), or nothing,
// with the reason, when it cannot be read or is not a regular file (a pipe is never waited on).
std::optional<std::vector<std::uint8_t>> readConfigurationFile(const std::filesystem::path& path,
                                                               std::string* reason = nullptr);

// Revert to the default configuration: the file is removed (nothing happens when it is
// missing). False, with the reason, when it exists and cannot be removed.
bool deleteConfigurationFile(const std::filesystem::path& path, std::string* error);
