#include "frontend/documents/documents.h"

#include <cctype>
#include <utility>

#include "frontend/documents/html.h"
#include "frontend/documents/markdown.h"
#include "frontend/documents/package.h"
#include "frontend/documents/po.h"
#include "frontend/documents/subrip.h"

namespace documents {
namespace {

struct Named {
  const char* name;
  Format format;
};
constexpr Named kNames[] = {{"txt", Format::kText},  {"html", Format::kHtml},
                            {"md", Format::kMarkdown}, {"docx", Format::kDocx},
                            {"odt", Format::kOdt},   {"srt", Format::kSubRip},
                            {"po", Format::kPo}};

struct Extension {
  const char* extension;
  Format format;
};
constexpr Extension kExtensions[] = {
    {".txt", Format::kText},      {".text", Format::kText},    {".html", Format::kHtml},
    {".htm", Format::kHtml},      {".xhtml", Format::kHtml},   {".md", Format::kMarkdown},
    {".markdown", Format::kMarkdown}, {".docx", Format::kDocx}, {".odt", Format::kOdt},
    {".srt", Format::kSubRip},    {".po", Format::kPo},        {".pot", Format::kPo}};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsZip(std::string_view bytes) {
  return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

bool LooksLikeHtml(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, 1024));
  return head.find("<!doctype html") != std::string::npos || head.find("<html") != std::string::npos ||
         head.find("<body") != std::string::npos || head.find("<p>") != std::string::npos ||
         head.find("<div") != std::string::npos;
}

bool LooksLikeSubRip(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const size_t first = bytes.find('\n');
  if (first == std::string_view::npos) return false;
  const std::string_view number = bytes.substr(0, first);
  if (number.empty() || number.find_first_not_of("0123456789\r ") != std::string_view::npos) return false;
  return bytes.substr(first + 1, 40).find("-->") != std::string_view::npos;
}

bool LooksLikePo(std::string_view bytes) {
  return bytes.substr(0, 4096).find("msgid \"") != std::string_view::npos &&
         bytes.substr(0, 8192).find("msgstr") != std::string_view::npos;
}

}  // namespace

std::optional<Format> FormatNamed(std::string_view name) {
  for (const Named& named : kNames) {
    if (name == named.name) return named.format;
  }
  return std::nullopt;
}

const char* FormatName(Format format) {
  for (const Named& named : kNames) {
    if (named.format == format) return named.name;
  }
  return "txt";
}

platform::Result<Format> DetectFormat(std::string_view path, std::string_view bytes,
                                      std::optional<Format> chosen) {
  if (chosen) {
    return *chosen;
  }
  const std::string name = Lower(path);
  for (const Extension& extension : kExtensions) {
    if (!name.ends_with(extension.extension)) continue;
    const Format format = extension.format;
    const bool zip_expected = format == Format::kDocx || format == Format::kOdt;
    if (zip_expected != IsZip(bytes)) {
      return platform::Status::Failure(zip_expected
                                           ? std::string("it is named as a ") + FormatName(format) +
                                                 " document but is no zip package"
                                           : std::string("it is named as ") + FormatName(format) +
                                                 " but is a zip package");
    }
    return format;
  }
  if (IsZip(bytes)) {
    if (bytes.find("word/document.xml") != std::string_view::npos) {
      return Format::kDocx;
    }
    if (bytes.find("application/vnd.oasis.opendocument.text") != std::string_view::npos) {
      return Format::kOdt;
    }
    return platform::Status::Failure("a zip package that is neither DOCX nor ODT");
  }
  return LooksLikeHtml(bytes)     ? Format::kHtml
         : LooksLikeSubRip(bytes) ? Format::kSubRip
         : LooksLikePo(bytes)     ? Format::kPo
                                  : Format::kText;
}

platform::Result<std::string> TranslateDocument(Format format, std::string_view input,
                                                const Translator& translate) {
  switch (format) {
    case Format::kHtml:
      return TranslateHtml(input, translate);
    case Format::kMarkdown:
      return TranslateMarkdown(input, translate);
    case Format::kDocx:
    case Format::kOdt:
      return TranslatePackage(format == Format::kDocx ? PackageKind::kDocx : PackageKind::kOdt,
                              input, translate);
    case Format::kSubRip:
      return TranslateSubRip(input, translate);
    case Format::kPo:
      return TranslatePo(input, translate);
    case Format::kText:
      break;
  }
  return platform::Status::Failure("plain text is not a document format");
}

}  // namespace documents
