#include "PngImage.h"

#include "CliSupport.h"
#include "DocumentSupport.h"
#include "plot/PngEncoding.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

void writePng(const std::string& path, const ImageCanvas& image) {
  std::string bytes;
  try {
    bytes = pngBytes(image);
  } catch (const std::runtime_error& e) {
    throw InputError(e.what());
  }
  writeOutput(path, bytes);
}

void requirePngOutput(const std::string& input, const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".png" && !isStandardOutput(output))
    throw UsageError("the picture is written as a PNG image: its name must end in .png, not '" +
                     output + "'");
  refuseOutputOverInput(input, output);
}
