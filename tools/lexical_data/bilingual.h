// The English side of the default-dictionary import: queries for the lexical toolkit's
// bilingual lookup ("lt-proc -b" over the Spanish-to-English dictionary) and the reading of its
// answers. The lookup reads a stream of units "^lemma<tags>$" and answers each with the
// Spanish unit followed by its English equivalents, "/" between them, the data's default first:
// "^casa<n><f><sg>/house<n><sg>/home<n><sg>$"; a word it does not know comes back as
// "^lemma<tags>/@lemma<tags>$".
#ifndef TOOLS_LEXICAL_DATA_BILINGUAL_H_
#define TOOLS_LEXICAL_DATA_BILINGUAL_H_

#include <string>
#include <string_view>
#include <vector>

#include "tools/lexical_data/listing.h"

namespace lexical_data {

// The query unit for an analysis, on a line of its own: "^casa<n><f><sg>$\n". An expression's
// invariable words go between the lemma and the tags, where the lookup expects them
// ("^echar# de menos<vblex><inf>$"). Characters that the stream format reserves are escaped.
std::string BilingualQuery(const Analysis& analysis);

// The English equivalents of every unit of `output`, in order: one list per unit, each
// alternative cleaned by CleanEnglish, empty ones and repeats dropped; an empty list for a unit
// the lookup did not know.
std::vector<std::vector<std::string>> ParseBilingualOutput(std::string_view output);

// The equivalents of every unit of `output` as the lookup wrote them, tags and escapes kept
// ("member# of parliament<n><m><sg>"), so that each can be asked about in turn in the other
// direction; an unknown word's "@..." (or "*...") is left out.
std::vector<std::vector<std::string>> ParseBilingualAlternatives(std::string_view output);

// The query unit for an equivalent as ParseBilingualAlternatives gives it, on a line of its
// own: "^member# of parliament<n><m><sg>$\n".
std::string BilingualQueryOf(std::string_view alternative);

// One English equivalent as the lookup gives it, made plain: tags removed, the "#" that marks
// where an expression's invariable words go removed ("get# married<vblex><inf>" -> "get
// married"), blanks squeezed, escapes undone. Empty for an unknown word ("@...").
std::string CleanEnglish(std::string_view alternative);

}  // namespace lexical_data

#endif  // TOOLS_LEXICAL_DATA_BILINGUAL_H_
