/*
 * Checks the `spectrum` command in its two forms: comma-separated levels on standard output, and a
 * PNG picture. The text is split by csvFields and compared with known formants; the picture is
 * read back and judged by counting pixels of exact colours in chosen columns. A recording yields
 * both synthesis and model, a parameter file the synthesis alone, and both forms are tested for
 * each. Refused calls share one parameterized test that looks at the exit code and the start of
 * the message.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
// An /a:/ held for 0.7 s, spoken by espeak-ng and resampled to 11025 Hz, 16-bit mono, with sox.
// Praat's Burg formants 300 ms in (frame 31 starts at 30 * 110 samples): 775, 1052, 2835 Hz.
const std::string kVowel = kDataDir + "/vowel-a-11025.wav";

// The fields of each line after the header, as text.
std::vector<std::vector<std::string>> csvFields(const std::string& text, std::string& header) {
  std::istringstream in(text);
  std::getline(in, header);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::istringstream fields(line);
    // getline gives no field after a final comma: "0,0,1,2,," splits into five fields here, and
    // the check after the loop adds the empty sixth. Without it an empty last column would look
    // like a missing one.
    for (std::string field; std::getline(fields, field, ',');)
      row.push_back(field);
    if (!line.empty() && line.back() == ',') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

TEST(SpectrumCommand, PrintsBothChannelsOfARecordingAtEachDisplayPoint) {
  const CliRun run = cli({"spectrum", kVowel, "--frame", "31", "--columns", "400", "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::string header;
  const auto rows = csvFields(run.out, header);
  EXPECT_EQ(header, "point,hz,synth_fft,synth_lpc,model_fft,model_lpc");
  ASSERT_EQ(rows.size(), 400u);
  for (int i = 0; i < 400; ++i) {
    // Stops the test on a short row, since the fields are indexed without a check below.
    ASSERT_EQ(rows[i].size(), 6u) << i;
    EXPECT_EQ(std::stoi(rows[i][0]), i);
    EXPECT_DOUBLE_EQ(std::stod(rows[i][1]), i * 12.5); // 5000 Hz over 400 points
    for (int field = 2; field < 6; ++field) {
      const double level = std::stod(rows[i][field]);
      EXPECT_TRUE(std::isfinite(level) && level >= 0.0) << i << ' ' << field;
    }
  }
}

TEST(SpectrumCommand, TheModelsEnvelopePeaksNearTheFormantsOfTheSustainedVowel) {
  const CliRun run = cli({"spectrum", kVowel, "--frame", "31", "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string header;
  const auto rows = csvFields(run.out, header);
  // Without --columns there are 790 points, the same number as the picture's default width.
  ASSERT_EQ(rows.size(), 790u);
  std::vector<double> envelope;
  for (const auto& row : rows)
    envelope.push_back(std::stod(row[5]));
  std::vector<double> peaks; // Hz
  // A point is a peak when it is above its left neighbour and not below its right one, so a flat
  // top counts once: in 1, 3, 3, 2 just the first 3 passes. The end points lack a neighbour and
  // are left out.
  for (std::size_t i = 1; i + 1 < envelope.size(); ++i)
    if (envelope[i] > envelope[i - 1] && envelope[i] >= envelope[i + 1])
      peaks.push_back(std::stod(rows[i][1]));
  for (const double formant : {775.0, 1052.0, 2835.0})
    EXPECT_TRUE(std::any_of(peaks.begin(), peaks.end(), [&](double hz) {
      // Within a tenth: 775 Hz accepts 697.5 to 852.5 and 1052 Hz accepts 946.8 to 1157.2. These
      // ranges do not overlap, so one merged peak cannot satisfy both formants.
      return std::fabs(hz - formant) < 0.1 * formant;
    })) << formant;
}

TEST(SpectrumCommand, AParameterFileHasTheSynthesisAndEmptyModelFields) {
  TempDir dir;
  const std::string table = (dir / "table.stk").string();
  ASSERT_EQ(cli({"new", table, "--no-config"}).code, 0);
  const CliRun run = cli({"spectrum", table, "--frame", "2", "--columns", "50", "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string header;
  const auto rows = csvFields(run.out, header);
  ASSERT_EQ(rows.size(), 50u);
  // Columns 2 and 3 hold the synthesis, 4 and 5 the model. The model's columns stay in place but
  // empty, so a row has six fields for either kind of input.
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    EXPECT_FALSE(row[2].empty());
    EXPECT_FALSE(row[3].empty());
    EXPECT_EQ(row[4], "");
    EXPECT_EQ(row[5], "");
  }
  // The same frame of the same table always gives the same numbers.
  EXPECT_EQ(cli({"spectrum", table, "--frame", "2", "--columns", "50", "--no-config"}).out,
            run.out);
}

// The words of a call that must fail, beyond "spectrum --no-config", and its exit code. The word
// VOWEL stands for the path of the test recording.
struct BadCall {
  std::vector<std::string> args;
  int code;
};

class SpectrumCommandRefuses : public testing::TestWithParam<BadCall> {};

TEST_P(SpectrumCommandRefuses, WithTheExitCodeOfTheFault) {
  std::vector<std::string> args = {"spectrum", "--no-config"};
  // Taken by copy, since the conditional needs two strings of the same constness or makes a
  // temporary anyway; all other words pass through unchanged.
  for (std::string word : GetParam().args)
    args.push_back(word == "VOWEL" ? kVowel : word);
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, GetParam().code) << run.out;
  // rfind with position 0 can match at the very start alone, so the message has to begin with the
  // program and command name.
  EXPECT_EQ(run.err.rfind("veltrano-cli spectrum: ", 0), 0u) << run.err;
}

// Code 2 marks calls whose words are wrong in themselves; code 1 marks well-formed calls that fail
// on the files, such as a frame past the last, a missing input or a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Calls, SpectrumCommandRefuses,
    testing::Values(BadCall{{"VOWEL"}, 2},                                   // no frame
                    BadCall{{"VOWEL", "--frame", "0"}, 2},                   // the header
                    BadCall{{"VOWEL", "--frame", "3x"}, 2},                  // not a number
                    BadCall{{"--frame", "3"}, 2},                            // no input
                    BadCall{{"VOWEL", "VOWEL", "--frame", "3"}, 2},          // two inputs
                    BadCall{{"VOWEL", "--frame", "3", "--columns", "0"}, 2}, // no points
                    BadCall{{"VOWEL", "--frame", "3", "--rows", "9"}, 2},    // rows without picture
                    BadCall{{"VOWEL", "--frame", "71"}, 1},                  // of 70 frames
                    BadCall{{"missing.wav", "--frame", "3"}, 1},
                    BadCall{{"VOWEL", "--frame", "3", "--png", "/no/such/folder/x.png"}, 1}));

TEST(SpectrumCommand, AFrameBeforeTheFirstIsOneRangeErrorWhateverItsSign) {
  // "-1" begins like an option but must be read as the value of --frame and get the same message
  // as "0". The upper bound in that message is the largest 32-bit int.
  for (const std::string frame : {"0", "-1"}) {
    const CliRun run = cli({"spectrum", "--no-config", kVowel, "--frame", frame});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "veltrano-cli spectrum: --frame takes a whole number from 1 to 2147483647, "
                       "not '" +
                           frame + "'\n");
  }
}

// How many pixels of column x are `color`.
int pixelsOf(const QImage& image, int x, QRgb color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    count += image.pixel(x, y) == color;
  return count;
}

// An outline's column: inked all the way, black where no curve runs along it.
bool outlined(const QImage& image, int x) {
  // No white pixel may remain, and over a third must be pure black: more than 108 of 324 rows. The
  // rest may be another colour where a curve covers the outline.
  return pixelsOf(image, x, qRgb(255, 255, 255)) == 0 &&
         pixelsOf(image, x, qRgb(0, 0, 0)) > image.height() / 3;
}

TEST(SpectrumCommand, PngDrawsTheWindowsPictureSideBySideForARecording) {
  TempDir dir;
  const std::string png = (dir / "frame31.png").string();
  const CliRun run = cli({"spectrum", kVowel, "--frame", "31", "--png", png, "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, png + " 790x324\n");
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(790, 324));
  const QRgb black = qRgb(0, 0, 0);
  // The outlines of the two halves, 0 ... 385 and 405 ... 790, and the white gap between.
  EXPECT_TRUE(outlined(image, 0));
  // The ranges above exclude their right ends, so the last columns are 384 and 789: two halves of
  // 385 and a gap of 20 make 790.
  EXPECT_TRUE(outlined(image, 384));
  // Column 395 lies inside the gap, so all 324 of its rows are white.
  EXPECT_EQ(pixelsOf(image, 395, qRgb(255, 255, 255)), 324);
  EXPECT_TRUE(outlined(image, 405));
  EXPECT_TRUE(outlined(image, 789));
  int blue = 0, labelInk = 0;
  for (int y = 0; y < 324; ++y)
    for (int x = 0; x < 790; ++x)
      blue += image.pixel(x, y) == qRgb(0, 0, 255);
  // "Synthesized" begins in the middle of the left half, just below its top edge.
  for (int y = 2; y < 9; ++y)
    for (int x = 192; x < 192 + 66; ++x)
      labelInk += image.pixel(x, y) == black;
  EXPECT_GT(blue, 300) << "the two envelopes";
  // The window searched is 66 columns by 7 rows, 462 pixels, of which the letters must blacken
  // more than 60.
  EXPECT_GT(labelInk, 60);

  const std::string small = (dir / "small.png").string();
  // Given sizes replace the default 790 by 324 for the whole picture, not for each half.
  ASSERT_EQ(cli({"spectrum", kVowel, "--frame", "31", "--png", small, "--columns", "300", "--rows",
                 "120", "--no-config"})
                .code,
            0);
  EXPECT_EQ(QImage(QString::fromStdString(small)).size(), QSize(300, 120));
}

TEST(SpectrumCommand, PngOfAParameterFileDrawsTheSynthesisInTheWholeView) {
  TempDir dir;
  const std::string table = (dir / "table.stk").string();
  ASSERT_EQ(cli({"new", table, "--no-config"}).code, 0);
  const std::string png = (dir / "table.png").string();
  ASSERT_EQ(cli({"spectrum", table, "--frame", "5", "--png", png, "--no-config"}).code, 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(790, 324));
  EXPECT_TRUE(outlined(image, 0));
  EXPECT_TRUE(outlined(image, 789));
  // Columns 384 and 405 carry the inner outlines in a recording's picture; here they must be plain
  // interior.
  EXPECT_FALSE(outlined(image, 384)) << "no halves";
  EXPECT_FALSE(outlined(image, 405));
}

} // namespace
