// File > Export > Praat KlattGrid... and File > Import > Praat KlattGrid..., driven as a user
// would: the written file is the one the command line writes, an import opens a table of its
// own, and a malformed file is refused with its line.
#include "DocumentWindows.h"
#include "FrameReadout.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "document/KlattGridFile.h"
#include "document/MyDocument.h"
#include "table/KlattGridExchange.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The iterators copy unformatted bytes, line ends included. A file that can't be opened reads as
  // an empty string rather than an error, so a comparison needs a non-empty expectation to prove
  // that the file exists.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The frame `frame` (1 ... N, 10 ms apart) of a table.
CellAddress frameOf(const MyDocument& document, int frame, int parameter) {
  // Frames are keyed by their time in milliseconds, written as text: frame 3 is "30".
  return addressOf(document, std::to_string(10 * frame), parameter);
}

class KlattGridCommands : public ::testing::Test {
protected:
  // Runs while `app` is still alive, since members are destroyed after TearDown. The edits made by
  // falling() would otherwise raise the question about unsaved changes.
  void TearDown() override { closeDocumentWindowsUnasked(); }

  // A new document whose f0 falls from 120 to 100 Hz over its 20 frames.
  mainWindowController* falling() {
    mainWindowController* window = app.newDocument();
    if (!window) return nullptr;
    // f0 is stored in tenths of a hertz: frame 1 gets 1200, frame 2 gets 1190, and frame 20 gets
    // 1010.
    changeDocument(window->session(), [](MyDocument& document) {
      for (int frame = 1; frame <= 20; ++frame)
        document._dataTableDictionary.setValue(frameOf(document, frame, kF0),
                                               1200 - 10 * (frame - 1));
    });
    return window;
  }

  VeltranoApplication app;
};

TEST_F(KlattGridCommands, ExportWritesTheGridOfTheTableAndImportOpensItsTable) {
  QPointer<mainWindowController> window = falling();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->command("_fileImportKlattGrid:"), nullptr);
  ASSERT_NE(window->session().action("_fileExportKlattGrid:"), nullptr);
  TempDir folder;
  const fs::path grid = folder / "falling.KlattGrid";
  ASSERT_TRUE(window->session().exportKlattGridTo(QString::fromStdString(grid.string())));
  MyDocument copy = window->document();
  // The expected text comes from the same table through klattGridText, so this pins the export to
  // that function byte for byte, not to a fixed sample.
  EXPECT_EQ(readFileBytes(grid), klattGridText(klattGridOf(copy)));

  QPointer<mainWindowController> imported = app.importKlattGrid(grid);
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(imported.data(), window.data()) << "a table of its own";
  const MyDocument& table = imported->document();
  ASSERT_EQ(table.getChannel(kCurrentChannel).m_nColumnNum, 20);
  // One unit of tolerance is 0.1 Hz, which leaves room for rounding on the way through the file.
  for (int frame = 1; frame <= 20; ++frame)
    EXPECT_NEAR(table._dataTableDictionary.value(frameOf(table, frame, kF0)),
                1200 - 10 * (frame - 1), 1)
        << frame;
}

TEST_F(KlattGridCommands, NeitherOverTheDocumentsOwnFileNorFromAMalformedOne) {
  QPointer<mainWindowController> window = falling();
  ASSERT_NE(window, nullptr);
  TempDir folder;
  // Saving ties table.stk to the open document, which is what makes the export below refuse that
  // path.
  ASSERT_TRUE(window->saveDocumentTo(folder / "table.stk"));
  const std::string saved = readFileBytes(folder / "table.stk");
  EXPECT_FALSE(
      window->session().exportKlattGridTo(QString::fromStdString((folder / "table.stk").string())));
  // This alert doesn't hold up the export call, so it is awaited after the call has returned
  // false.
  QMessageBox* refusal = waitForModal<QMessageBox>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_TRUE(refusal->text().contains("is the recording or parameter file of an open document"));
  refusal->buttons().front()->click();
  EXPECT_EQ(readFileBytes(folder / "table.stk"), saved);

  const fs::path broken = folder / "broken.KlattGrid";
  writeFileBytes(broken, "File type = \"ooTextFile\"\nObject class = \"KlattGrid\"\n\nxmin = 0\n"
                         "xmax = oops\n");
  const std::size_t windows = QApplication::topLevelWidgets().size();
  QString told;
  // Queued before the import because `told` is read as soon as importKlattGrid returns: the box
  // has to be read and dismissed during that call. An ASSERT in here leaves only the lambda.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = waitForModal<QMessageBox>();
    ASSERT_NE(box, nullptr);
    told = box->informativeText();
    box->buttons().front()->click();
  });
  EXPECT_EQ(app.importKlattGrid(broken), nullptr);
  EXPECT_TRUE(told.contains("Error in reading the KlattGrid: line 4")) << told.toStdString();
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "nothing opened";
}

} // namespace
