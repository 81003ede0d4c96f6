#include "Cli.h"

#include "Commands.h"
#include "document/Version.h"

#include <functional>
#include <ostream>

namespace {

struct Subcommand {
  const char* name;
  const char* usage;
  std::function<int(CommandArgs, std::ostream&)> run;
};

const std::vector<Subcommand>& subcommands() {
  static const std::vector<Subcommand> list = {
      {"info", "info --new | IN       print the key facts of a new document or of IN", runInfo},
      {"new", "new OUT.stk           save a new document as a parameter file", runNew},
      {"convert", "convert IN OUT.stk    open IN as the workstation does, save it as OUT.stk",
       runConvert},
      {"synth", "synth IN|--new OUT.wav  synthesize a file or a new document into a WAV file",
       runSynth},
      {"pitch",
       "pitch IN [--synth]    print time_ms,f0_hz of the model's (or the synthesis') pitch track",
       runPitch},
      {"formants", "formants IN [--columns W] [--rows H]  print the model's formant frames",
       runFormants},
      {"spectrogram",
       "spectrogram IN OUT.png [--columns W] [--rows H]  write the model's "
       "spectrogram with formant dots",
       runSpectrogram},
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
         "  --no-config           built-in settings, no configuration read or written\n";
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
  for (const Subcommand& s : subcommands()) {
    if (args[0] != s.name) continue;
    try {
      return s.run(CommandArgs({args.begin() + 1, args.end()}), out);
    } catch (const UsageError& e) {
      err << "veltrano-cli " << s.name << ": " << e.what() << '\n';
      return 2;
    } catch (const InputError& e) {
      err << "veltrano-cli " << s.name << ": " << e.what() << '\n';
      return 1;
    } catch (const std::exception& e) {
      err << "veltrano-cli " << s.name << ": " << e.what() << '\n';
      return 1;
    }
  }
  err << "veltrano-cli: unknown command '" << args[0] << "'\n";
  printHelp(err);
  return 2;
}
