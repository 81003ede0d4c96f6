// Saving the document's settings to a file of the user's and loading such a file.
#include "ui/settings/ConfigurationCommands.h"

#include "SessionChanges.h"
#include "SettingsFixture.h"
#include "TempDir.h"
#include "document/ConfigurationImage.h"
#include "ui/settings/optionPitch.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QStatusBar>
#include <fstream>
#include <gmock/gmock.h>
#include <iterator>

using ::testing::HasSubstr;

namespace {

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened gives
// an empty string.
std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a test loads it.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The settings of a document 300 ms long in frames of 5 ms, with gain shown.
std::vector<std::uint8_t> configurationOf300MsIn5MsFrames() {
  // The grid fields are set by hand and have to agree: 300 / 5 = 60 columns.
  MyDocument source;
  Channels& channel = source.getChannel(kCurrentChannel);
  channel.m_dLengthMS = 300;
  channel.m_nUpdateIntervalMS = 5;
  channel.m_nColumnNum = 60;
  channel.m_Parameters[kGAIN].bSelected = 1;
  return buildConfigurationImage(source);
}

// Adds a temporary folder and the handling of file panels to the settings window. A failed
// assertion in choose() leaves that helper but not the test that called it.
class Configurations : public SettingsWindow {
protected:
  // Chooses the path in the panel the command opened and confirms it.
  void choose(const char* command, const std::filesystem::path& path) {
    trigger(command);
    QFileDialog* panel = waitForModal<QFileDialog>();
    ASSERT_NE(panel, nullptr) << command;
    panel->selectFile(QString::fromStdString(path.string()));
    // QFileDialog declares accept() protected, so the call goes through the public one of QDialog.
    static_cast<QDialog*>(panel)->accept();
  }

  TempDir dir;
};

} // namespace

TEST_F(Configurations, TheSavePanelProposesConfigCfgInTheHomeFolder) {
  trigger("_fileSaveConfiguration:");
  QFileDialog* panel = waitForModal<QFileDialog>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(panel->directory().absolutePath(), QDir::homePath());
  // This is the object name Qt gives the name field in its own widget dialog; a native panel has
  // no such child.
  EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "config.cfg");
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), "save");
  EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
  panel->reject();
}

TEST_F(Configurations, ASavedFileHasTheLayoutOfTheApplicationsOwn) {
  // The chosen name has no extension, and the file is then found as mine.cfg.
  choose("_fileSaveConfiguration:", dir / "mine");
  const std::string saved = bytesOf(dir / "mine.cfg");
  EXPECT_EQ(saved.size(), kConfigurationImageSize);
  // Compared inside EXPECT_TRUE, so that a failure does not print the binary contents.
  EXPECT_TRUE(saved == configurationBytes());

  // A name with another extension gets the configuration's added.
  EXPECT_EQ(configurationFileName(dir / "mine.txt"), dir / "mine.txt.cfg");
  EXPECT_EQ(configurationFileName(dir / "mine.cfg"), dir / "mine.cfg");
}

TEST_F(Configurations, LoadingOneLaysTheTableOutOnItsGridAndMakesItTheApplicationsSettings) {
  const std::vector<std::uint8_t> image = configurationOf300MsIn5MsFrames();
  writeBytes(dir / "short-frames.cfg", image);

  choose("_fileLoadConfiguration:", dir / "short-frames.cfg");
  ASSERT_TRUE(synthesized());

  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_nColumnNum, 60);
  // The name column and 60 frames; the last header is 60 * 5 = 300.
  EXPECT_EQ(window->table().model()->columnCount(), 61);
  EXPECT_EQ(window->table().model()->headerData(60, Qt::Horizontal).toString(), "300");
  // Gain was marked as selected in the file, so its row now has the height of a shown one.
  EXPECT_EQ(window->table().rowHeight(kGAIN), 14);
  // The application's own file must equal the loaded image byte for byte.
  EXPECT_TRUE(configurationBytes() ==
              std::string(reinterpret_cast<const char*>(image.data()), image.size()));
}

TEST_F(Configurations, AFileTooShortOrOfAnotherVersionChangesNothingAndTheStatusBarSaysSo) {
  std::vector<std::uint8_t> shortImage = configurationOf300MsIn5MsFrames();
  // One byte short of the full image is enough for a refusal.
  shortImage.resize(kConfigurationImageSize - 1);
  std::vector<std::uint8_t> otherVersion = configurationOf300MsIn5MsFrames();
  // The size stays right here, so the refusal has to come from the content.
  otherVersion[3] = '7';
  writeBytes(dir / "short.cfg", shortImage);
  writeBytes(dir / "other.cfg", otherVersion);
  // Both snapshots are taken before the first attempt and compared after the second, so neither
  // file may leave a trace.
  const std::string configuration = configurationBytes();
  const std::string table = parameterTextOf(doc());

  for (const char* name : {"short.cfg", "other.cfg"}) {
    choose("_fileLoadConfiguration:", dir / name);
    EXPECT_THAT(window->statusBar()->currentMessage().toStdString(),
                HasSubstr(std::string("Nothing was loaded from \"") + name))
        << name;
  }
  EXPECT_TRUE(parameterTextOf(doc()) == table);
  EXPECT_TRUE(configurationBytes() == configuration);
  // A load that went through would have made this 60.
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_nColumnNum, 20);
}

TEST_F(Configurations, FailedWritesAreShownInAnAlertThatNamesTheFile) {
  const std::filesystem::path missingFolder = dir / "no-such-folder" / "mine.cfg";
  // The failure is reported twice: false to the caller and an alert to the user.
  EXPECT_FALSE(saveConfigurationTo(session(), missingFolder));
  EXPECT_THAT(dismissAlert(), HasSubstr(missingFolder.string()));

  // The application's own file, under a folder that cannot be made (a file is in its way).
  std::ofstream(dir / "in-the-way").put('x');
  // The document's settings file now lies below a regular file, so the write that OK starts in the
  // pitch sheet must fail, though nothing in the sheet was changed.
  changeDocument(session(), [&](MyDocument& d) {
    d.configurationFile = dir / "in-the-way" / "VeltranoConf.cfg";
  });
  auto* sheet = openSheet<optionPitch>("_optionsPitch:");
  ASSERT_NE(sheet, nullptr);
  click(sheet->okButton());
  EXPECT_THAT(dismissAlert(), HasSubstr(doc().configurationFile.string()));
}
