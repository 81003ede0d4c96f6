#include "DocumentOpen.h"

#include "DocumentLimits.h"
#include "WaveFile.h"
#include "VeltranoError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void unreadable(int code) {
  throw VeltranoError(std::string(kUnreadableFileError), std::strerror(code));
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }

private:
  int m_fd;
};

std::string readWholeFile(const std::filesystem::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) unreadable(errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) unreadable(errno);
  if (S_ISDIR(status.st_mode)) unreadable(EISDIR);
  std::string bytes;
  try {
    char buffer[1 << 16];
    while (true) {
      const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) unreadable(errno);
      if (n == 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    unreadable(ENOMEM);
  }
}

std::unique_ptr<MyDocument> configuredDocument(const DocumentConfiguration& configuration) {
  if (!configuration.file) return std::make_unique<MyDocument>();
  return std::make_unique<MyDocument>(*configuration.file, configuration.missing);
}

// Every failure of the build is the one alert, with the failure's reason as its message.
void buildTable(MyDocument& doc) {
  try {
    doc.buildFrameTable();
  } catch (const VeltranoError& e) {
    throw VeltranoError(std::string(kTableBuildError), e.reason);
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kTableBuildError), "Unable to allocate memory");
  }
}

// The WAV branch of the open: the recording becomes the model, and the table gets frames of
// the model's length at the configured defaults. False when the bytes are no WAV file.
bool openWaveModel(MyDocument& doc, std::span<const std::byte> data) {
  if (doc.Read_WAVE_FileType(data) != 0) return false;
  Channels& current = doc.m_Channel[kCurrentChannel];
  Channels& model = doc.m_Channel[kModelChannel];
  const std::int32_t interval = model.updateIntervalMS();
  const double frames = model.m_dLengthMS / interval;
  if (!(frames <= static_cast<double>(kMaxFrames)))
    throw VeltranoError("Error in reading the file",
                        "The recording is too long for a parameter table of " +
                            std::to_string(interval) + " ms frames: open a shorter recording.");
  current.m_dLengthMS = model.m_dLengthMS;
  current.m_nUpdateIntervalMS = interval;
  current.m_nColumnNum = static_cast<std::int32_t>(frames);
  doc.SetUpDataGridMemory();
  return true;
}

} // namespace

std::unique_ptr<MyDocument> newDocument(const DocumentConfiguration& configuration) {
  std::unique_ptr<MyDocument> doc = configuredDocument(configuration);
  buildTable(*doc);
  return doc;
}

std::unique_ptr<MyDocument> openDocumentFile(const std::filesystem::path& path,
                                             const DocumentConfiguration& configuration) {
  const std::string bytes = readWholeFile(path);
  std::unique_ptr<MyDocument> doc = configuredDocument(configuration);
  doc->fileURL = path;
  std::string reason;
  if (!doc->readFromData(bytes, "stk", &reason))
    throw VeltranoError(std::string(kUnknownFileError), reason);
  buildTable(*doc);
  return doc;
}

std::uint8_t MyDocument::readFromData(const std::string& data, const std::string& typeName,
                                      std::string* error) {
  installFrameTable({});
  m_strOpenWarning.clear();
  try {
    if (!openWaveModel(*this, std::as_bytes(std::span(data.data(), data.size()))) &&
        Read_STK_FileType(data, error) != 0)
      return 0;
  } catch (const VeltranoError& e) {
    if (error) *error = e.reason;
    return 0;
  }
  m_bReadFile = 1;
  _fileTypeName = typeName;
  _fileData = data;
  return 1;
}

void loadModelRecording(MyDocument& document, const std::filesystem::path& path) {
  const std::string bytes = readWholeFile(path);
  Channels model = document.m_Channel[kModelChannel];
  document.m_strOpenWarning.clear();
  if (!readWaveModel(model, std::as_bytes(std::span(bytes.data(), bytes.size())),
                     &document.m_strOpenWarning))
    throw VeltranoError(std::string(kUnknownFileError), "The file is not a WAV recording.");
  document.m_Channel[kModelChannel] = std::move(model);
}
