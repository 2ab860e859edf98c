// How fast the English-to-Spanish main dictionary finds words, against a floor: the same keys
// in one sorted array in memory, searched by bisection, as a plain sorted file read whole would
// be searched.
//
//   brevodic_find_bench DIR WORDS
//
// DIR holds "BREVODIC.DAT" and "BREVODIC.NDX"; WORDS is a file of words, one a line (UTF-8,
// letters a to z count as capitals). Every word is found the way the update utility finds it
// (the first key not less than the word, with its data record read when it has one), then in
// the array. Prints words per second of both, and checks that both found the same keys.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "updater/entry_string.h"
#include "updater/main_dictionary.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: brevodic_find_bench DIR WORDS\n", stderr);
    return 2;
  }
  std::string text;
  if (!platform::files::ReadWholeFile(argv[2], &text).ok()) {
    std::fprintf(stderr, "brevodic_find_bench: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<std::string> words;
  for (std::string_view rest = text; !rest.empty();) {
    const size_t end = rest.find('\n');
    words.push_back(updater::UpperCaseAscii(platform::codepage::Utf8ToCp437(rest.substr(0, end))));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  updater::MainDictionary dictionary;
  if (const platform::Status problem =
          dictionary.Open(argv[1], updater::MainDictionary::Access::kRead);
      !problem.ok()) {
    std::fprintf(stderr, "brevodic_find_bench: %s\n", problem.message().c_str());
    return 1;
  }

  std::vector<std::string> found_keys(words.size());
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < words.size(); ++i) {
    std::optional<updater::StoredEntry> found;
    if (const platform::Status problem = dictionary.Find(words[i], &found); !problem.ok()) {
      std::fprintf(stderr, "brevodic_find_bench: %s\n", problem.message().c_str());
      return 1;
    }
    if (found) {
      found_keys[i] = std::move(found->key);
    }
  }
  const double keyed_seconds = Seconds(start);

  std::vector<std::string> keys;
  if (const platform::Status problem = dictionary.ForEach([&](const updater::StoredEntry& entry) {
        keys.push_back(entry.key);
        return true;
      });
      !problem.ok()) {
    std::fprintf(stderr, "brevodic_find_bench: %s\n", problem.message().c_str());
    return 1;
  }
  size_t differences = 0;
  start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < words.size(); ++i) {
    const auto it = std::lower_bound(keys.begin(), keys.end(), words[i]);
    if ((it == keys.end() ? std::string() : *it) != found_keys[i]) {
      ++differences;
    }
  }
  const double array_seconds = Seconds(start);

  const double n = static_cast<double>(words.size());
  std::printf("words: %zu, keys: %zu\n", words.size(), keys.size());
  std::printf("keyed file (LMDB):   %.3f s, %.0f words per second\n", keyed_seconds,
              n / keyed_seconds);
  std::printf("sorted array (floor): %.3f s, %.0f words per second\n", array_seconds,
              n / array_seconds);
  std::printf("ratio: %.1f\n", keyed_seconds / array_seconds);
  if (differences > 0) {
    std::printf("DIFFERENT RESULTS for %zu words\n", differences);
    return 1;
  }
  return 0;
}
