// Translating a lot: many files, whole directories and large files, on every processor.
//
// Each text file is read, handed to the engine in pieces (a large file is cut at paragraph breaks,
// frontend/split.h) and written back whole. Every piece is one run of `brevo translate` on a
// private copy of it, in a working directory of its own as a single translation has, so up to
// `jobs` engines run at once and nothing is shared between them. A piece starts at a paragraph
// after a blank line, where neither the layout, the quote marks nor the choice among readings
// looks across, so the joined English is the English of one run over the file.
//
// Outputs are written to a temporary file beside the final one and renamed over it, so an
// interrupted run never leaves a half-written output under its final name. A file that fails
// (unreadable, not text, vanished, a failed engine) is reported with its reason and the others
// still finish. Ctrl+C (or SIGTERM, SIGHUP) stops every engine and removes every working
// directory and temporary output. A document (frontend/documents) keeps its format: it goes
// whole to one run, which writes it back translated.
#ifndef FRONTEND_BATCH_H_
#define FRONTEND_BATCH_H_

#include <ostream>
#include <string>
#include <vector>

#include "frontend/options.h"

namespace frontend {

// One file to translate and where its English goes ("-": standard output).
struct BatchFile {
  std::string input;
  std::string output;
};

// Whether the command asks for a batch into a directory: several inputs, a directory as
// input, or an output that is a directory (existing, or named with a final "/").
bool WantsOutputDirectory(const Options& options);

// The files of `options.inputs` and their outputs under `output_dir`: a file as DIR/its name, a
// directory's files (all subdirectories, links followed) as DIR/their path inside it. Problems
// (a missing input, a directory loop, two inputs for one output) go to `*problems`, one line
// each, naming the file.
std::vector<BatchFile> PlanOutputDirectory(const Options& options, const std::string& output_dir,
                                           std::vector<std::string>* problems);

// The number of engines to run: `options.jobs`, or the number of processors. 1 when the user
// chooses interactively or keeps a trace file, which one engine at a time can do.
int EffectiveJobs(const Options& options);

// Whether `options` (one input, one output) is worth a batch: several engines and an input
// file large enough to cut. Standard input is read by the caller and never cut here.
bool WorthCutting(const Options& options, size_t input_bytes);

struct BatchSettings {
  int jobs = 1;
  bool overwrite = true;          // an existing output may be replaced
  bool show_progress = false;     // the progress line on `errors`
  bool progress_in_place = true;  // redrawn in place (a terminal) rather than line by line
  bool text_only = true;          // a file with NUL bytes is refused as not text
  bool show_notes = true;         // notes such as the characters replaced, once per file
  std::string program;            // this program, started for every piece
};

// Translates `files`. `problems` found while planning are reported first and count as failed
// files. Messages go to `errors`, the English of a "-" output to `out`. Returns 0 when every
// file was translated, 1 when any failed, 130 (and stops everything) when interrupted.
int RunBatch(const Options& options, const std::vector<BatchFile>& files,
             const std::vector<std::string>& problems, const BatchSettings& settings,
             std::ostream& out, std::ostream& errors);

// The arguments of the run of `brevo translate` that translates one piece, `input` into
// `output`, with the settings of `options` that reach the engine; a document (`format` not
// empty) is read in that format.
std::vector<std::string> PieceArguments(const Options& options, const std::string& input,
                                        const std::string& output, const std::string& format = "");

}  // namespace frontend

#endif  // FRONTEND_BATCH_H_
