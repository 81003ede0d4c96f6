#include "Cli.h"
#include "DescriptorOutput.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
  // A reader that closed the pipe is a failed write, reported with its reason and exit code 1,
  // not a silent end by signal.
  std::signal(SIGPIPE, SIG_IGN);
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return runCli(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
}
