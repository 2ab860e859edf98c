#include "editors/common/user_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "platform/ui/dialog.h"

namespace common {
namespace ui = platform::ui;

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name mkstemp() makes of ".BASE.XXXXXX".
bool IsTemporaryOf(std::string_view name, std::string_view base) {
  const std::string prefix = "." + std::string(base) + ".";
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (char c : name.substr(prefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) {
      return false;
    }
  }
  return true;
}

}  // namespace

platform::Status ReadUserFile(std::string_view dos_path, size_t limit, std::string* bytes,
                              bool* cut) {
  return platform::files::ReadRegularFile(dos_path, limit, bytes, cut);
}

bool LooksLikeUtf8(std::string_view bytes) {
  return platform::utf8::IsValid(bytes) &&
         std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string RecoveryPath(std::string_view dos_path) {
  std::string path;
  path.reserve(dos_path.size() + 8);
  path.append(dos_path.data(), dos_path.size());
  path.append(".recover");
  return path;
}

platform::Status WriteRecovery(std::string_view dos_path, std::string_view bytes) {
  return platform::files::SaveFile(RecoveryPath(dos_path), bytes);
}

void RemoveRecovery(std::string_view dos_path) {
  // Called once the changes it kept are saved or declined; one that cannot be removed is
  // offered again at the next start, which loses nothing.
  static_cast<void>(platform::files::RemoveFileDurably(RecoveryPath(dos_path)));
}

RecoveryChoice OfferRecovery(ui::Hwnd owner, std::string_view dos_path, std::string_view title,
                             std::string* bytes) {
  const std::string recovery = RecoveryPath(dos_path);
  const std::string resolved = platform::files::ResolveDosPath(recovery);
  const std::optional<platform::files::FileInfo> info = platform::files::ExamineLink(resolved);
  if (!info) {
    return RecoveryChoice::kNone;
  }
  const std::string name = BaseOf(resolved);
  const std::string file = BaseOf(platform::files::ResolveDosPath(dos_path));
  bool cut = false;
  if (const platform::Status read = ReadUserFile(recovery, kUserFileReadLimit, bytes, &cut);
      !read.ok()) {
    ui::MessageBox(owner,
                   "There are changes kept from an earlier session in " + name +
                       ", but they cannot be read: " + std::strerror(read.code()) +
                       ". The file is left as it is.",
                   "", ui::kMbOk);
    return RecoveryChoice::kKept;
  }
  char when[64] = "";
  std::tm local;
  if (localtime_r(&info->modified, &local) != nullptr) {
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  }
  const std::string question =
      "The editor was ended on " + std::string(when) + " (hang-up or kill) with changes that " +
      "were not saved; they were kept in " + name + ".\n\nYes: edit them in place of " + file +
      " (saving writes them there).\nNo: discard them.\nCancel: keep them in " + name +
      " for later, and edit " + file + ".";
  switch (ui::MessageBox(owner, question, title, ui::kMbYesNoCancel)) {
    case ui::kIdYes:
      return RecoveryChoice::kUse;
    case ui::kIdNo:
      RemoveRecovery(dos_path);
      bytes->clear();
      return RecoveryChoice::kDiscarded;
    default:
      bytes->clear();
      return RecoveryChoice::kKept;
  }
}

int RemoveLeftoverTemporaries(std::string_view dos_path) {
  const std::string path = platform::files::ResolveDosPath(dos_path);
  const std::string base = BaseOf(path);
  return platform::files::RemoveOwnFiles(
      DirectoryOf(path), [&base](std::string_view name) { return IsTemporaryOf(name, base); });
}

}  // namespace common
