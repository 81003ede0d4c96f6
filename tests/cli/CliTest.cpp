/*
 * Checks what the command line promises whatever the command: version, help texts, usage errors
 * and the wording of failures. Nearly all of it calls cli(), which runs in this process and
 * returns the code and both texts; one test starts the installed program to show that it answers
 * alike. Many expectations are exact strings, so a change to a message or to the layout of the
 * help has to be made here too.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "cli/CliSupport.h"
#include "document/VeltranoError.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <new>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

TEST(Cli, VersionHelpAndBadUsage) {
  EXPECT_EQ(cli({"--version"}).out, "1406\n");
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("info --new"), std::string::npos);
  EXPECT_NE(help.out.find("--verbose "), std::string::npos);
  // An empty command line is a usage error, unlike a request for help, which gives 0.
  EXPECT_EQ(cli({}).code, 2);
  const CliRun unknown = cli({"frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_EQ(cli({"info"}).code, 2);
  // --new makes the command complete, so the code comes from the unknown option.
  EXPECT_EQ(cli({"info", "--new", "--bogus"}).code, 2);
}

TEST(Cli, EachCommandsHelpGivesItsUsageArgumentsOptionsAndAnExample) {
  // A command added to the program has to be added to this list by hand to be covered.
  for (const std::string name :
       {"info", "new", "convert", "synth", "pitch", "formants", "spectrogram", "spectrum", "trace",
        "copy-synthesis", "compare", "export-klattgrid", "import-klattgrid", "settings"}) {
    const CliRun asked = cli({name, "--help"});
    EXPECT_EQ(asked.code, 0) << name << asked.err;
    EXPECT_EQ(asked.err, "");
    // Position 0 means that the help begins with the usage line; finding it further down would not
    // do.
    EXPECT_EQ(asked.out.find("usage: veltrano-cli " + name + " "), 0u) << asked.out;
    for (const char* part : {"\narguments:\n", "\nexample:\n  veltrano-cli ", "--config FILE",
                             "--no-config ", "(default: off)"})
      EXPECT_NE(asked.out.find(part), std::string::npos) << name << ": " << part;
    // The two ways of asking must print the same text, byte for byte.
    EXPECT_EQ(cli({"help", name}).out, asked.out);
  }
  EXPECT_NE(cli({"trace", "--help"}).out.find("--columns W"), std::string::npos);
  EXPECT_NE(cli({"trace", "--help"}).out.find("(default 695)"), std::string::npos);
  EXPECT_EQ(cli({"help"}).out, cli({"--help"}).out);
  const CliRun unknown = cli({"help", "frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
}

TEST(Cli, InfoOfANewDocument) {
  const CliRun run = cli({"info", "--new"});
  EXPECT_EQ(run.code, 0);
  // The numbers agree with each other: 20 frames of 10 ms make the 200 ms length, and the keys
  // stand at its two ends.
  EXPECT_EQ(run.out, "frames=20\ninterval_ms=10\nlength_ms=200\nsample_rate=11025\nshown=31\n"
                     "keys=0,200\n");
}

TEST(Cli, TheInstalledProgramAnswersAsTheLibraryDoes) {
  // The path is a string literal joined to the option at compile time, and popen hands the result
  // to a shell.
  FILE* pipe = popen(VELTRANO_CLI_PATH " --version", "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 64> buffer{};
  // Reads until the program closes its output or 64 bytes have come. The bytes carry no
  // terminating null, so the string below is built with the count n.
  const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe);
  // pclose waits for the program and returns its wait status, which is 0 when it exited with code
  // 0.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(std::string(buffer.data(), n), "1406\n");
}

TEST(Cli, HelpGivesEachOptionsMeaningAndDefaultAndWhatTheTimesAre) {
  const std::string help = cli({"--help"}).out;
  // Each part is looked for within one printed line, so wrapping the help at another column breaks
  // the match even if the words stay.
  for (const char* part :
       {"--config FILE   use FILE as the application's configuration file (default: the",
        "--no-config     use the built-in settings", "--verbose       print the run log",
        "--new           info, synth: work on a new document instead of IN (default: off)",
        "--synth         pitch, spectrogram: analyse the synthesis of IN's table instead",
        "--columns W     formants, spectrogram, trace: the width W of the spectrogram view",
        "in pixels, one analysis frame per column, 21 to 16384",
        "(default 695, the window's opening width)", "pixel, 1 to 16384 (default 790)",
        "one level per row, 1 to 4096 (default 187, the window's opening",
        "--frame C       spectrum: the frame to analyse", "--out-dir DIR   trace:",
        "each at most once", "time_ms of pitch and formants is where each analysis frame starts"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(Cli, AFlagOrOptionGivenTwiceIsBadUsageThatSaysSo) {
  const std::string recording = std::string(VELTRANO_TEST_DATA_DIR) + "/front-center-11025.wav";
  // Covers flags and options with a value, before and after the file name. Repeating --columns
  // with the same 50 is refused just as two different --rows are.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"info", "--new", "--new"}, "--new"},
      {{"pitch", recording, "--synth", "--synth"}, "--synth"},
      {{"formants", recording, "--rows", "50", "--rows", "60"}, "--rows"},
      {{"formants", "--columns", "50", recording, "--columns", "50"}, "--columns"},
      {{"info", "--new", "--no-config", "--no-config"}, "--no-config"},
      {{"info", "--new", "--config", "a.cfg", "--config", "b.cfg"}, "--config"},
      {{"info", "--verbose", "--new", "--verbose"}, "--verbose"},
  };
  for (const auto& [args, option] : cases) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 2) << option;
    // The whole of the error text is compared, so nothing else may be printed with it, and the
    // command's name is taken from the first word of the case.
    EXPECT_EQ(run.err, "veltrano-cli " + args[0] + ": " + option +
                           " is given more than once: give it once\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(Cli, SpectrogramSizesAreBoundedAndItsImageIsNamedAsAPng) {
  TempDir dir;
  const std::string recording = std::string(VELTRANO_TEST_DATA_DIR) + "/front-center-11025.wav";
  // 16385 and 4097 are one above the largest width and height, 16384 and 4096.
  const std::vector<std::string> tooLarge[] = {
      {"formants", recording, "--columns", "16385"},
      {"formants", recording, "--rows", "4097"},
      {"spectrogram", recording, (dir / "a.png").string(), "--columns", "32767", "--rows", "32767"},
  };
  for (const std::vector<std::string>& args : tooLarge) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("takes a whole number from"), std::string::npos) << run.err;
  }
  const CliRun jpeg = cli({"spectrogram", recording, (dir / "a.jpg").string()});
  EXPECT_EQ(jpeg.code, 2);
  EXPECT_EQ(jpeg.err, "veltrano-cli spectrogram: the picture is written as a PNG image: its "
                      "name must end in .png, not '" +
                          (dir / "a.jpg").string() + "'\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
  // The ending is accepted in capitals too. 30 columns keep the run short and stay above the
  // minimum of 21.
  EXPECT_EQ(cli({"spectrogram", recording, (dir / "b.PNG").string(), "--columns", "30"}).code, 0);
}

TEST(Cli, FailuresAreDescribedInTheProgramsWordsNeverInALibrarys) {
  // The program's own error keeps its words, title and text joined by a colon.
  EXPECT_EQ(describeFailure(VeltranoError("Memory Error", "Unable to allocate memory, in x")),
            "Memory Error: Unable to allocate memory, in x");
  // A failed allocation has no text of the program's own, so it is given the same title and
  // wording.
  EXPECT_EQ(describeFailure(std::bad_alloc()), "Memory Error: Unable to allocate memory");
  // Any text such as map::at stays out of the message, which is a general one for exceptions of
  // this kind.
  EXPECT_EQ(describeFailure(std::out_of_range("map::at")),
            "the command failed on an unexpected error");
}
