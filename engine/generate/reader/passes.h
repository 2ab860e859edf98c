// The generation phase with the reader's rules: one ordered table of passes, the literal ones
// (generate.h) and the reader's between them, each traced under its name in debug mode. The
// verb phrases and the word order run with the reader's extension points filled.
#ifndef ENGINE_GENERATE_READER_PASSES_H_
#define ENGINE_GENERATE_READER_PASSES_H_

#include <span>

#include "engine/generate/generate.h"

namespace generate {

// The reader's passes in the order they run.
std::span<const Pass> ReaderPasses();

// The phase as the run asks for it: the reader's passes while core::CurrentRun().ReaderRules is
// on, the literal GeneratePhase otherwise.
void RunGeneratePhase();

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_PASSES_H_
