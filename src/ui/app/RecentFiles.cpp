/*
 * Reads the stored list afresh for each change and writes it back, so a RecentFiles object holds
 * no state and can be made wherever it is needed.
 */
#include "RecentFiles.h"

#include <QSettings>

namespace {

// Veltrano/Veltrano.conf in the user's configuration folder, beside the configuration image.
constexpr const char* kOwner = "Veltrano";
constexpr const char* kKey = "recentFiles";

// One spelling per file lets removeAll() find duplicates: "/a/b/../c.stk" becomes "/a/c.stk".
// Links are not resolved, and a path that cannot be made absolute is kept as given.
QString absoluteName(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(file, ec);
  return QString::fromStdString((ec ? file : whole).lexically_normal().string());
}

} // namespace

QStringList RecentFiles::files() const {
  return QSettings(kOwner, kOwner).value(kKey).toStringList();
}

void RecentFiles::add(const std::filesystem::path& file) {
  QStringList list = files();
  const QString name = absoluteName(file);
  list.removeAll(name);
  list.prepend(name);
  store(list.mid(0, kMostFiles));
}

void RecentFiles::remove(const std::filesystem::path& file) {
  QStringList list = files();
  list.removeAll(absoluteName(file));
  store(list);
}

void RecentFiles::clear() {
  store({});
}

void RecentFiles::store(const QStringList& files) {
  QSettings settings(kOwner, kOwner);
  settings.setValue(kKey, files);
  settings.sync();
}
