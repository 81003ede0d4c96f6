/*
 * Declares the entry points that the subcommand table calls through one shared signature: the
 * words arrive by value, so a command can take options out of its own copy, while results, reports
 * and the run log go through the stream object it is lent.
 */
#pragma once

#include "CliSupport.h"

// One function per subcommand; each returns the exit code or throws UsageError / InputError.
int runInfo(CommandArgs args, CommandStreams& io);
int runNew(CommandArgs args, CommandStreams& io);
int runConvert(CommandArgs args, CommandStreams& io);
int runSynth(CommandArgs args, CommandStreams& io);
int runPitch(CommandArgs args, CommandStreams& io);
int runFormants(CommandArgs args, CommandStreams& io);
int runSpectrogram(CommandArgs args, CommandStreams& io);
int runSpectrum(CommandArgs args, CommandStreams& io);
int runTrace(CommandArgs args, CommandStreams& io);
int runSettings(CommandArgs args, CommandStreams& io);
int runCompare(CommandArgs args, CommandStreams& io);
int runCopySynthesis(CommandArgs args, CommandStreams& io);
int runExportKlattGrid(CommandArgs args, CommandStreams& io);
int runImportKlattGrid(CommandArgs args, CommandStreams& io);
