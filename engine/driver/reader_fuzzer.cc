// Fuzz target for the sentence reader and the settings header, the parsers of the engine's
// outside input. Built with -DLOR_FUZZ=ON by clang (libFuzzer); run it from a scratch
// directory, since whole runs write their files ("DEBUG.TXT", the target) there:
//
//   mkdir -p /tmp/reader-fuzz && cd /tmp/reader-fuzz && BUILD/engine/driver/reader_fuzzer
//   -max_total_time=60
//
// The first byte picks the mode: bit 0 test mode, bit 1 a whole run through RunTranslator (the
// settings header, then every sentence). What must hold for any bytes: the reading ends, with
// fewer sentences than there are bytes, and the word store never holds an empty word.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/driver/driver.h"
#include "engine/reader/reader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui.h"

namespace {

void CheckSentence() {
  for (int i = 1; i <= core::WordCount(); ++i) {
    if (core::GetSpanish(i).empty()) {
      std::abort();
    }
  }
}

void ReadAll(const uint8_t* data, size_t size, bool test_mode) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    return;
  }
  std::fwrite(data, 1, size, file);
  std::rewind(file);
  core::ResetRunState();
  core::CurrentRun().TestMode = test_mode;
  if (!core::AttachSourceFile(file)) {
    return;
  }
  size_t sentences = 0;
  while (!core::CurrentRun().EndOfInput) {
    reader::ReadPhase();
    CheckSentence();
    if (++sentences > size + 1) {
      std::abort();  // the reader is not moving on
    }
  }
  core::ClearSentence();
  core::CloseSourceFile();
}

// Counts sentences through the one hook that sees every one of them.
size_t run_sentences = 0;
size_t run_limit = 0;
void CountSentence() {
  CheckSentence();
  if (++run_sentences > run_limit) {
    std::abort();
  }
}

void RunWhole(const uint8_t* data, size_t size) {
  std::FILE* source = std::fopen("source.txt", "wb");
  if (source == nullptr) {
    return;
  }
  std::fwrite(data, 1, size, source);
  std::fclose(source);
  run_sentences = 0;
  run_limit = size + 1;
  driver::Phases phases;
  phases.identify = CountSentence;
  char program[] = "lor", source_name[] = "source.txt", target_name[] = "target.txt";
  char* argv[] = {program, source_name, target_name, nullptr};
  driver::RunTranslator(3, argv, phases);
  core::ClearSentence();
  // Each run makes a status window and reports "Can't find window.": forget both.
  platform::ui::HeadlessMessageLog().clear();
  platform::ui::ResetUi();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  // Never the user's real window registry.
  setenv("LOR_RUNTIME_DIR", "fuzz-runtime", 0);
  const uint8_t mode = data[0];
  if (mode & 2) {
    RunWhole(data + 1, size - 1);
  } else {
    ReadAll(data + 1, size - 1, (mode & 1) != 0);
  }
  return 0;
}
