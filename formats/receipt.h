// The update utility's receipt: the file it writes last, after it has applied every record of
// a change file, naming exactly that version of the change file (its size, its last-change time
// to the nanosecond and a checksum of its bytes). The editor takes its pending commands as
// applied only when the receipt names the change file that is there now; a receipt of an
// older change file, or none, keeps them pending. See docs/change-file.md.
#ifndef FORMATS_RECEIPT_H_
#define FORMATS_RECEIPT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/durable_file.h"
#include "platform/status.h"

namespace change_file {

inline constexpr char kChangeFileName[] = "MIVUSER.DAT";
inline constexpr char kReceiptFileName[] = "MIVUSER.RCP";

struct Receipt {
  platform::files::FileIdentity change_file;  // the version applied
  uint64_t checksum = 0;                      // Checksum() of its bytes
  int64_t records_applied = 0;                // its A, C and D records
  bool operator==(const Receipt&) const = default;
};

// The 64-bit FNV-1a hash of `bytes`. A file read in pieces: each piece's Checksum with the
// hash of the pieces before it as `hash`.
inline constexpr uint64_t kChecksumStart = 0xcbf29ce484222325ull;
uint64_t Checksum(std::string_view bytes, uint64_t hash = kChecksumStart);

// The receipt's text: five lines "MIVADDX RECEIPT 1", "SIZE n", "MODIFIED n" (nanoseconds),
// "CHECKSUM" and 16 upper-case hexadecimal digits, "RECORDS n", each ended by CR LF.
std::string FormatReceipt(const Receipt& receipt);
// Reads a receipt's text (LF line ends accepted too). False when it is not one.
bool ParseReceipt(std::string_view text, Receipt* receipt);

// Writes the receipt by safe save (temporary file, flush, rename), so that a receipt is either
// whole or not there.
platform::Status WriteReceipt(std::string_view receipt_path, const Receipt& receipt);

enum class ReceiptStatus {
  kApplied,       // the receipt names the change file as it is now
  kNoReceipt,     // no receipt: nothing was applied, or a run did not finish
  kStale,         // the receipt names another version of the change file
  kDamaged,       // the receipt cannot be read as one
  kNoChangeFile,  // the change file cannot be read
};

// Compares the receipt at `receipt_path` with the change file at `change_file_path`; with
// kApplied, the receipt goes to `*applied` (when given).
ReceiptStatus CheckReceipt(std::string_view change_file_path, std::string_view receipt_path,
                           Receipt* applied = nullptr);

// The line by which the main dictionary records that it has had a change file applied (in its
// index, see docs/english-spanish-dictionary.md): "SIZE n MODIFIED n CHECKSUM X", the receipt's
// names of the change file. A receipt proves the change file applied only to a dictionary that
// holds its line: one built anew since has lost the changes.
std::string AppliedLine(const Receipt& receipt);

}  // namespace change_file

#endif  // FORMATS_RECEIPT_H_
