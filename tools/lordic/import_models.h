// The inflection model of an imported word, chosen from the forms the data lists for it: the
// model under which the engine's own morphology (lexicon::FormOf, the conjugator behind it)
// reproduces most of those forms. A dictionary entry carries one model as a two-digit tag, and
// the engine recognises a sentence word only by generating the model's forms, so a model that
// merely resembles the spelling would make the entry match words that do not exist and miss
// those that do.
//
// Form numbers are the morphology's: for verbs the VerbFormIndex (1 to 60 = (tense code - 1) * 6
// + person, 61 gerund, 62 past participle); for nouns and for adjectives that inflect only for
// number 1 singular and 2 plural; for adjectives that also inflect for gender 1 masculine
// singular, 2 masculine plural, 3 feminine singular, 4 feminine plural.
//
// Texts are UTF-8. REQUIRES: the conjugator's tables are loaded
// (conjugation::LoadIrregularForms) before a verb model is chosen.
#ifndef TOOLS_LORDIC_IMPORT_MODELS_H_
#define TOOLS_LORDIC_IMPORT_MODELS_H_

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/lexical_data/listing.h"

namespace lordic {

// The listed forms of one word by form number; a number may list several spellings.
using ListedForms = std::map<int, std::vector<std::string>>;

// A verb's forms by VerbFormIndex, the head of an expression only ("echo" of "echo de menos").
// Forms the engine has no number for (the future subjunctive, participles other than the
// masculine singular, the infinitive) are left out.
ListedForms VerbFormsOf(const lexical_data::Lexeme& lexeme);

// True when the lexeme lists distinct masculine and feminine forms ("rojo", "roja"), false when
// it inflects for number alone ("grande", "grandes") or not at all.
bool InflectsForGender(const lexical_data::Lexeme& lexeme);

// A noun's, adjective's or pronoun's forms: with `by_gender` in the four-form numbering, else in
// the two-form numbering. A form tagged for both genders or both numbers counts for each.
ListedForms NominalFormsOf(const lexical_data::Lexeme& lexeme, bool by_gender);

struct ModelChoice {
  int model = 0;       // 0: no model fits, the entry matches its headword only
  int listed = 0;      // form numbers that list a form
  int reproduced = 0;  // of those, the numbers where the model gives a listed spelling
  // The listed spellings that the model does not recognise under any form number, with the
  // number they were listed under: they need entries of their own.
  std::vector<std::pair<int, std::string>> unrecognised;
};

// The conjugation model 1 to 80 that reproduces most listed forms of `infinitive`. Among equals
// the regular model 1 wins, then the model whose own infinitive shares the longest ending with
// `infinitive` (so that "rezar" is conjugated like "alzar", not like an unrelated verb that
// happens to agree), then the lowest number.
ModelChoice ChooseVerbModel(std::string_view infinitive, const ListedForms& forms);

// For a noun or a word that inflects like one (an adjective of one form for both genders): 90
// when the listed plural is the headword + "s", 91 when it is the engine's -es plural, 0 when
// neither (no plural listed, an invariable word, an irregular plural). 90 wins among equals.
ModelChoice ChooseNumberModel(std::string_view singular, const ListedForms& forms);

// For an adjective with masculine and feminine forms (four-form numbering): 92 for -o/-a
// adjectives, 93 for those ending in a consonant, 0 when neither reproduces more than the
// headword itself. 92 wins among equals.
ModelChoice ChooseGenderModel(std::string_view masculine_singular, const ListedForms& forms);

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_MODELS_H_
