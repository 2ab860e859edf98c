// Word processor packages, DOCX and ODT: zip files whose text lies in XML parts. The words of
// every paragraph and heading (in the body, tables, lists, headers, footers and notes) become
// English; every other part of the package (styles, images, metadata, settings) is copied
// unchanged, and so is every part that the translation left as it was.
//
// libzip reads and writes the package and libxml2 the parts. A DOCX paragraph (w:p) is one
// segment whose runs (w:r) are its marks: each run keeps its formatting and takes the English
// of the words it held. An ODT paragraph (text:p, text:h) is one segment whose spans and links
// are its marks; spaces, tabs, line breaks, notes and frames inside it are standalone marks,
// a note's own paragraphs are segments of their own.
//
// A part that inflates past kMaxPartBytes, or a package whose parts together pass
// kMaxPackageBytes, is refused: a zip bomb never reaches the XML parser.
#ifndef FRONTEND_DOCUMENTS_PACKAGE_H_
#define FRONTEND_DOCUMENTS_PACKAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

enum class PackageKind { kDocx, kOdt };

inline constexpr size_t kMaxPartBytes = 64u << 20;
inline constexpr size_t kMaxPackageBytes = 256u << 20;

// Fails for a package that is no zip, lacks its main part (word/document.xml,
// content.xml), holds a part that is no well-formed XML, or passes the limits above.
platform::Result<std::string> TranslatePackage(PackageKind kind, std::string_view input,
                                               const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_PACKAGE_H_
