// "DEBUG.TXT", the trace that lor writes in its current directory when a source file asks for it
// (docs/trace-file.md), and that brevo passes on to its caller.
#ifndef FORMATS_TRACE_FILE_H_
#define FORMATS_TRACE_FILE_H_

namespace formats::trace_file {

inline constexpr char kFileName[] = "DEBUG.TXT";

}  // namespace formats::trace_file

#endif  // FORMATS_TRACE_FILE_H_
