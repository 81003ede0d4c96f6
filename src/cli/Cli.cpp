#include "Cli.h"

#include "Commands.h"
#include "document/Version.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

struct Subcommand {
  const char* name;
  const char* usage;
  // Only subcommands that save something write a missing configuration file.
  MissingConfiguration missingConfiguration;
  std::function<int(CommandArgs, CommandStreams&)> run;
};

const std::vector<Subcommand>& subcommands() {
  constexpr MissingConfiguration kSaves = MissingConfiguration::Create;
  constexpr MissingConfiguration kReads = MissingConfiguration::LeaveAlone;
  static const std::vector<Subcommand> list = {
      {"info", "info --new | IN       print the key facts of a new document or of IN", kReads,
       runInfo},
      {"new", "new OUT.stk           save a new document as a parameter file", kSaves, runNew},
      {"convert", "convert IN OUT.stk    open IN as the workstation does, save it as OUT.stk",
       kSaves, runConvert},
      {"synth", "synth IN|--new OUT.wav  synthesize a file or a new document into a WAV file",
       kSaves, runSynth},
      {"pitch",
       "pitch IN [--synth]    print time_ms,f0_hz of the model's (or the synthesis') pitch track",
       kReads, runPitch},
      {"formants", "formants IN [--columns W] [--rows H]  print the model's formant frames", kReads,
       runFormants},
      {"spectrogram",
       "spectrogram IN OUT.png [--columns W] [--rows H] [--synth]  write the model's (or the "
       "synthesis') spectrogram with formant dots",
       kReads, runSpectrogram},
      {"trace",
       "trace IN OUT.stk | IN... --out-dir DIR [--columns W] [--rows H]  enter the model's "
       "pitch, formants and formant amplitudes into the table and save it",
       kSaves, runTrace},
  };
  return list;
}

void printHelp(std::ostream& out) {
  out << "usage: veltrano-cli COMMAND [ARGS...]\n"
         "       veltrano-cli --help | --version\n\ncommands:\n";
  for (const Subcommand& s : subcommands())
    out << "  " << s.usage << '\n';
  out << "\noptions of every command:\n"
         "  --config FILE         use FILE as the application's configuration file\n"
         "  --no-config           built-in settings, no configuration read or written\n"
         "  --verbose             print the run log (\"strat synthesize\" ...) on standard error\n";
}

int runSubcommand(const Subcommand& s, std::vector<std::string> words, std::ostream& out,
                  std::ostream& err) {
  const bool verbose = std::erase(words, "--verbose") > 0;
  CommandStreams io(s.name, out, err, verbose);
  try {
    return s.run(CommandArgs(std::move(words), s.missingConfiguration), io);
  } catch (const UsageError& e) {
    io.report(e.what());
    return 2;
  } catch (const std::exception& e) {
    io.report(e.what());
    return 1;
  }
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    printHelp(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    printHelp(out);
    return 0;
  }
  if (args[0] == "--version") {
    out << gstrVersion << '\n';
    return 0;
  }
  for (const Subcommand& s : subcommands())
    if (args[0] == s.name) return runSubcommand(s, {args.begin() + 1, args.end()}, out, err);
  err << "veltrano-cli: unknown command '" << args[0] << "'\n";
  printHelp(err);
  return 2;
}
