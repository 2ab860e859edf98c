// How long the conjugator takes to produce all 63 forms of one verb, which is what the
// morphology asks of it for every candidate verb of a sentence word. The goal is microseconds
// per verb. Run: conjugation_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <string_view>

#include "engine/conjugation/conjugation.h"

namespace {

using conjugation::ConjugateVerb;
using core::Text;

struct Verb {
  int model;
  std::string_view infinitive;  // code page 437
  const char* label;            // UTF-8, for the report
};

// One verb per mechanism: regular, derived through the walk (several changes, a diphthong
// split, a deletion), the model verb itself, and model 80's participle rule.
constexpr Verb kVerbs[] = {
    {1, "hablar", "hablar"},
    {54, "componer", "componer"},
    {19, "encontrar", "encontrar"},
    {58, "sonre\xA1r", "sonreír"},
    {41, "ir", "ir"},
    {80, "escribir", "escribir"},
};

// All 63 forms in the morphology's order: forms 1 to 60, the participles, the infinitive.
void ConjugateAllForms(const Text& infinitive, int model) {
  for (int form = 1; form <= 60; ++form) {
    Text text = ConjugateVerb(model, (form - 1) / 6 + 1, (form - 1) % 6 + 1, infinitive);
    benchmark::DoNotOptimize(text);
  }
  Text gerund = ConjugateVerb(model, conjugation::kPresentParticiple, 1, infinitive);
  benchmark::DoNotOptimize(gerund);
  Text participle = ConjugateVerb(model, conjugation::kPastParticiple, 1, infinitive);
  benchmark::DoNotOptimize(participle);
  Text itself = infinitive;
  benchmark::DoNotOptimize(itself);
}

void BM_AllFormsOfOneVerb(benchmark::State& state) {
  const Verb& verb = kVerbs[state.range(0)];
  const Text infinitive(verb.infinitive);
  for (auto _ : state) {
    ConjugateAllForms(infinitive, verb.model);
  }
  state.SetLabel(std::string(verb.label) + ", model " + std::to_string(verb.model));
  state.SetItemsProcessed(state.iterations() * 63);
}
BENCHMARK(BM_AllFormsOfOneVerb)
    ->DenseRange(0, static_cast<int>(std::size(kVerbs)) - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadIrregularForms(benchmark::State& state) {
  for (auto _ : state) {
    conjugation::LoadIrregularForms();
  }
}
BENCHMARK(BM_LoadIrregularForms)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  conjugation::LoadIrregularForms();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
