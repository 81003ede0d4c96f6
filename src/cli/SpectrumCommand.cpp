/*
 * Computes the FFT and LPC spectra of one frame, for the synthesis and the model, and prints them
 * as comma-separated rows or draws them when a picture is asked for. Options and output names are
 * checked before the document is opened; the frame's upper limit can only be checked after that.
 * The table is synthesized before the spectra are computed, and the rows or pictures all come from
 * that one result.
 */
#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "PngImage.h"
#include "analysis/FFTLPCRequest.h"
#include "plot/FFTLPCGraph.h"
#include "plot/ImageCanvas.h"
#include "plot/ImageTextCanvas.h"
#include "synthesis/SynthesisRun.h"

#include <array>
#include <charconv>
#include <limits>
#include <ostream>
#include <string>

namespace {

// The shortest text that reads back as the same double, so that the numbers are exactly those
// the window draws.
std::string exactly(double v) {
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so 32
  // are enough.
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
  return error == std::errc{} ? std::string(text.data(), end) : std::string("nan");
}

// The two levels of point i of a channel, or two empty fields when it has no samples.
void printLevels(std::ostream& out, const std::optional<ChannelSpectrum>& channel, int i) {
  if (!channel) {
    // Two commas make two empty fields, which keeps the later columns in place under the header.
    out << ",,";
    return;
  }
  out << ',' << exactly(channel->fft.levels[i]) << ',' << exactly(channel->lpc.levels[i]);
}

void printSpectra(std::ostream& out, const FFTLPCSpectra& spectra, int rangeHz) {
  out << "point,hz,synth_fft,synth_lpc,model_fft,model_lpc\n";
  for (int i = 0; i < spectra.points; ++i) {
    // Point i stands at i * rangeHz / points: with 500 points over 5000 Hz, point 100 is at 1000
    // Hz and the last, 499, at 4990 Hz, so the range's end itself is not printed. The cast keeps
    // the division from being cut to whole numbers.
    out << i << ',' << exactly(static_cast<double>(i) * rangeHz / spectra.points);
    printLevels(out, spectra.synthesis, i);
    printLevels(out, spectra.model, i);
    out << '\n';
  }
}

} // namespace

int runSpectrum(CommandArgs args, CommandStreams& io) {
  constexpr const char* kUsage =
      "usage: veltrano-cli spectrum IN --frame C [--columns W] [--png OUT.png] [--svg OUT.svg] "
      "[--pdf OUT.pdf] [--rows H]";
  const std::string picture = args.takeValue("--png", "");
  const std::string svgName = args.takeValue("--svg", "");
  const std::string pdfName = args.takeValue("--pdf", "");
  const bool drawn = !picture.empty() || !svgName.empty() || !pdfName.empty();
  const std::string frame = args.takeValue("--frame", "");
  if (frame.empty()) throw UsageError(std::string("--frame C (1 ... N) is needed; ") + kUsage);
  // A frame that cannot be, below the first or above the last, is one range error.
  const int column = wholeNumberOf("--frame", frame, 1, std::numeric_limits<int>::max());
  const int width = integerOption(args, "--columns", kOpeningViewWidth, 1, kMaxViewWidth);
  // Without a picture --rows would have no effect, so giving it is bad usage instead of being
  // ignored.
  if (!drawn && !args.takeValue("--rows", "").empty())
    throw UsageError("--rows is the height of the picture: it goes with --png, --svg or --pdf");
  // The height stays 0 when nothing is drawn; only the drawing code below reads it.
  const int height =
      drawn ? integerOption(args, "--rows", kOpeningViewHeight, 1, kMaxViewHeight) : 0;
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 1) throw UsageError(kUsage);
  if (!picture.empty()) requirePngOutput(inputs[0], picture);
  const VectorPictures pictures = vectorPicturesNamed(svgName, pdfName, inputs[0]);

  const std::unique_ptr<MyDocument> document = openDocumentFor(args, inputs[0], io);
  const int frames = document->getChannel(kCurrentChannel).m_nColumnNum;
  // Frames count from 1, so a column equal to the frame count is the last valid one.
  if (column > frames)
    throw InputError(inputs[0] + ": has " + std::to_string(frames) + " frames, no frame " +
                     std::to_string(column));
  KlattCarryState carry; // a fresh state: the same table always gives the same spectrum
  Synthesize(*document, carry, io.log());
  const FFTLPCSpectra spectra = computeFFTLPC(fftlpcRequest(*document, column, width));
  const AnalysisSettings& settings = document->m_analysis;

  // The rows are printed only when no picture is asked for; with one, standard output gets the
  // summary lines or the picture itself.
  if (!drawn) {
    printSpectra(io.out(), spectra, settings.m_nFFTfrequencyRange);
    return 0;
  }
  const auto draw = [&](TextCanvas& canvas) {
    drawFFTLPCView(canvas, SetupDisplay(width, height), spectra, modelLoaded(*document),
                   displayTypeOf(settings), settings);
  };
  // The PNG is optional here, so --svg or --pdf alone makes no pixel image.
  if (!picture.empty()) {
    ImageCanvas image(width, height);
    ImageTextCanvas canvas(image);
    draw(canvas);
    writePng(picture, image);
  }
  writeVectorPictures(pictures, width, height, draw);
  for (const std::string& name : {picture, pictures.svg, pictures.pdf})
    if (!name.empty()) summaryStream(name, io) << name << ' ' << width << 'x' << height << '\n';
  return 0;
}
