#include "tools/lordic/extra_key_words.h"

namespace lordic {

// TODO(#5): give the forms the morphology recognises for an entry with a model number, once
// the morphology can list them; until then entries are indexed under their headword only.
std::vector<Text> ExtraKeyWords(const Text& /*spanish_side*/) { return {}; }

}  // namespace lordic
