// The English a reader gets from the front end: one reading per word, and the quote marks of
// the Spanish text.
//
// The engine keeps every reading of an ambiguous word, joined by "/" ("he/she/it/you",
// "in/at/on"): that is its target format, and its interactive chooser works on it. The front
// end's default output takes one reading of each such group instead, the first unless the
// preference table in alternatives.cc names a better default for one of the engine's own
// groups. The engine reads only the plain double quote as a quote mark; the others are handed
// to it as plain quotes and put back in the English.
#ifndef FRONTEND_ALTERNATIVES_H_
#define FRONTEND_ALTERNATIVES_H_

#include <string>
#include <string_view>
#include <vector>


namespace frontend {

// `utf8` with every quote mark the engine does not read (« » “ ”) replaced by a plain double
// quote. `*marks` receives every quote mark of the text in order, plain ones included, as
// `RestoreQuotes` needs them.
std::string QuotesForEngine(std::string_view utf8, std::vector<std::string>* marks);

// The English `utf8` with its plain double quotes given back the marks of the Spanish text.
// When the English has as many plain quotes as `marks`, the n-th gets the n-th mark; otherwise
// each quote becomes the opening or closing mark of the text's first « » or “ ” pair, by where
// it stands (after a blank or at the start: opening). Without such marks nothing changes.
std::string RestoreQuotes(std::string_view utf8, const std::vector<std::string>& marks);

// `utf8` with each group of alternatives ("a/b/c", letters on every side of each "/") cut to
// one reading: the preferred one of the table, else the first. A capital at the start of the
// group goes to the reading taken; a reading of nothing takes its blank with it and passes
// the capital on. Words in brackets (no translation) and groups without letters ("1/2") stay.
std::string FirstAlternatives(std::string_view utf8);

// True when FirstAlternatives(left + right) is FirstAlternatives(left) +
// FirstAlternatives(right): no group of alternatives next to the cut looks across it (for the
// word before or after it, a capital to pass on, or a blank to take). Pieces of a text
// translated apart can then be given their readings as each one is done.
bool AlternativesStayApart(std::string_view left, std::string_view right);

}  // namespace frontend

#endif  // FRONTEND_ALTERNATIVES_H_
