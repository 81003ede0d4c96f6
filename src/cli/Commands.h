#pragma once

#include "CliSupport.h"

#include <iosfwd>

// One function per subcommand; each returns the exit code or throws UsageError / InputError.
int runInfo(CommandArgs args, std::ostream& out);
int runNew(CommandArgs args, std::ostream& out);
int runConvert(CommandArgs args, std::ostream& out);
int runSynth(CommandArgs args, std::ostream& out);
int runPitch(CommandArgs args, std::ostream& out);
int runFormants(CommandArgs args, std::ostream& out);
int runSpectrogram(CommandArgs args, std::ostream& out);
