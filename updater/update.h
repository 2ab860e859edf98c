// The update utility's run: applies the change file "MIVUSER.DAT" (formats/) to the
// English-to-Spanish main dictionary "BREVODIC.DAT"/"BREVODIC.NDX", all in one directory.
//
// Every "A" and "C" record stores its entry (an addition of a word that is there replaces it,
// a change of a word that is not there adds it), every "D" record deletes its word; other
// records (the blank trailer) are skipped without a line. Before a record is applied its line
// goes to `out`: "adding ENGLISH SPANISH", "changing ENGLISH SPANISH" or "deleting ENGLISH",
// UTF-8; a record that fails gets a line "  failed: WHY" after its own and the run goes on; a
// record whose lengths were cut gets a line "  cut: ..." and is applied as cut. The run ends with
// a count of what changed and "End of Execution".
//
// The change file is checked by its size first and then read one record at a time, so that its
// size never decides the memory used: a missing or unreadable change file, one whose size is not
// a multiple of 114 bytes or is above 1 000 000 records, or a dictionary that is missing, locked
// against reading or damaged ends the run with a message before anything is changed (and
// nothing is created; a folder with neither dictionary file is told of 'mivdic init'). The run
// applies the version it opened (a save by rename meanwhile is
// another version, which the receipt does not name); one written into while it is applied
// gets no receipt. The records are applied in batches, each one LMDB transaction (see
// updater/main_dictionary.h), so an interruption leaves the dictionary with a prefix of the
// change file applied; applying the same change file again gives the same dictionary. When
// every record was applied, the receipt "MIVUSER.RCP" is written last (it is removed before the
// first change), and the dictionary records the change file in the same commit as its last
// records (MainDictionary::RecordApplied).
#ifndef UPDATER_UPDATE_H_
#define UPDATER_UPDATE_H_

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace updater {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // nothing applied, or some record failed

struct UpdateOptions {
  std::string dir;  // "" for the current directory
  // Records applied per transaction: more is faster, fewer loses less to an interruption.
  int64_t records_per_commit = 1000;
  // Called right before each write that reaches the disk (tests stop the process there).
  std::function<void()> before_write;
};

// Runs the update; returns kExitOk when every record was applied (the receipt is written),
// kExitFailure otherwise. Messages that end the run go to `err`.
int RunUpdate(const UpdateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace updater

#endif  // UPDATER_UPDATE_H_
