/*
 * Tests the option that makes every synthesis use the same noise, from its check box to the saved
 * audio. The choice is stored apart from the configuration image, and a newly started application
 * picks it up. The audio tests synthesize an unchanged table twice and compare whole files: equal
 * to each other and to the command line's output with the option on, different with it off.
 */
#include "ModalWait.h"
#include "SessionChanges.h"
#include "SettingsFixture.h"
#include "TempDir.h"
#include "cli/Cli.h"
#include "ui/document/Workstation.h"
#include "ui/settings/optionFile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SameNoise : public SettingsWindow {
protected:
  // The option outlives the application, as it should: the next test starts without it.
  void TearDown() override {
    storeSameNoiseInEverySynthesis(false);
    SettingsWindow::TearDown();
  }

  // Ticks or clears "Same noise in every synthesis" in Options > File... and confirms.
  void chooseSameNoise(bool same) {
    auto* sheet = openSheet<optionFile>("_optionsFile:");
    ASSERT_NE(sheet, nullptr);
    auto* box = sheet->findChild<QCheckBox*>(QStringLiteral("_sameNoise"));
    ASSERT_NE(box, nullptr);
    // A click toggles the box, so it is left alone when it already has the wanted state.
    if (box->isChecked() != same) clickChoice(box);
    click(sheet->okButton());
  }
  // Synthesizes the unchanged table again, as after a stroke that put every value back, and
  // saves the new signal with File > Save Audio...
  std::string synthesizeAndSaveAudio(const fs::path& file) {
    // synthesized() returns as soon as nothing is pending, so the rewrite and the request for a
    // new signal must come before the wait.
    rewriteCells(session());
    session().makeCurrentSignal();
    EXPECT_TRUE(synthesized());
    trigger("_fileSaveAudio:");
    QFileDialog* panel = waitForModal<QFileDialog>();
    // ASSERT_NE needs a void function; this one records the failure and returns an empty string.
    EXPECT_NE(panel, nullptr);
    if (!panel) return {};
    panel->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(panel)->accept();
    return bytesOf(file);
  }

  TempDir folder;
};

} // namespace

TEST_F(SameNoise, IsOffUntilChosenAndKeptInTheApplicationsOwnSettings) {
  auto* sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->findChild<QCheckBox*>(QStringLiteral("_sameNoise"))->isChecked());
  click(sheet->cancelButton());
  // Taken while the option is off, to show later that ticking it leaves the image unchanged.
  const std::string image = configurationBytes();

  chooseSameNoise(true);
  EXPECT_TRUE(app.workstation().carry.sameNoiseInEveryRun());
  EXPECT_TRUE(storedSameNoiseInEverySynthesis());
  EXPECT_EQ(configurationBytes(), image) << "the option is no part of the configuration image";
  // A second application object, made while the first still runs, has to find the option in the
  // stored settings.
  VeltranoApplication next;
  EXPECT_TRUE(next.workstation().carry.sameNoiseInEveryRun()) << "the next start keeps it";

  chooseSameNoise(false);
  EXPECT_FALSE(storedSameNoiseInEverySynthesis());
}

TEST_F(SameNoise, WithItOnEverySynthesisSavesTheBytesTheCommandLineWrites) {
  chooseSameNoise(true);
  // The command line below reads this file, so both sides synthesize the same table.
  ASSERT_TRUE(window->saveDocumentTo(folder / "table.stk"));
  const std::string first = synthesizeAndSaveAudio(folder / "first.wav");
  const std::string second = synthesizeAndSaveAudio(folder / "second.wav");

  std::ostringstream out, err;
  ASSERT_EQ(
      runCli({"synth", (folder / "table.stk").string(), (folder / "cli.wav").string()}, out, err),
      0)
      << err.str();
  const std::string cli = bytesOf(folder / "cli.wav");
  // A plain WAV header takes 44 bytes. Without this check, files lacking samples could pass as
  // equal.
  ASSERT_GT(cli.size(), 44u);
  // (Compared whole, not printed: the files are thousands of bytes.)
  EXPECT_TRUE(first == cli);
  EXPECT_TRUE(second == cli);
}

TEST_F(SameNoise, WithItOffTheNoiseRunsOnFromOneSynthesisToTheNext) {
  ASSERT_FALSE(app.workstation().carry.sameNoiseInEveryRun());
  const std::string first = synthesizeAndSaveAudio(folder / "first.wav");
  const std::string second = synthesizeAndSaveAudio(folder / "second.wav");
  // Equal sizes make sure that the difference below lies in the samples and not in the length.
  ASSERT_EQ(first.size(), second.size());
  EXPECT_FALSE(first == second);
}
