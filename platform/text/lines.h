// Splitting a text into its lines, for the readers of line-based files and of other programs'
// output. A pure function in a library of its own, so that a tool that reads lines links no
// window system for it.
#ifndef PLATFORM_TEXT_LINES_H_
#define PLATFORM_TEXT_LINES_H_

#include <string_view>
#include <vector>

namespace platform::text {

// The lines of `text`, each without its "\n" and without one "\r" before it, so that a file
// saved with DOS line ends reads as one saved without. A final line end starts no empty line;
// an empty text has none.
std::vector<std::string_view> Lines(std::string_view text);

}  // namespace platform::text

#endif  // PLATFORM_TEXT_LINES_H_
