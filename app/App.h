#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace App {

// Parses the command line and runs the game; returns the process exit status
// (0 fine, 1 a failure while running, 2 a bad command line).
int Main(const std::vector<std::string>& args);

int Run(const CommandLine& options);

}  // namespace App
