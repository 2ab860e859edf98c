// The source file: the Spanish text, read as raw bytes through its byte position. One module
// owns it so that the line reader, the settings header and the progress bar see the same
// position and size.
//
// Positions count bytes from 0 (the start of the file). The size is taken when the file is
// opened, since nobody writes the source during a run; a file found shorter than that while
// reading is taken at its new end, so a source cut short under the engine ends the input
// instead of leaving the reader waiting for bytes that never come.
//
// Read and seek errors after a successful open are input/output errors in the middle of a run:
// they end the process through the platform's run-time error report.
#ifndef ENGINE_CORE_SOURCE_FILE_H_
#define ENGINE_CORE_SOURCE_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/core/text.h"

namespace core {

// Opens `dos_path` (DOS file semantics, see platform/os/files.h) for reading, closing any source
// opened before. Returns false with errno set when it cannot be opened, or when it is not a
// file that can be read and re-positioned (a directory, a pipe).
bool OpenSourceFile(std::string_view dos_path);

// Reads from `file` instead, from its start; the module takes ownership. For tests, which hand
// in a std::tmpfile() holding the bytes they need. Returns false with errno set as above.
bool AttachSourceFile(std::FILE* file);

// Closes the source; nothing is open afterwards. Safe to call when nothing is open.
void CloseSourceFile();

bool SourceIsOpen();
// True when no source is open or the position has reached the size.
bool SourceAtEnd();
int64_t SourcePosition();  // 0 when nothing is open
int64_t SourceSize();      // 0 when nothing is open

// How far the reading has come: position x 100 div size, clamped to 0 ... 100, without the
// overflow that a 32-bit product would hit past 21 MB. An empty file counts as read through
// (100), since there is nothing left to translate; 0 when nothing is open.
int SourcePercent();

// Moves to `position` (0 <= position <= SourceSize()).
void SeekSource(int64_t position);

// Reads up to `count` bytes at the position into `buffer` and moves past them; returns how
// many were read, 0 at the end of the file.
int ReadSourceBytes(unsigned char* buffer, int count);

// The next line of the source file: from the position, up to 255 bytes are read and the line
// ends before the first CR LF among them, the position then moving just past the LF. Without a
// CR LF in those bytes the line is all of them (so a longer line comes in pieces of 255 bytes,
// and a CR that ends one piece and the LF that starts the next are ordinary characters). At the
// end of the file the line is empty.
Text ReadSourceLine();

}  // namespace core

#endif  // ENGINE_CORE_SOURCE_FILE_H_
