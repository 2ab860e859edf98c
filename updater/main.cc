// mivaddx: applies the change file "MIVUSER.DAT" of the current directory to the
// English-to-Spanish main dictionary "BREVODIC.DAT"/"BREVODIC.NDX" there (updater/update.h).
// It takes no arguments. Exit status 0 when every change was applied, 1 otherwise.
//
// Two switches exist for the crash tests only, as environment variables:
// MIVADDX_TEST_KILL_AT=N kills the process (SIGKILL) right before its N-th write to the disk,
// and MIVADDX_TEST_RECORDS_PER_COMMIT=N applies N records per transaction.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "platform/os/crash_point.h"
#include "platform/os/environment.h"
#include "updater/update.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string arg = argv[1];
    const bool help = arg == "--help" || arg == "-h";
    (help ? std::cout : std::cerr)
        << "usage: mivaddx\n\n"
           "Applies the change file MIVUSER.DAT of the current directory to the\n"
           "English-to-Spanish main dictionary BREVODIC.DAT and BREVODIC.NDX there, one line\n"
           "per change, and writes the receipt MIVUSER.RCP when every change was applied.\n"
           "Exit status: 0 every change applied, 1 otherwise.\n";
    return help ? 0 : 2;
  }
  updater::UpdateOptions options;
  const std::optional<std::string> kill_at = platform::environment::Get("MIVADDX_TEST_KILL_AT");
  platform::CrashPoint crash_point(kill_at ? kill_at->c_str() : nullptr);
  if (crash_point.armed()) {
    options.before_write = [&crash_point] { crash_point.Pass(); };
  }
  if (const auto per_commit = platform::environment::Get("MIVADDX_TEST_RECORDS_PER_COMMIT")) {
    options.records_per_commit = std::max(1L, std::atol(per_commit->c_str()));
  }
  return updater::RunUpdate(options, std::cout, std::cerr);
}
