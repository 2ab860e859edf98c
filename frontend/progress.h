// The one progress line of a batch: files done, words per second and the time left, shown on
// standard error while the engines work.
#ifndef FRONTEND_PROGRESS_H_
#define FRONTEND_PROGRESS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace frontend {

struct ProgressCounts {
  int files_done = 0;  // finished, failed ones included
  int files_total = 0;
  int64_t words_done = 0;  // of the pieces translated so far
  int64_t words_total = 0;
};

// "3/200 files, 41,250 words/s, 0:12 left": the rate from the words done in `elapsed_seconds`,
// the time left from the words still to do at that rate ("--:--" until a rate is known).
std::string ProgressLine(const ProgressCounts& counts, double elapsed_seconds);

// The number of words of `text`, as `wc -w` counts them: runs of characters other than blanks
// (space, tab, line ends, form feed, vertical tab).
int64_t CountWords(std::string_view text);

}  // namespace frontend

#endif  // FRONTEND_PROGRESS_H_
