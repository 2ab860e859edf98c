#include "tools/lordic/import_senses.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsAsciiLetter(text[i])) {
      word += Lower(text[i]);
    } else if (!word.empty()) {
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

long EnglishWordCounts::Count(std::string_view word) const {
  const auto it = ids_.find(std::string(word));
  return it == ids_.end() ? 0 : static_cast<long>(positions_[it->second].size());
}

long EnglishWordCounts::SenseCount(std::string_view sense) const {
  if (sense.starts_with("to ")) {
    sense.remove_prefix(3);
  }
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

std::vector<std::string> OrderSenses(const std::vector<std::string>& english,
                                     const EnglishWordCounts& counts) {
  std::vector<std::string> senses;
  for (const std::string& sense : english) {
    const bool only_adds_to = sense.starts_with("to ") && sense.ends_with(" to") &&
                              std::find(english.begin(), english.end(),
                                        sense.substr(0, sense.size() - 3)) != english.end();
    if (!only_adds_to) {
      senses.push_back(sense);
    }
  }
  if (counts.empty()) {
    return senses;
  }
  std::vector<std::pair<long, std::string>> counted;
  for (std::string& sense : senses) {
    const long count = counts.SenseCount(sense) * (counted.empty() ? kDefaultSenseWeight : 1);
    counted.emplace_back(count, std::move(sense));
  }
  std::stable_sort(counted.begin(), counted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  senses.clear();
  for (auto& [count, sense] : counted) {
    senses.push_back(std::move(sense));
  }
  return senses;
}

}  // namespace lordic
