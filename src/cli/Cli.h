#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// veltrano-cli: the workstation's core without windows, for batch work. Results go to `out`;
// errors and warnings, and with --verbose the run log, go to `err` and nowhere else.
// Exit codes: 0 success, 1 bad input or a failed write (of standard output too: results that
// did not arrive are no success), 2 bad usage.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
