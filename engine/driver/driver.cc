#include "engine/driver/driver.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/choose/choose.h"
#include "engine/conjugation/conjugation.h"
#include "engine/core/report.h"
#include "engine/core/run_report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/status_window.h"
#include "engine/dictionary/dictionary_check.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/driver/notify.h"
#include "engine/generate/reader/passes.h"
#include "engine/identify/identify.h"
#include "engine/lexicon/english_forms.h"
#include "engine/lexicon/user_dictionary.h"
#include "engine/lookup/lookup.h"
#include "engine/output/output.h"
#include "engine/reader/reader.h"
#include "formats/trace_file.h"
#include "platform/os/environment.h"
#include "platform/os/fatal.h"
#include "platform/os/files.h"
#include "platform/ui/front_end.h"

namespace driver {

using core::CloseSourceFile;
using core::CreateStatusWindow;
using core::CurrentRun;
using core::InitSentence;
using core::IntToText;
using core::OpenSourceFile;
using core::PaintStatusWindow;
using core::ReadSourceLine;
using core::ReportError;
using core::ResetRunState;
using core::RunState;
using core::SeekSource;
using core::SetTargetFile;
using core::ShowProgress;
using core::SourceAtEnd;
using core::SourcePosition;
using core::Text;
using core::Trim;
using core::UpperCase;
using reader::ReadPhase;

namespace {

// The target file is opened and closed here, because the closing order (main dictionary,
// progress, source, target) is the run loop's; WriteTarget finds it in the run state.
void CloseTarget() {
  std::FILE* file = CurrentRun().target_file;
  if (file == nullptr) {
    return;
  }
  SetTargetFile(nullptr);
  // The last buffered English text reaches the disk only here; losing it silently would leave
  // a target that looks complete.
  if (std::fclose(file) != 0) {
    platform::FatalError("Run-time error 101: disk write error (target file: close, errno " +
                         std::to_string(errno) + ")");
  }
}

void Run(void (*hook)()) {
  if (hook != nullptr) {
    hook();
  }
}

bool IsYes(const Text& value) {
  return value == "YES" || value == "TRUE";
}

// Applies one upper-cased header line; false when it is not a setting, which ends the header.
bool ApplySetting(const Text& line) {
  const int equals = line.Find('=');
  if (equals < 0) {
    return false;
  }
  const Text key = Trim(line.Substr(0, equals));
  const Text value = Trim(line.Substr(equals + 1));
  RunState& run = CurrentRun();
  if (key == "$TEST") {
    run.TestMode = IsYes(value);
  } else if (key == "$DEBUG") {
    run.DebugMode = IsYes(value);
  } else if (key == "$INTERACTIVE") {
    run.InteractiveMode = IsYes(value);
  } else if (key == "$CONTRACTIONS") {
    run.ContractionsMode = IsYes(value);
  } else if (key == "$MAINDICTIONARY") {
    run.MainDictionaryDir = value;
  } else if (key == "$USERDICTIONARY") {
    run.UserDictionaryDir = value;
  } else {
    return false;
  }
  return true;
}

// Directory settings are prefixes that file names are appended to.
void EndWithBackslash(Text& directory) {
  if (!directory.empty() && !directory.EndsWith("\\")) {
    directory += '\\';
  }
}

// The settings at the very top of the source. The line that ends the header is put back, so
// the translation starts with it.
void ReadSettingsHeader() {
  while (!SourceAtEnd()) {
    const int64_t line_start = SourcePosition();
    if (!ApplySetting(UpperCase(ReadSourceLine()))) {
      SeekSource(line_start);
      break;
    }
  }
  EndWithBackslash(CurrentRun().MainDictionaryDir);
  EndWithBackslash(CurrentRun().UserDictionaryDir);
}

// Start-up up to the sentence loop; false when the run is to stop (the user has been told).
bool StartUp(int argc, char** argv, const Phases& phases) {
  RunState& run = CurrentRun();
  InitSentence();
  Run(phases.load_tables);
  if (argc != 3) {
    ReportError(Text(platform::front_end::kUsage));
    return false;
  }
  // The target is created only when the source could be opened, so a mistyped source name
  // never empties an existing target.
  // Opening the target empties it, so a target that is the source itself (under another name
  // or through a link) would be destroyed while it is still being read.
  if (platform::files::IsSameFile(argv[1], argv[2])) {
    ReportError(Text(platform::front_end::kSourceIsTarget));
    return false;
  }
  int error = 0;
  std::FILE* target = nullptr;
  if (!OpenSourceFile(argv[1])) {
    error = errno;
  } else {
    target = platform::files::OpenFile(argv[2], "wb");
    if (target == nullptr) {
      error = errno;
    }
  }
  if (error != 0) {
    ReportError(platform::front_end::kCannotOpenFiles + IntToText(error));
    return false;
  }
  SetTargetFile(target);
  ReadSettingsHeader();
  // Not a header setting: the source's header is the user's text, while the reader's rules are
  // the front end's choice for the whole run.
  run.ReaderRules =
      platform::environment::GetOr(platform::front_end::kReaderRulesVariable, "") == "1";
  Run(phases.load_user_dictionary);
  if (!CreateStatusWindow()) {
    ReportError(Text(platform::front_end::kCannotCreateStatusWindow));
    return false;
  }
  PaintStatusWindow();
  ShowProgress();
  Run(phases.open_main_dictionary);
  if (run.StopRequested) {
    return false;
  }
  if (run.DebugMode) {
    // Emptied once per run; every trace line after this appends to it.
    // Never through a link: the current directory may be one that others can write to.
    if (std::FILE* trace =
            platform::files::OpenForWritingNoFollow(formats::trace_file::kFileName, "wb")) {
      std::fclose(trace);
    }
  }
  run.EndOfInput = SourceAtEnd();
  run.PendingText.clear();
  return true;
}

void CloseFiles(const Phases& phases) {
  Run(phases.close_main_dictionary);
  ShowProgress();
  CloseSourceFile();
  CloseTarget();
}

void TranslateSentences(const Phases& phases) {
  RunState& run = CurrentRun();
  void (*const kSteps[])() = {phases.identify, phases.lookup, phases.choose, phases.generate,
                              phases.finish};
  for (;;) {
    if (run.StopRequested) {
      return;  // files are left to the end of the process
    }
    if (run.EndOfInput) {
      CloseFiles(phases);
      return;
    }
    ReadPhase();
    ++run.sentences_read;
    if (run.StopRequested) {
      return;
    }
    for (void (*step)() : kSteps) {
      Run(step);
      if (run.StopRequested) {
        return;
      }
    }
  }
}

// The one way back to the start of a run, also when a test runs several in one process:
// whatever an earlier run left open is closed, and every run-wide value returns to its start
// (the tables loaded at start-up never change and need no reset).
void StartFromNothing() {
  CloseSourceFile();
  if (std::FILE* target = CurrentRun().target_file) {
    std::fclose(target);
  }
  dictionary::CloseMainDictionary();
  lexicon::ResetUserDictionary();
  ResetRunState();
}

void LoadTables() {
  conjugation::LoadIrregularForms();
  identify::LoadCommonVerbForms();
}

void LoadUserDictionary() {
  lexicon::LoadUserDictionary();
  lexicon::IndexUserDictionary();
}

void OpenMainDictionaryStep() {
  OpenMainDictionaryOfRun();
}

}  // namespace

bool OpenMainDictionaryOfRun() {
  RunState& run = CurrentRun();
  const platform::Status opened = dictionary::OpenMainDictionary(run.MainDictionaryDir.view());
  if (!opened.ok()) {
    // The user is told the error code alone.
    ReportError(platform::front_end::kCannotOpenMainDictionary + IntToText(opened.code()));
    run.StopRequested = true;
    return false;
  }
  if (dictionary::CheckMainDictionary(run.MainDictionaryDir.view()) ==
      dictionary::DictionaryVerdict::kMismatched) {
    dictionary::CloseMainDictionary();
    ReportError(Text(platform::front_end::kMismatchedMainDictionary));
    run.StopRequested = true;
    return false;
  }
  // For a reader, the English word forms that the dictionary build found where the engine's
  // rules would be wrong; the literal rules keep their own.
  if (run.ReaderRules) {
    lexicon::LoadEnglishForms(run.MainDictionaryDir.view());
  } else {
    lexicon::ClearEnglishForms();
  }
  return true;
}

const Phases& EnginePhases() {
  static const Phases kEngine = {
      .load_tables = LoadTables,
      .load_user_dictionary = LoadUserDictionary,
      .open_main_dictionary = OpenMainDictionaryStep,
      .close_main_dictionary = dictionary::CloseMainDictionary,
      .identify = identify::IdentifyPhase,
      .lookup = lookup::LookupPhase,
      .choose = choose::ChoosePhase,
      .generate = generate::RunGeneratePhase,
      .finish = output::OutputPhase,
  };
  return kEngine;
}

void RunWithoutNotice(int argc, char** argv, const Phases& phases) {
  StartFromNothing();
  if (StartUp(argc, argv, phases)) {
    TranslateSentences(phases);
  } else {
    CurrentRun().StopRequested = true;
  }
  core::WriteRunReport();
}

int RunTranslator(int argc, char** argv, const Phases& phases) {
  RunWithoutNotice(argc, argv, phases);
  NotifyFrontEnd();
  return 0;
}

}  // namespace driver
