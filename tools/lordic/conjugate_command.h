// `lordic conjugate MODEL INFINITIVE [--cp437]`: every form of a Spanish verb under one
// conjugation model, as the engine's morphology generates them when it looks for the verb in a
// sentence. It lets a user pick the model of a new dictionary verb (try the models, keep the one
// whose forms are right) and shows the conjugator's work from outside.
//
// Output: 63 lines, one per verb form number (1 to 60 = (tense code - 1) * 6 + person, 61 the
// gerund, 62 the past participle, 63 the infinitive): the number, the form's tags as the
// morphology writes them into entries ("{PRESENT TENSE}{FIRST PERSON}", ...) and the form; "-"
// where Spanish has no such form, nothing where the model cannot build it for this verb (a
// model 80 participle of another ending). UTF-8, or the engine's code page 437 bytes with
// --cp437. The infinitive may be given in either; it is lower-cased.
//
// Exit codes: 0 done (also for --help), 1 the output could not be written, 2 wrong use (a
// model outside 1 to 80, a word that is not an infinitive, a missing or extra argument); wrong
// use prints one line to `err`.
#ifndef TOOLS_LORDIC_CONJUGATE_COMMAND_H_
#define TOOLS_LORDIC_CONJUGATE_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace lordic {

// `args` are the words after "conjugate". Writes to standard output and standard error.
int RunConjugateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_CONJUGATE_COMMAND_H_
