// The whole life of one run of the engine, on top of all the phases: command line, the source
// and target files, the settings header, start-up, the sentence loop through the phases, the
// closing of the files and the notification of the front end.
//
// The loop calls the steps of a `Phases` table: EnginePhases() holds the real ones, in the order
// one sentence meets them. The table is the seam through which the driver's tests watch the
// order of the steps, stop the run inside any one of them and make the output fail, without a
// dictionary. A step left as nullptr is skipped. Every step does its own StopRequested check on
// entry and its own TraceSentence under its title; the driver tests StopRequested after each one.
#ifndef ENGINE_DRIVER_DRIVER_H_
#define ENGINE_DRIVER_DRIVER_H_

namespace driver {

struct Phases {
  // Start-up step 1, after InitSentence: the conjugation tables and the identify phase's tables.
  void (*load_tables)() = nullptr;
  // After the settings header: LoadUserDictionary then IndexUserDictionary. Its problems are
  // reported by the hook and never stop the run.
  void (*load_user_dictionary)() = nullptr;
  // After the status window: opens "LOR.DIC" and "LOR.NDX" under MainDictionaryDir. On failure
  // the hook reports it and sets StopRequested.
  void (*open_main_dictionary)() = nullptr;
  // At the end of input, first of the closing steps.
  void (*close_main_dictionary)() = nullptr;
  // The sentence loop, in this order, after ReadPhase.
  void (*identify)() = nullptr;
  void (*lookup)() = nullptr;
  void (*choose)() = nullptr;
  void (*generate)() = nullptr;
  void (*finish)() = nullptr;  // the output phase: writes the sentence through WriteTarget
};

// The engine's own steps: the conjugation and identify tables, the user and main dictionaries,
// then ReadPhase's followers IdentifyPhase, LookupPhase, ChoosePhase, GeneratePhase and
// OutputPhase.
const Phases& EnginePhases();

// The start-up step that opens the main dictionary of MainDictionaryDir and checks that its two
// files belong together. A failure is told with ReportError ("can't open main translation
// database. ioresult = " and the code of the first file that failed, or "... LOR.NDX does not
// belong to LOR.DIC"), sets StopRequested and leaves nothing open. Returns whether it is open.
bool OpenMainDictionaryOfRun();

// Runs the engine with the program's `argc` and `argv` (argv[0] is the program; exactly two
// arguments follow: the source file name and the target file name). Failures are told to the
// user through ReportError only; the front end is notified as the last action in every case
// that does not end the process through the run-time error report. Always returns 0, the
// process's exit code.
int RunTranslator(int argc, char** argv, const Phases& phases = EnginePhases());

// The same run without the notification at the end, for a caller that tells its end in another
// way: a worker that translates one source after another and answers over a pipe. Every run
// starts from nothing, as a new process would.
void RunWithoutNotice(int argc, char** argv, const Phases& phases = EnginePhases());

}  // namespace driver

#endif  // ENGINE_DRIVER_DRIVER_H_
