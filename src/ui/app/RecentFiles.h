#pragma once

#include <QStringList>
#include <filesystem>

// The files opened or saved last, newest first, kept with the application's settings
// (QSettings, apart from the configuration image). At most ten; a file named again moves to the
// top.
class RecentFiles {
public:
  static constexpr int kMostFiles = 10;

  QStringList files() const;
  void add(const std::filesystem::path& file);
  void remove(const std::filesystem::path& file);
  void clear();

private:
  void store(const QStringList& files);
};
