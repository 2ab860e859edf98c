#include "tools/lordic/import_models.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/conjugation/conjugation.h"
#include "engine/core/text.h"
#include "engine/lexicon/morphology.h"
#include "tools/lordic/import_text.h"

namespace lordic {
namespace {

using core::Text;

// The data's tense tags and the engine's tense codes. The imperfect subjunctive's two sets of
// forms share one tag and are told apart by their endings (below). The future subjunctive has
// no code in the engine.
// clang-format off
struct TenseRow {
  const char* tag;
  int tense_code;
};
constexpr TenseRow kTenseRows[] = {
    {"pri", 1}, {"pii", 2}, {"ifi", 3}, {"fti", 4}, {"cni", 5}, {"prs", 6}, {"pis", 7},
    {"imp", 9},
};
// The -se imperfect subjunctive endings by person 1 to 6.
constexpr std::string_view kSeEndings[] = {"se", "ses", "se", "semos", "seis", "sen"};
// clang-format on

int PersonOf(const lexical_data::Analysis& analysis) {
  int person = 0;
  if (analysis.HasTag("p1")) {
    person = 1;
  } else if (analysis.HasTag("p2")) {
    person = 2;
  } else if (analysis.HasTag("p3")) {
    person = 3;
  } else {
    return 0;
  }
  if (analysis.HasTag("pl")) {
    return person + 3;
  }
  return analysis.HasTag("sg") ? person : 0;
}

// The VerbFormIndex of a verb analysis, or 0 when the engine has no number for it.
int VerbFormNumber(const lexical_data::Analysis& analysis, const std::string& head) {
  if (analysis.HasTag("ger")) {
    return lexicon::kGerundForm;
  }
  if (analysis.HasTag("pp")) {
    // The morphology derives the feminine and plural participles from the masculine singular.
    const bool masculine = analysis.HasTag("m") || !analysis.HasTag("f");
    return masculine && !analysis.HasTag("pl") ? lexicon::kPastParticipleForm : 0;
  }
  for (const TenseRow& row : kTenseRows) {
    if (!analysis.HasTag(row.tag)) {
      continue;
    }
    const int person = PersonOf(analysis);
    if (person == 0) {
      return 0;
    }
    int tense = row.tense_code;
    if (tense == conjugation::kImperfectSubjunctiveRa && head.ends_with(kSeEndings[person - 1])) {
      tense = conjugation::kImperfectSubjunctiveSe;
    }
    return (tense - 1) * 6 + person;
  }
  return 0;
}

// The listed spellings of each form number in code page 437; spellings that do not convert
// can never be produced by the morphology and are simply absent here.
std::map<int, std::set<std::string>> Cp437Forms(const ListedForms& forms) {
  std::map<int, std::set<std::string>> out;
  for (const auto& [number, spellings] : forms) {
    auto& set = out[number];
    for (const std::string& spelling : spellings) {
      if (std::optional<Text> text = ExactCp437(spelling)) {
        set.insert(text->str());
      }
    }
  }
  return out;
}

int Reproduced(int model, const Text& headword, const std::map<int, std::set<std::string>>& forms,
               int give_up_after_misses) {
  int reproduced = 0;
  int misses = 0;
  for (const auto& [number, spellings] : forms) {
    const Text form = lexicon::FormOf(model, number, headword);
    if (spellings.count(form.str()) != 0) {
      ++reproduced;
    } else if (++misses > give_up_after_misses) {
      return -1;
    }
  }
  return reproduced;
}

// Whether the engine matches `word` to an entry for `headword` under `model`: the morphology's
// first-letter test included, since a suppletive form ("huelo" of "oler") is found by no model.
bool Recognised(int model, const Text& word, const Text& headword) {
  if (model == 0 || word == headword) {
    return word == headword;
  }
  if (word.empty() || headword.empty() ||
      core::LowerChar(word.front()) != core::LowerChar(headword.front())) {
    return false;
  }
  Text tags;
  return lexicon::MatchInflection(model, word, headword, &tags);
}

void FillUnrecognised(const Text& headword, const ListedForms& forms, ModelChoice& choice) {
  for (const auto& [number, spellings] : forms) {
    for (const std::string& spelling : spellings) {
      const std::optional<Text> word = ExactCp437(spelling);
      if (!word || !Recognised(choice.model, *word, headword)) {
        choice.unrecognised.emplace_back(number, spelling);
      }
    }
  }
}

int CommonEndingLength(const Text& a, const Text& b) {
  int length = 0;
  while (length < a.size() && length < b.size() &&
         a[a.size() - 1 - length] == b[b.size() - 1 - length]) {
    ++length;
  }
  return length;
}

// The best of `candidates` for a noun or adjective: the one that leaves the fewest listed
// spellings unrecognised, since each of those needs an entry of its own. No model (0) wins a
// tie, so an invariable or irregular word gets no model that would only invent forms
// ("crisiss"); among the candidates the first wins a tie.
ModelChoice ChooseNominalModel(std::string_view headword_utf8, const ListedForms& forms,
                               std::initializer_list<int> candidates) {
  ModelChoice choice;
  choice.listed = static_cast<int>(forms.size());
  const std::optional<Text> headword = ExactCp437(LowerCaseUtf8(headword_utf8));
  if (!headword) {
    FillUnrecognised(Text(), forms, choice);
    return choice;
  }
  const auto cp437_forms = Cp437Forms(forms);
  FillUnrecognised(*headword, forms, choice);
  // Without a model the entry matches the headword alone, wherever it is listed.
  for (const auto& [number, spellings] : cp437_forms) {
    choice.reproduced += spellings.count(headword->str()) != 0 ? 1 : 0;
  }
  for (int model : candidates) {
    ModelChoice candidate;
    candidate.model = model;
    candidate.listed = choice.listed;
    FillUnrecognised(*headword, forms, candidate);
    if (candidate.unrecognised.size() < choice.unrecognised.size()) {
      candidate.reproduced = Reproduced(model, *headword, cp437_forms, choice.listed);
      choice = std::move(candidate);
    }
  }
  return choice;
}

}  // namespace

ListedForms VerbFormsOf(const lexical_data::Lexeme& lexeme) {
  ListedForms forms;
  for (const lexical_data::Analysis& analysis : lexeme.analyses) {
    const std::string head = LowerCaseUtf8(analysis.HeadSurface());
    const int number = VerbFormNumber(analysis, head);
    if (number == 0) {
      continue;
    }
    std::vector<std::string>& spellings = forms[number];
    if (std::find(spellings.begin(), spellings.end(), head) == spellings.end()) {
      spellings.push_back(head);
    }
  }
  return forms;
}

bool InflectsForGender(const lexical_data::Lexeme& lexeme) {
  // Surfaces by number (0 singular, 1 plural) and gender (0 masculine, 1 feminine).
  std::set<std::string> surfaces[2][2];
  for (const lexical_data::Analysis& analysis : lexeme.analyses) {
    const int gender = analysis.HasTag("m") ? 0 : analysis.HasTag("f") ? 1 : -1;
    if (gender < 0) {
      continue;
    }
    const int number = analysis.HasTag("pl") ? 1 : 0;
    surfaces[number][gender].insert(LowerCaseUtf8(analysis.HeadSurface()));
  }
  for (const auto& by_gender : surfaces) {
    if (!by_gender[0].empty() && !by_gender[1].empty() && by_gender[0] != by_gender[1]) {
      return true;
    }
  }
  return false;
}

ListedForms NominalFormsOf(const lexical_data::Lexeme& lexeme, bool by_gender) {
  ListedForms forms;
  for (const lexical_data::Analysis& analysis : lexeme.analyses) {
    const bool plural = analysis.HasTag("pl");
    const bool both_numbers = analysis.HasTag("sp");
    std::vector<int> numbers;
    if (!by_gender) {
      numbers = both_numbers ? std::vector<int>{1, 2} : std::vector<int>{plural ? 2 : 1};
    } else {
      std::vector<int> genders;  // 0 masculine, 1 feminine
      if (analysis.HasTag("m")) {
        genders = {0};
      } else if (analysis.HasTag("f")) {
        genders = {1};
      } else {
        genders = {0, 1};
      }
      for (int gender : genders) {
        if (both_numbers || !plural) {
          numbers.push_back(gender * 2 + 1);
        }
        if (both_numbers || plural) {
          numbers.push_back(gender * 2 + 2);
        }
      }
    }
    const std::string head = LowerCaseUtf8(analysis.HeadSurface());
    for (int number : numbers) {
      std::vector<std::string>& spellings = forms[number];
      if (std::find(spellings.begin(), spellings.end(), head) == spellings.end()) {
        spellings.push_back(head);
      }
    }
  }
  return forms;
}

ModelChoice ChooseVerbModel(std::string_view infinitive_utf8, const ListedForms& forms) {
  ModelChoice choice;
  choice.listed = static_cast<int>(forms.size());
  const std::optional<Text> infinitive = ExactCp437(LowerCaseUtf8(infinitive_utf8));
  if (!infinitive) {
    FillUnrecognised(Text(), forms, choice);
    return choice;
  }
  const auto cp437_forms = Cp437Forms(forms);
  choice.model = lexicon::kFirstVerbModel;
  choice.reproduced = Reproduced(choice.model, *infinitive, cp437_forms, choice.listed);
  // Nothing beats a regular verb whose every listed form is regular, and most verbs are.
  if (choice.reproduced < choice.listed) {
    int best_ending = -1;
    for (int model = lexicon::kFirstVerbModel + 1; model <= lexicon::kLastVerbModel; ++model) {
      // A model that misses more forms than the best so far can at most tie; stop counting.
      const int reproduced =
          Reproduced(model, *infinitive, cp437_forms, choice.listed - choice.reproduced);
      if (reproduced < choice.reproduced) {
        continue;
      }
      const int ending = CommonEndingLength(*infinitive, conjugation::ModelForm(model, 0, 0));
      if (reproduced > choice.reproduced ||
          (choice.model != lexicon::kFirstVerbModel && ending > best_ending)) {
        choice.model = model;
        choice.reproduced = reproduced;
        best_ending = ending;
      }
    }
  }
  FillUnrecognised(*infinitive, forms, choice);
  return choice;
}

ModelChoice ChooseNumberModel(std::string_view singular, const ListedForms& forms) {
  return ChooseNominalModel(singular, forms,
                            {lexicon::kNounPluralSModel, lexicon::kNounPluralEsModel});
}

ModelChoice ChooseGenderModel(std::string_view masculine_singular, const ListedForms& forms) {
  return ChooseNominalModel(masculine_singular, forms,
                            {lexicon::kAdjectiveOAModel, lexicon::kAdjectiveConsonantModel});
}

}  // namespace lordic
