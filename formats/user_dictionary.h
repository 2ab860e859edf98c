// "LORUSER.TXT", the user's own Spanish-to-English entries (docs/user-dictionary.md): lor reads
// it, loradd writes it, and brevo gives every run one. What lor reads of it is what loradd warns
// about when it saves, so both take the limits from here.
#ifndef FORMATS_USER_DICTIONARY_H_
#define FORMATS_USER_DICTIONARY_H_

namespace formats::user_dictionary {

inline constexpr char kFileName[] = "LORUSER.TXT";

// lor loads the first 32768 bytes of the file and indexes the first 2048 lines with a key word;
// a line longer than 255 characters, an engine text, is cut there.
inline constexpr int kMaxBytes = 32768;
inline constexpr int kMaxKeyedLines = 2048;
inline constexpr int kMaxLineLength = 255;

}  // namespace formats::user_dictionary

#endif  // FORMATS_USER_DICTIONARY_H_
