// One translation by the front end: UTF-8 text in, UTF-8 English out, through one run of the
// engine in a private working directory.
//
// The engine speaks code page 437, is configured by a header inside its source file, reports
// errors in message boxes, always exits with 0 and tells a window of class "BREVO" when it has
// finished. The front end bridges that to a command line: it writes the source with its own
// header, owns the "BREVO" window (in a runtime directory of its own, so that two front ends
// running at once never hear each other's engine), starts the engine, waits for its end and
// converts the target back. Nothing is left behind in any case.
#ifndef FRONTEND_TRANSLATE_H_
#define FRONTEND_TRANSLATE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/options.h"
#include "platform/status.h"

namespace frontend {

// The names under which the engine, started in the working directory, sees the dictionaries.
// They are links, so the engine's upper-casing of its directory settings cannot spoil a path.
inline constexpr const char* kDictionaryLink = "dict";
inline constexpr const char* kUserDictionaryLink = "user";

// The engine's source file: the settings header that carries `options`, an empty line that ends
// the header (so a text that begins with lines looking like settings is still translated), then
// `utf8_text` in code page 437 with CR LF line ends. Characters code page 437 lacks are counted
// in `*replaced`.
std::string MakeSource(const Options& options, bool has_user_dictionary, std::string_view utf8_text,
                       int* replaced);

// The engine's target (code page 437, CR LF) as UTF-8 with LF, or CR LF when `crlf`.
std::string TargetToUtf8(std::string_view cp437, bool crlf);

// Messages that mean the engine gave up (the others, such as a missing user dictionary, are
// warnings: the run went on); the list is the engine's and the front end's (platform/ui/front_end.h).
bool IsFailureMessage(std::string_view message);

struct Outcome {
  // Failed: the program exits with 1. The message is the front end's own reason, and empty when
  // the engine gave up and its messages (engine_messages, shown already) say why.
  platform::Status status = platform::Status::Ok();
  std::string english;                       // the converted target
  std::vector<std::string> messages;         // the front end's own notes for the user, in UTF-8
  std::vector<std::string> engine_messages;  // what the engine reported (and showed), UTF-8
  bool partial = false;  // the user ended the run early: `english` is what was done (exit 1)
  // TranslateSegments only: the English of each segment, in order, one entry per segment.
  std::vector<std::string> segments;
};

// Adds to `outcome` what the engine's run report at `path` tells (words dropped, a stopped
// run); a missing report tells nothing.
void ReadRunReport(const std::string& path, Outcome* outcome);

// The main dictionary that Translate uses when none is named: the one the set-up script
// builds beside the programs, found from this program's path.
std::string DefaultDictionaryDir(const std::string& program_path);

// Runs one translation of `utf8_text`. `program_path` is this program's own path (argv[0] or
// /proc/self/exe), from which the engine and the default dictionary are found.
Outcome Translate(const Options& options, std::string_view utf8_text,
                  const std::string& program_path);

// Translates a list of plain text segments in one run of the engine: the way in for callers
// that keep the layout of a document themselves. Each segment (a paragraph, a heading, a table
// cell, the text of an element...) is read as a paragraph of its own; its line breaks and runs
// of blanks count as single blanks. `outcome.segments` gets one entry per segment: its English
// as running text on one line, with no line end and no blanks around it (an empty or blank
// segment gives an empty one), with one reading per word and the quote marks of the Spanish as
// `options` ask, and every character the engine cannot hold put back where it stood. No
// segment ever merges with its neighbours. `outcome.english` stays empty. Of the options,
// `wrap`, `running_text` and `crlf` do not apply: they are the layout's.
Outcome TranslateSegments(const Options& options, const std::vector<std::string>& segments,
                          const std::string& program_path);

// How a caller other than the command line runs the engine (a server's long-lived worker):
// given the options and one source text, it gives what Translate would.
using EngineRun = std::function<Outcome(const Options&, std::string_view utf8_text)>;
Outcome TranslateSegments(const Options& options, const std::vector<std::string>& segments,
                          const EngineRun& run);

// A whole plain text for its reader: its layout kept (frontend/layout.h), its segments
// translated by TranslateSegments, `options.wrap`, `running_text` and `crlf` applied. A long
// text is translated in parts of about 512 KB cut at paragraph starts (one run of the engine
// each; the English is the same), so that only one part's working copies are held at a time.
Outcome TranslateForReader(const Options& options, std::string_view utf8_text,
                           const std::string& program_path);
Outcome TranslateForReader(const Options& options, std::string_view utf8_text,
                           const EngineRun& run);

}  // namespace frontend

#endif  // FRONTEND_TRANSLATE_H_
