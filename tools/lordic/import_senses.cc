#include "tools/lordic/import_senses.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/lordic/import_text.h"

namespace lordic {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void EnglishWordCounts::AddText(std::string_view text) {
  std::string word;
  // Runs one step past the end so that a word ending the text is stored too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsAsciiLetter(text[i])) {
      word += Lower(text[i]);
    } else if (!word.empty()) {
      // A new word's id is the current size of positions_, so its empty list has to be appended at
      // once to keep ids and lists in step.
      const auto [it, added] = ids_.try_emplace(word, static_cast<int>(positions_.size()));
      if (added) {
        positions_.emplace_back();
      }
      positions_[it->second].push_back(static_cast<long>(words_.size()));
      words_.push_back(it->second);
      word.clear();
    }
  }
}

platform::Status EnglishWordCounts::AddDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code code;
  fs::directory_iterator entries(dir, code);
  if (code) {
    return platform::Status::Error(code.value(), dir + ": " + code.message());
  }
  // Sorted, so that the counts never depend on the order the directory lists its files in.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_regular_file(code) && entry.path().extension() != ".dat") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AddText(text);
  }
  if (words_.empty()) {
    return platform::Status::Failure(dir + ": no English text");
  }
  return platform::Status::Ok();
}

// Words are stored in lower case and looked up as given, so "House" yields 0 even where "house"
// occurs.
long EnglishWordCounts::Count(std::string_view word) const {
  const auto it = ids_.find(std::string(word));
  return it == ids_.end() ? 0 : static_cast<long>(positions_[it->second].size());
}

void EnglishWordCounts::AddSpelling(std::string_view word, std::string_view other) {
  spellings_.emplace(std::string(word), std::string(other));
}

long EnglishWordCounts::SenseCount(std::string_view sense) const {
  if (sense.starts_with("to ")) {
    sense.remove_prefix(3);
  }
  long count = PhraseCount(sense);
  if (!spellings_.empty()) {
    if (const auto other = spellings_.find(LowerCaseUtf8(sense)); other != spellings_.end()) {
      count += PhraseCount(other->second);
    }
  }
  return count;
}

long EnglishWordCounts::PhraseCount(std::string_view sense) const {
  std::vector<int> phrase;
  int depth = 0;
  std::string word;
  for (size_t i = 0; i <= sense.size(); ++i) {
    const char c = i < sense.size() ? sense[i] : ' ';
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
    if (IsAsciiLetter(c) && depth == 0) {
      word += Lower(c);
    } else if (!word.empty()) {
      const auto it = ids_.find(word);
      if (it == ids_.end()) {
        return 0;
      }
      phrase.push_back(it->second);
      word.clear();
    }
  }
  if (phrase.empty()) {
    return 0;
  }
  // The phrase's places are found through its rarest word.
  size_t rarest = 0;
  for (size_t k = 1; k < phrase.size(); ++k) {
    if (positions_[phrase[k]].size() < positions_[phrase[rarest]].size()) {
      rarest = k;
    }
  }
  long count = 0;
  const long length = static_cast<long>(phrase.size());
  for (const long position : positions_[phrase[rarest]]) {
    const long start = position - static_cast<long>(rarest);
    if (start < 0 || start + length > static_cast<long>(words_.size())) {
      continue;
    }
    bool matches = true;
    for (long k = 0; k < length && matches; ++k) {
      matches = words_[start + k] == phrase[k];
    }
    count += matches ? 1 : 0;
  }
  return count;
}

std::string AmericanSpellingQuery(std::string_view alternative) {
  const size_t tag = alternative.find('<');
  if (tag == 0 || tag == std::string_view::npos) {
    return "";
  }
  const std::string_view lemma = alternative.substr(0, tag);
  for (const char c : lemma) {
    if (!IsAsciiLetter(c) && c != '-') {
      return "";  // an expression, or a word with escapes
    }
  }
  const std::string_view tags = alternative.substr(tag);
  std::string form;
  if (tags.starts_with("<n>")) {
    form = "<n><sg>";
  } else if (tags.starts_with("<vblex>")) {
    form = "<vblex><inf>";
  } else if (tags.starts_with("<adj><sint>")) {
    form = "<adj><sint>";
  } else if (tags.starts_with("<adj>")) {
    form = "<adj>";
  } else if (tags.starts_with("<adv>")) {
    form = "<adv>";
  } else {
    return "";
  }
  return "^" + std::string(lemma) + form + "$\n";
}

std::string MutualKey(std::string_view spanish, std::string_view english) {
  if (english.starts_with("to ")) {
    english.remove_prefix(3);
  }
  return LowerCaseUtf8(spanish) + '\t' + LowerCaseUtf8(english);
}

std::vector<std::string> OrderSenses(const std::vector<std::string>& english,
                                     const EnglishWordCounts& counts,
                                     const std::vector<bool>& mutual) {
  struct Sense {
    long count;
    std::string text;
  };
  std::vector<Sense> senses;
  for (size_t k = 0; k < english.size(); ++k) {
    const std::string& sense = english[k];
    const bool only_adds_to = sense.starts_with("to ") && sense.ends_with(" to") &&
                              std::find(english.begin(), english.end(),
                                        sense.substr(0, sense.size() - 3)) != english.end();
    if (!only_adds_to) {
      const long count = counts.empty() ? 0 : counts.SenseCount(sense);
      const bool back = k < mutual.size() && mutual[k];
      senses.push_back({(senses.empty() ? count * kDefaultSenseWeight : count) *
                            (back ? kMutualSenseWeight : 1),
                        sense});
    }
  }
  std::stable_sort(senses.begin(), senses.end(), [](const Sense& a, const Sense& b) {
    return a.count > b.count;
  });
  std::vector<std::string> ordered;
  for (Sense& sense : senses) {
    ordered.push_back(std::move(sense.text));
  }
  return ordered;
}

}  // namespace lordic
