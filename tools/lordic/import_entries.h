// Turns imported lexemes and their English equivalents into dictionary source lines in the
// engine's layout and with its tags, and keeps the account of everything left out and why.
//
// One lexeme gives one entry: the headword with its class tags and inflection model
// ("casa{FEMININE}{NOUN}{90}, house/home", "hablar{VERB}{01}, to speak/to talk"), plus one
// entry of its own for every listed form that the model does not reproduce, tagged as the
// morphology would tag it ("quepo{VERB}{PRESENT TENSE}{FIRST PERSON}, to fit"); so does every
// listed form with attached pronouns that the morphology cannot recognise, an imperative
// ("dime{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{ME}, to tell me") or a gerund spelt
// "-iéndo", its English with the pronouns that generation would not add; and so does the
// present tense of "vos" ("tenés"), which the data does not list. A preposition ending in "de"
// or "a" is written once more contracted with the article ("a través del, through the"). A noun
// whose first English is a phrase, which the engine does not put in the plural, has an entry for
// each plural with the phrase's head in the plural ("parlamentarios{MASCULINE}{NOUN}{PLURAL},
// members of parliament"), offered before the headword's.
// Gender tags
// stand before the class tag, because the choose phase's rules look for "{MASCULINE}{NOUN}" and
// "{FEMININE}{NOUN}" as one run. An expression whose first word inflects carries the tags on
// that word ("echar{VERB}{01} de menos, to miss"), so that its conjugated forms match; any
// other expression carries them after its last word ("a pesar de{PREPOSITION}, in spite of").
//
// Left out, each with its reason in the report: words the identify phase translates itself
// (for its seven common verbs only the infinitive is written), a function word alone that the
// lookup only ever meets before another word, words the sentence reader would cut differently,
// Spanish that code page 437 cannot spell, proper nouns spelt like a common word, lexemes
// without English, verbs listed without an infinitive, and entries too long for a dictionary
// line.
//
// Texts are UTF-8; lines convert to code page 437 exactly.
#ifndef TOOLS_LORDIC_IMPORT_ENTRIES_H_
#define TOOLS_LORDIC_IMPORT_ENTRIES_H_

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/text.h"
#include "tools/lexical_data/listing.h"
#include "tools/lordic/import_senses.h"

namespace lordic {

struct SkippedItem {
  std::string reason;   // one of the texts in kSkipReasons
  std::string spanish;  // the lemma or form, UTF-8
  std::string detail;   // what was seen, for the reader of the report
};

// A verb whose model does not reproduce all its listed forms.
struct ModelNote {
  std::string headword;
  int model = 0;
  int listed = 0;
  int reproduced = 0;
  std::vector<std::string> own_entries;  // the forms written as entries of their own
};

// The reasons, in the order the report lists them.
extern const char* const kSkipReasons[];
extern const int kSkipReasonCount;

class EntryMaker {
 public:
  // Whether the identify phase translates a word (code page 437, lower case) by itself.
  using KnownWordTest = std::function<bool(const core::Text& word)>;

  // `common_words`: the lower-cased surfaces of every lexeme that is not a proper noun, so that
  // a name spelt like one ("Rosa", "Sol") is not offered in its place.
  EntryMaker(KnownWordTest knows, std::unordered_set<std::string> common_words);

  // The corpus counts that order each entry's English senses (import_senses.h); without them
  // the data's order stands. `counts` must outlive the maker.
  void SetSenseCounts(const EnglishWordCounts* counts) { sense_counts_ = counts; }

  // The senses that translate back to their Spanish word, which go before the others
  // (import_senses.h); without them no sense does. `mutual` must outlive the maker.
  void SetMutualSenses(const MutualSenses* mutual) { mutual_senses_ = mutual; }

  // Makes the entries of one lexeme; `english` is its English equivalents in the data's order.
  // Two lexemes that give the same Spanish side (the data lists "querer" twice) make one line
  // with the senses of both.
  void Add(const lexical_data::Lexeme& lexeme, const std::vector<std::string>& english);

  // Every line made so far, ordered by the hash of its lookup key, proper nouns after all
  // others. Among the lines of one key: by word class (adjectives, nouns, pronouns, adverbs,
  // prepositions, conjunctions, interjections, verbs), each class in the order its lines were
  // made, except that the forms of verbs with "se" that carry their own reflexive pronoun
  // ("siéntate", sit down) come first among the verbs, before the same spelling of a verb
  // without "se" ("siéntate", seat you); then, with sense counts, a line whose first sense is
  // more than three times as common as that of the key's first line goes before it. This order
  // decides which of two readings under one lookup key the engine offers first, since the
  // dictionary builder keeps source order within a key. The present tense of "vos" that
  // is spelt like a proper noun ("tomás", Tomás) comes after the proper nouns: the data lists
  // the name, and the form is only derived.
  std::vector<std::string> Lines() const;

  int line_count() const { return static_cast<int>(unique_lines_.size()); }
  const std::vector<SkippedItem>& skipped() const { return skipped_; }
  const std::vector<ModelNote>& notes() const { return notes_; }
  // Lines whose English lost its last alternatives to fit the line length.
  int shortened_count() const { return shortened_; }
  // How many lexemes took each model, by model number.
  const std::map<int, int>& model_counts() const { return model_counts_; }

 private:
  struct Made {
    lexical_data::WordClass word_class;
    bool first_in_class;  // offered before the other lines of its class
    int32_t key_hash;     // of the entry's own lookup key
    std::string line;
    std::string spanish_side;
    std::vector<std::string> english;  // every sense, before the line length cut any
    bool is_voseo = false;
    std::string word;  // the Spanish before the first tag, lower case
    // The English whose corpus count ranks the line among the lines of its key, when not its
    // own first sense: a plural form's line ranks as its headword's, which it goes before.
    std::string ranked_as;
  };
  void Skip(const char* reason, const std::string& spanish, const std::string& detail);
  // `senses` of an entry of the lexeme being added, in the order of import_senses.h.
  std::vector<std::string> Ordered(const std::vector<std::string>& senses) const;
  // Adds "spanish, english" unless a limit or a word of it rules it out; `reserve` is the
  // length of the tags the morphology may append to the Spanish side when it matches. With
  // `ranked_as`, the senses stay in the order given and the line ranks among its key's lines as
  // if its first sense were that English.
  bool Emit(lexical_data::WordClass word_class, const std::string& spanish_side,
            const std::vector<std::string>& english, int reserve, bool first_in_class = false,
            bool is_voseo = false, const std::string& ranked_as = "");
  bool CheckWords(const std::string& spanish, const std::string& reported_as);
  void AddProperNoun(const lexical_data::Lexeme& lexeme, const std::vector<std::string>& english);
  // One of the identify phase's seven verbs: only what that phase does not know.
  void AddCommonVerb(const lexical_data::Lexeme& lexeme, const std::vector<std::string>& english,
                     const std::string& headword);
  // Entries for the verb's forms with attached pronouns that the morphology does not find
  // through `entry_word`, the verb's own entry (UTF-8, with its tags).
  void EmitCliticForms(const lexical_data::Lexeme& lexeme, const std::vector<std::string>& english,
                       const std::string& entry_word);
  // A preposition or adverb ending in "de" or "a", once more with "del" or "al".
  void EmitContractions(const lexical_data::Lexeme& lexeme, const std::string& expression,
                        const std::string& tags, const std::vector<std::string>& english);
  // The present tense of "vos" that an -ar or -er verb's entry does not match.
  void EmitVoseo(const lexical_data::Lexeme& lexeme, const std::string& headword,
                 const std::string& entry_tags, const std::vector<std::string>& english);

  KnownWordTest knows_;
  std::unordered_set<std::string> common_words_;
  const EnglishWordCounts* sense_counts_ = nullptr;
  const MutualSenses* mutual_senses_ = nullptr;
  // The lexeme being added, as the English-to-Spanish data spells it ("echar de menos"): every
  // entry of it, a form's too, orders its senses as the headword's.
  std::string lexeme_word_;
  std::vector<Made> made_;
  std::map<std::string, size_t> made_by_side_;  // class and Spanish side -> index in made_
  std::set<std::string> unique_lines_;
  std::vector<SkippedItem> skipped_;
  std::vector<ModelNote> notes_;
  std::map<int, int> model_counts_;
  int shortened_ = 0;
};

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_ENTRIES_H_
