/*
 * Turns the program's argument list into one subcommand run and an exit code. A static table
 * holds, for each command, its help text, the function that runs it and how it treats the
 * configuration file and --set. The help printers and the lookup by name read that same table, so
 * a new row shows up in both. runCli settles help and version requests first and passes the
 * remaining words to runSubcommand, which turns exceptions into reports and codes. Paths that
 * print to the output stream end in checkedOutput, whose flush decides whether a success may
 * stand.
 */
#include "Cli.h"

#include "AnalysedSignal.h"
#include "Commands.h"
#include "DescriptorOutput.h"
#include "document/Version.h"
#include "plot/FFTLPCGraph.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

// The rows in subcommands() fill these fields by position, so their order is part of the table's
// format: moving a field means moving that value in every row. The last two fields have defaults,
// and a row that gives details must therefore also spell out its settings choice.
struct Subcommand {
  // The exact word the user types; it also labels the messages reported for the command.
  const char* name;
  // Starts with the command's name again, because the help printers put only an indent or the
  // program's name in front of it.
  const char* usage;
  // Only subcommands that save something write a missing configuration file.
  MissingConfiguration missingConfiguration;
  // Takes the arguments by value, so runSubcommand can build them in the call from the words it
  // moves in. The returned number becomes the exit code, except that a 0 turns into 1 when the
  // results cannot be written.
  std::function<int(CommandArgs, CommandStreams&)> run;
  // The analysis commands take the analysis and file settings with --set.
  SettingsOption settings = SettingsOption::Refused;
  // What `CMD --help` prints below the usage line: arguments, options with defaults, an example.
  std::string details = {};
};

// The option lines that several commands' help share.
std::string sizeOptions() {
  // A default-made size supplies the defaults in the text, so the help follows a change to
  // SpectrogramSize or to the two maximum constants by itself. The lower bounds, 21 and 1, are
  // plain text and have to be edited by hand.
  const SpectrogramSize opening;
  return "  --columns W     width of the spectrogram view in pixels, one analysis frame per\n"
         "                  column, 21 to " +
         std::to_string(kMaxViewWidth) + " (default " + std::to_string(opening.columns) +
         ")\n"
         "  --rows H        height of the view in pixels, one level per row, 1 to " +
         std::to_string(kMaxViewHeight) + " (default " + std::to_string(opening.rows) + ")\n";
}

// This is a plain pointer, and two pointers cannot be joined with +. Wherever it is appended
// below, a std::string must already stand to its left, either from sizeOptions() or
// std::to_string, or by wrapping the first literal in std::string(...).
const char* const kSetOption =
    "  --set NAME=VALUE  use VALUE for the setting NAME (veltrano-cli settings lists them);\n"
    "                  repeatable (default: the configuration's settings)\n";

// The list is built on the first call and lives until the program ends, which is why callers may
// keep references and pointers into it. The order of the rows is the order in which the general
// help lists the commands. Names must stay unique, because the lookup stops at the first match.
const std::vector<Subcommand>& subcommands() {
  // Short names for the choices in the rows. spectrogram and spectrum stay with kReads although
  // they can write pictures, so running them does not ask for a missing configuration file to be
  // created.
  constexpr MissingConfiguration kSaves = MissingConfiguration::Create;
  constexpr MissingConfiguration kReads = MissingConfiguration::LeaveAlone;
  // A row marked Refused leaves --set among the command's words, where positionals() rejects it as
  // an unknown option: "compare a.wav b.wav --set x=1" ends with code 2 before a file is opened.
  constexpr SettingsOption kTakesSettings = SettingsOption::Taken;
  // Each details text brings its own line breaks and must end with one, since printCommandHelp
  // goes straight on with the blank line and heading of the shared options.
  static const std::vector<Subcommand> list = {
      {"info", "info --new | IN       print the key facts of a new document or of IN", kReads,
       runInfo, SettingsOption::Refused,
       "arguments:\n  IN              a parameter file (.stk) or a WAV recording\n"
       "options:\n  --new           describe a new document instead of IN (default: off)\n"
       "example:\n  veltrano-cli info take.wav\n"},
      {"new", "new OUT.stk           save a new document as a parameter file", kSaves, runNew,
       SettingsOption::Refused,
       "arguments:\n  OUT.stk         the parameter file to write\n"
       "example:\n  veltrano-cli new vowel.stk\n"},
      {"convert", "convert IN OUT.stk    open IN as the workstation does, save it as OUT.stk",
       kSaves, runConvert, SettingsOption::Refused,
       "arguments:\n  IN              a parameter file of any version or a WAV recording\n"
       "  OUT.stk         the version-50 parameter file to write (not IN)\n"
       "example:\n  veltrano-cli convert old.stk new.stk\n"},
      {"synth", "synth IN|--new OUT.wav  synthesize a file or a new document into a WAV file",
       kSaves, runSynth, SettingsOption::Refused,
       "arguments:\n  IN              the parameter file (or recording) whose table is "
       "synthesized\n"
       "  OUT.wav         the WAV file to write (not IN)\n"
       "options:\n  --new           synthesize a new document instead of IN (default: off)\n"
       "example:\n  veltrano-cli synth vowel.stk vowel.wav\n"},
      {"pitch",
       "pitch IN [--synth]    print time_ms,f0_hz of the model's (or the synthesis') pitch track",
       kReads, runPitch, kTakesSettings,
       std::string("arguments:\n  IN              a WAV recording, or a parameter file with "
                   "--synth\n"
                   "options:\n  --synth         analyse the synthesis of IN's table instead of "
                   "its model\n                  (default: off)\n") +
           kSetOption + "example:\n  veltrano-cli pitch take.wav --set pitch.window_ms=40\n"},
      {"formants", "formants IN [--columns W] [--rows H]  print the model's formant frames", kReads,
       runFormants, kTakesSettings,
       "arguments:\n  IN              a WAV recording (or a document with a model)\noptions:\n" +
           sizeOptions() + kSetOption +
           "example:\n  veltrano-cli formants take.wav --set spectrogram.lpc_order=15\n"},
      {"spectrogram",
       "spectrogram IN OUT.png [--svg OUT.svg] [--pdf OUT.pdf] [--columns W] [--rows H] "
       "[--synth]  write the model's (or the synthesis') spectrogram with formant dots",
       kReads, runSpectrogram, kTakesSettings,
       "arguments:\n  IN              a WAV recording, or a parameter file with --synth\n"
       "  OUT.png         the picture to write\noptions:\n"
       "  --svg OUT.svg, --pdf OUT.pdf  draw the same picture also as an SVG drawing or a PDF\n"
       "                  page (default: none)\n" +
           sizeOptions() +
           "  --synth         draw the synthesis of IN's table instead of its model\n"
           "                  (default: off)\n" +
           kSetOption + "example:\n  veltrano-cli spectrogram take.wav take.png --columns 1200\n"},
      {"spectrum",
       "spectrum IN --frame C [--columns W] [--png OUT.png] [--svg OUT.svg] [--pdf OUT.pdf] "
       "[--rows H]  print (or draw) the "
       "FFT and LPC levels of frame C of the synthesis and the model",
       kReads, runSpectrum, kTakesSettings,
       "arguments:\n  IN              a parameter file or a WAV recording\n"
       "options:\n  --frame C       the frame to analyse, 1 to the table's frame count "
       "(needed)\n  --columns W     the width of the FFT/LPC view, one display point per "
       "pixel,\n                  1 to " +
           std::to_string(kMaxViewWidth) + " (default " + std::to_string(kOpeningViewWidth) +
           ")\n  --png OUT.png, --svg OUT.svg, --pdf OUT.pdf  draw the FFT/LPC window's picture\n"
           "                  instead of printing the levels (default: print)\n"
           "  --rows H        the height of the picture, 1 to " +
           std::to_string(kMaxViewHeight) + " (default " + std::to_string(kOpeningViewHeight) +
           ")\n" + kSetOption + "example:\n  veltrano-cli spectrum take.wav --frame 12\n"},
      {"trace",
       "trace IN OUT.stk | IN... --out-dir DIR [--columns W] [--rows H] [--skip-existing]  "
       "enter the model's "
       "pitch, formants and formant amplitudes into the table and save it",
       kSaves, runTrace, kTakesSettings,
       "arguments:\n  IN              a WAV recording (or a document with a model)\n"
       "  OUT.stk         the parameter file to write (not IN)\noptions:\n"
       "  --out-dir DIR   trace each IN into DIR/NAME.stk (DIR must exist; default: none)\n"
       "  --skip-existing with --out-dir, leave outputs newer than their recordings\n"
       "                  (default: off)\n" +
           sizeOptions() + kSetOption + "example:\n  veltrano-cli trace take.wav take.stk\n"},
      {"copy-synthesis",
       "copy-synthesis IN OUT.stk | IN... --out-dir DIR [--refine] [--skip-existing]  fill every "
       "frame of the table from the model (pitch, voicing, formants, bandwidths, amplitudes, "
       "noise, gain) and save it",
       kSaves, runCopySynthesis, kTakesSettings,
       std::string("arguments:\n  IN              a WAV recording (or a document with a model)\n"
                   "  OUT.stk         the parameter file to write (not IN)\noptions:\n"
                   "  --out-dir DIR   make the copy of each IN there (DIR must exist; default: "
                   "none)\n"
                   "  --refine        refine the bandwidths and tilt of every voiced frame\n"
                   "                  (default: off)\n"
                   "  --skip-existing with --out-dir, leave outputs newer than their recordings\n"
                   "                  (default: off)\n") +
           kSetOption + "example:\n  veltrano-cli copy-synthesis take.wav take.stk --refine\n"},
      {"compare",
       "compare ORIGINAL COPY  print how close COPY's sound is to ORIGINAL's (lag, voicing, "
       "pitch errors, spectral distances, energy correlation, clipping)",
       kReads, runCompare, SettingsOption::Refused,
       "arguments:\n  ORIGINAL        the recording\n"
       "  COPY            the copy's sound, a WAV file (as synth writes it)\n"
       "example:\n  veltrano-cli compare take.wav take-copy.wav\n"},
      {"export-klattgrid",
       "export-klattgrid IN OUT.KlattGrid  write IN's table as a Praat KlattGrid text file", kSaves,
       runExportKlattGrid, SettingsOption::Refused,
       "arguments:\n  IN              a parameter file (or a recording's new table)\n"
       "  OUT.KlattGrid   the Praat text file to write\n"
       "example:\n  veltrano-cli export-klattgrid vowel.stk vowel.KlattGrid\n"},
      {"import-klattgrid",
       "import-klattgrid IN.KlattGrid OUT.stk  read a Praat KlattGrid text file into a table "
       "at the configured frame interval and save it",
       kSaves, runImportKlattGrid, kTakesSettings,
       std::string("arguments:\n  IN.KlattGrid    a Praat KlattGrid text file\n"
                   "  OUT.stk         the parameter file to write\noptions:\n") +
           kSetOption + "example:\n  veltrano-cli import-klattgrid vowel.KlattGrid vowel.stk\n"},
      {"settings",
       "settings [IN]         print NAME=VALUE for every analysis and file setting in use in a "
       "new document (or in IN)",
       kReads, runSettings, kTakesSettings,
       std::string("arguments:\n  IN              a parameter file or a WAV recording "
                   "(default: a new document)\noptions:\n") +
           kSetOption + "example:\n  veltrano-cli settings --set pitch.window_ms=40\n"},
  };
  return list;
}

// The caller picks the stream: the output stream when help was asked for, the error stream after a
// usage mistake. The option texts here are written separately from the details in the table, so a
// changed option has to be edited in both places; only the maximum sizes and the size defaults
// come from shared constants.
void printHelp(std::ostream& out) {
  out << "usage: veltrano-cli COMMAND [ARGS...] [OPTIONS...]\n"
         "       veltrano-cli COMMAND --help | help COMMAND   (that command's usage)\n"
         "       veltrano-cli --help | --version\n\ncommands:\n";
  // Only the usage strings are listed; a command's details appear with its own help.
  for (const Subcommand& s : subcommands())
    out << "  " << s.usage << '\n';
  out << "\noptions of every command:\n"
         "  --config FILE   use FILE as the application's configuration file (default: the\n"
         "                  application's own, $XDG_CONFIG_HOME/Veltrano/VeltranoConf.cfg or\n"
         "                  ~/.config/Veltrano/VeltranoConf.cfg); a FILE that is not a valid\n"
         "                  configuration is reported, and the built-in settings are used\n"
         "  --no-config     use the built-in settings, read and write no configuration\n"
         "                  (default: off)\n"
         "  --verbose       print the run log (\"strat synthesize\" ...) on standard error\n"
         "                  (default: off, standard error then holds only warnings and errors)\n"
         "\noptions of some commands:\n"
         "  --new           info, synth: work on a new document instead of IN (default: off)\n"
         "  --synth         pitch, spectrogram: analyse the synthesis of IN's table instead\n"
         "                  of its model (default: off)\n"
         "  --columns W     formants, spectrogram, trace: the width W of the spectrogram view\n"
         "                  in pixels, one analysis frame per column, 21 to "
      << kMaxViewWidth << "\n"
      << "                  (default " << SpectrogramSize{}.columns
      << ", the window's opening width);\n"
         "                  spectrum: the width of the FFT/LPC view, one display point per\n"
         "                  pixel, 1 to "
      << kMaxViewWidth << " (default " << kOpeningViewWidth
      << ")\n"
         "  --rows H        formants, spectrogram, trace: the height H of the view in pixels,\n"
         "                  one level per row, 1 to "
      << kMaxViewHeight << " (default " << SpectrogramSize{}.rows
      << ", the window's opening\n"
         "                  height); spectrum: the height of the picture, 1 to "
      << kMaxViewHeight << "\n"
      << "                  (default " << kOpeningViewHeight
      << ")\n"
         "  --frame C       spectrum: the frame to analyse, 1 to the table's frame count\n"
         "  --png OUT.png   spectrum: draw the FFT/LPC window's picture into OUT.png instead\n"
         "                  of printing the levels\n"
         "  --svg OUT.svg, --pdf OUT.pdf  spectrogram, spectrum: draw the same picture also\n"
         "                  (or instead, for spectrum) as an SVG drawing or a PDF page\n"
         "  --out-dir DIR   trace: trace each IN into DIR/NAME.stk (DIR must exist);\n"
         "                  copy-synthesis: make the copy of each IN there\n"
         "  --refine        copy-synthesis: refine the bandwidths and tilt of every voiced frame\n"
         "                  by synthesizing and comparing with the recording, a few times\n"
         "                  slower (default: off)\n"
         "  --skip-existing  trace, copy-synthesis: leave every output that exists and was\n"
         "                  written after its input as it is, so that a stopped run goes on\n"
         "                  where it stopped (default: off)\n"
         "  --set NAME=VALUE  pitch, formants, spectrogram, spectrum, trace, copy-synthesis,\n"
         "                  import-klattgrid, settings: use VALUE for the setting NAME (a name\n"
         "                  that settings lists, such as spectrogram.lpc_order or\n"
         "                  pitch.window_ms), converted as the settings sheets convert it\n"
         "                  (spectrogram.lpc_order=15 is 14); repeatable, the last of a name\n"
         "                  wins (default: the configuration's settings)\n"
         "Options may stand anywhere after the command, each at most once but --set.\n"
         "\ntimes: time_ms of pitch and formants is where each analysis frame starts, in ms\n"
         "from the start of the recording: pitch frame i at i times the pitch step (10 ms\n"
         "unless configured), formant column c at c times the recording's length / W. Table\n"
         "frame i + 1, which takes pitch frame i, sounds from i times its interval on: the\n"
         "two start together when the step equals the interval.\n";
}

// Prints the usage and details of one row, then a shorter wording of the shared options than
// printHelp has, so a change to --config, --no-config or --verbose concerns both functions.
void printCommandHelp(const Subcommand& s, std::ostream& out) {
  out << "usage: veltrano-cli " << s.usage << "\n\n"
      << s.details
      << "\noptions of every command:\n"
         "  --config FILE   use FILE as the configuration (default: the application's own)\n"
         "  --no-config     use the built-in settings, read and write no configuration\n"
         "                  (default: off)\n"
         "  --verbose       print the run log on standard error (default: off)\n";
}

// Compares the whole word and its case: "info" is found, "Info" and "inf" are not. An unknown name
// gives null; any other result points into the static table and needs no release.
const Subcommand* subcommandNamed(const std::string& name) {
  for (const Subcommand& s : subcommands())
    if (name == s.name) return &s;
  return nullptr;
}

// Looks at every word, whatever its position, so "new --help" prints help and does not save a
// file, and a --help that follows an option such as --config counts as a request too.
bool asksForHelp(const std::vector<std::string>& words) {
  return std::ranges::any_of(words,
                             [](const std::string& w) { return w == "--help" || w == "-h"; });
}

// Runs one command and lets no standard exception out: bad usage becomes 2, other failures become
// 1. The words come as a private copy, because --verbose is removed from them before the rest is
// moved on.
int runSubcommand(const Subcommand& s, std::vector<std::string> words, std::ostream& out,
                  std::ostream& err) {
  // Made before the try block so that the handlers can still report when building `io` itself
  // fails, as it does when --verbose is given twice. It needs no run log, hence the false.
  const CommandStreams failures(s.name, out, err, false);
  try {
    // --verbose has to be taken out here, before the words are moved into CommandArgs; left among
    // them it would be refused later as an unknown option.
    CommandStreams io(s.name, out, err, takeOnce(words, "--verbose"));
    // CommandArgs is built inside the try block because its constructor already checks --set,
    // --config and --no-config and throws UsageError for bad ones.
    return s.run(CommandArgs(std::move(words), s.missingConfiguration, s.settings), io);
  } catch (const UsageError& e) {
    // UsageError and InputError must be caught ahead of std::exception, which is a base of both.
    // In the other order a usage mistake would end with 1 and lose its message to the general
    // wording.
    failures.report(e.what());
    return 2;
  } catch (const InputError& e) {
    failures.report(e.what());
    return 1;
  } catch (const std::exception& e) {
    // The text of what() is not shown for these; describeFailure picks wording that is fit for the
    // user.
    failures.report(describeFailure(e));
    return 1;
  }
}

// Results that did not arrive are a failure, whatever the command did.
int checkedOutput(int code, std::ostream& out, std::ostream& err) {
  // Buffered text may fail only once it is flushed, for example on a full disk, so the stream's
  // state is tested after this call.
  out.flush();
  if (out) return code;
  // The reason may come back empty; the message then ends without a colon.
  const std::string reason = writeFailureOf(out);
  err << "veltrano-cli: the results could not be written to standard output"
      << (reason.empty() ? "" : ": " + reason) << '\n';
  // A failure the command already had keeps its code: 0 becomes 1, while 1 and 2 stay as they are.
  return code == 0 ? 1 : code;
}

} // namespace

// Decides by the first word alone whether this is a general request or a command. Options
// therefore cannot stand in front of the command: "--verbose info take.wav" is reported as the
// unknown command '--verbose'.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // This test also guards the reads of args[0] below. A call without words counts as bad usage, so
  // the help goes to the error stream with code 2, whereas help that was asked for goes to the
  // output with 0.
  if (args.empty()) {
    printHelp(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    printHelp(out);
    return checkedOutput(0, out, err);
  }
  if (args[0] == "--version") {
    out << gstrVersion << '\n';
    return checkedOutput(0, out, err);
  }
  const bool helpCommand = args[0] == "help";
  // After this return, "help" is known to have a second word, which makes args[1] below valid.
  if (helpCommand && args.size() == 1) {
    printHelp(out);
    return checkedOutput(0, out, err);
  }
  // Refers to an element of args and copies nothing; args outlives every use of it here.
  const std::string& name = helpCommand ? args[1] : args[0];
  if (const Subcommand* s = subcommandNamed(name)) {
    // For "info take.wav" this is just "take.wav". After "help" it still holds the command's name,
    // which does no harm because that case returns before the words are run.
    const std::vector<std::string> words(args.begin() + 1, args.end());
    // Help is answered before an option is parsed, so it works even when the other words are wrong
    // or incomplete.
    if (helpCommand || asksForHelp(words)) {
      printCommandHelp(*s, out);
      return checkedOutput(0, out, err);
    }
    // The command has finished by the time checkedOutput flushes, and failed runs pass through as
    // well, so partial results that were lost are reported next to the command's own error.
    return checkedOutput(runSubcommand(*s, words, out, err), out, err);
  }
  // Names the word that was looked up, which after "help" is the second one: "help foo" reports
  // 'foo'.
  err << "veltrano-cli: unknown command '" << name << "'\n";
  printHelp(err);
  return 2;
}
