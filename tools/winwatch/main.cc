// winwatch: watch the messages posted to a window of a given class, or post one (winwatch.h).
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/fatal.h"
#include "tools/winwatch/winwatch.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunReportingExceptions(
      "winwatch", [&] { return winwatch::Run(args, std::cout, std::cerr); });
}
