// SubRip subtitles (.srt): cues of a number, a time line ("00:00:01,000 --> 00:00:04,500",
// anything after the second time kept) and lines of text, parted by blank lines.
//
// Each cue's text is one segment (its lines read as one sentence, <i>-style tags and {\...}
// codes as marks); numbers and times are copied. The English takes as many lines as the cue
// had (at most two), cut at the blank nearest the middle. A cue the translation leaves as it
// was is copied byte for byte, line ends (LF or CR LF) and a leading byte order mark included.
#ifndef FRONTEND_DOCUMENTS_SUBRIP_H_
#define FRONTEND_DOCUMENTS_SUBRIP_H_

#include <string>
#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

// Fails naming the line when a cue has no number, no time line or a time that is
// no time (minutes or seconds past 59, an end before its start).
platform::Result<std::string> TranslateSubRip(std::string_view input, const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_SUBRIP_H_
