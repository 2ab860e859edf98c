#include "frontend/documents/package.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace documents {
namespace {

constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

bool Is(const xmlNode* node, const char* ns, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool IsParagraph(const xmlNode* node, PackageKind kind) {
  return kind == PackageKind::kDocx ? Is(node, kWordNamespace, "p")
                                    : Is(node, kTextNamespace, "p") || Is(node, kTextNamespace, "h");
}

bool HoldsParagraph(const xmlNode* node, PackageKind kind) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (IsParagraph(child, kind) || HoldsParagraph(child, kind)) return true;
  }
  return false;
}

std::string TextOf(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE && child->content != nullptr) {
      text += reinterpret_cast<const char*>(child->content);
    }
  }
  return text;
}

// One paragraph: its segment and the nodes its marks stand for (by index in the mark text).
struct Paragraph {
  xmlNode* node = nullptr;
  Segment segment;
  std::vector<xmlNode*> marks;
};

std::string Key(Paragraph& paragraph, xmlNode* node) {
  paragraph.marks.push_back(node);
  return std::to_string(paragraph.marks.size() - 1);
}

void ReadDocxRuns(xmlNode* parent, Paragraph* paragraph) {
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || HoldsParagraph(child, PackageKind::kDocx)) continue;
    if (Is(child, kWordNamespace, "r")) {
      bool has_text = false;
      for (xmlNode* part = child->children; part != nullptr; part = part->next) {
        has_text = has_text || Is(part, kWordNamespace, "t");
      }
      if (!has_text) continue;
      const std::string key = Key(*paragraph, child);
      paragraph->segment.Open(key);
      for (xmlNode* part = child->children; part != nullptr; part = part->next) {
        if (Is(part, kWordNamespace, "t")) {
          paragraph->segment.AddText(TextOf(part));
        } else if (Is(part, kWordNamespace, "tab") || Is(part, kWordNamespace, "br")) {
          paragraph->segment.AddText(" ");
        }
      }
      paragraph->segment.Close(key);
    } else if (!Is(child, kWordNamespace, "pPr") && !Is(child, kWordNamespace, "del")) {
      ReadDocxRuns(child, paragraph);  // hyperlinks, insertions, smart tags, fields
    }
  }
}

void ReadOdtContent(xmlNode* parent, Paragraph* paragraph) {
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      paragraph->segment.AddText(reinterpret_cast<const char*>(child->content));
    } else if (child->type == XML_ELEMENT_NODE && !HoldsParagraph(child, PackageKind::kOdt) &&
               (Is(child, kTextNamespace, "span") || Is(child, kTextNamespace, "a"))) {
      const std::string key = Key(*paragraph, child);
      paragraph->segment.Open(key);
      ReadOdtContent(child, paragraph);
      paragraph->segment.Close(key);
    } else if (child->type == XML_ELEMENT_NODE) {
      paragraph->segment.Standalone(Key(*paragraph, child));
      if (Is(child, kTextNamespace, "s") || Is(child, kTextNamespace, "tab") ||
          Is(child, kTextNamespace, "line-break")) {
        paragraph->segment.AddText(" ");
      }
    }
  }
}

void FindParagraphs(xmlNode* node, PackageKind kind, std::vector<std::unique_ptr<Paragraph>>* out) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsParagraph(child, kind)) {
      auto paragraph = std::make_unique<Paragraph>();
      paragraph->node = child;
      if (kind == PackageKind::kDocx) {
        ReadDocxRuns(child, paragraph.get());
      } else {
        ReadOdtContent(child, paragraph.get());
      }
      out->push_back(std::move(paragraph));
    }
    FindParagraphs(child, kind, out);  // paragraphs in notes, text boxes, cells
  }
}

void SetText(xmlNode* element, const std::string& text) {
  xmlNodeSetContent(element, nullptr);
  xmlNodeAddContentLen(element, reinterpret_cast<const xmlChar*>(text.data()),
                       static_cast<int>(text.size()));
}

void WriteDocx(Paragraph& paragraph, const std::vector<Piece>& pieces) {
  // The English of each run: what lies inside its pair, and words outside every pair go to
  // the run before them (the first run for words before all).
  std::vector<std::string> english(paragraph.marks.size());
  int current = paragraph.marks.empty() ? -1 : 0;
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::Kind::kText) {
      if (current >= 0) english[static_cast<size_t>(current)] += piece.text;
    } else if (piece.kind == Piece::Kind::kOpen || piece.kind == Piece::Kind::kClose ||
               piece.kind == Piece::Kind::kStandalone) {
      current = std::stoi(piece.text);
    }
  }
  for (size_t r = 0; r < paragraph.marks.size(); ++r) {
    xmlNode* run = paragraph.marks[r];
    bool first = true;
    for (xmlNode* part = run->children; part != nullptr;) {
      xmlNode* next = part->next;
      if (Is(part, kWordNamespace, "t")) {
        if (first) {
          SetText(part, english[r]);
          xmlSetProp(part, reinterpret_cast<const xmlChar*>("xml:space"),
                     reinterpret_cast<const xmlChar*>("preserve"));
          first = false;
        } else {
          xmlUnlinkNode(part);
          xmlFreeNode(part);
        }
      }
      part = next;
    }
  }
}

void WriteOdt(Paragraph& paragraph, const std::vector<Piece>& pieces) {
  xmlDoc* doc = paragraph.node->doc;
  // Nodes that come back whole (spaces, tabs, notes, frames) are taken out first, so that
  // freeing the old content spares them; spans and links are rebuilt around their English.
  std::vector<bool> reused(paragraph.marks.size(), false);
  for (const Piece& piece : paragraph.segment.pieces()) {
    if (piece.kind == Piece::Kind::kStandalone) reused[std::stoul(piece.text)] = true;
  }
  std::vector<xmlNode*> copies(paragraph.marks.size(), nullptr);
  for (size_t k = 0; k < paragraph.marks.size(); ++k) {
    copies[k] = reused[k] ? paragraph.marks[k] : xmlDocCopyNode(paragraph.marks[k], doc, 2);
    if (reused[k]) xmlUnlinkNode(paragraph.marks[k]);
  }
  while (paragraph.node->children != nullptr) {
    xmlNode* child = paragraph.node->children;
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
  std::vector<xmlNode*> parents = {paragraph.node};
  for (const Piece& piece : pieces) {
    xmlNode* parent = parents.back();
    switch (piece.kind) {
      case Piece::Kind::kText:
        xmlAddChild(parent, xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(piece.text.data()),
                                             static_cast<int>(piece.text.size())));
        break;
      case Piece::Kind::kOpen:
        parents.push_back(xmlAddChild(parent, copies[std::stoul(piece.text)]));
        break;
      case Piece::Kind::kClose:
        if (parents.size() > 1) parents.pop_back();
        break;
      case Piece::Kind::kStandalone:
        xmlAddChild(parent, copies[std::stoul(piece.text)]);
        break;
    }
  }
  // Copies the pieces did not use (none, when every mark came back) are freed.
  std::vector<bool> used(paragraph.marks.size(), false);
  for (const Piece& piece : pieces) {
    if (piece.kind != Piece::Kind::kText && piece.kind != Piece::Kind::kClose) used[std::stoul(piece.text)] = true;
  }
  for (size_t k = 0; k < copies.size(); ++k) {
    if (!used[k]) xmlFreeNode(copies[k]);
  }
}

struct ZipArchive {
  zip_t* archive = nullptr;
  ~ZipArchive() {
    if (archive != nullptr) zip_discard(archive);
  }
};

platform::Status ReadEntry(zip_t* archive, zip_uint64_t index, size_t limit, std::string* bytes) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) {
    return platform::Status::Failure(std::string("cannot read the part ") +
                                     zip_get_name(archive, index, 0) + ": " +
                                     zip_strerror(archive));
  }
  bytes->clear();
  char buffer[65536];
  while (true) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof(buffer));
    if (got < 0) {
      platform::Status failure = platform::Status::Failure(
          std::string("cannot read the part ") + zip_get_name(archive, index, 0) + ": " +
          zip_file_strerror(file));
      zip_fclose(file);
      return failure;
    }
    if (got == 0) break;
    bytes->append(buffer, static_cast<size_t>(got));
    if (bytes->size() > limit) {
      zip_fclose(file);
      return platform::Status::Failure(
          std::string("the part ") + zip_get_name(archive, index, 0) +
          " inflates past the limit of " + std::to_string(kMaxPartBytes >> 20) + " MiB per part (" +
          std::to_string(kMaxPackageBytes >> 20) + " MiB in all)");
    }
  }
  zip_fclose(file);
  return platform::Status::Ok();
}

bool IsTextPart(PackageKind kind, const std::string& name) {
  if (kind == PackageKind::kOdt) return name == "content.xml" || name == "styles.xml";
  if (!name.starts_with("word/") || !name.ends_with(".xml") || name.find('/', 5) != std::string::npos) {
    return false;
  }
  const std::string base = name.substr(5);
  return base == "document.xml" || base.starts_with("header") || base.starts_with("footer") ||
         base == "footnotes.xml" || base == "endnotes.xml";
}

struct Part {
  zip_uint64_t index = 0;
  std::string name;
  xmlDoc* doc = nullptr;
  std::vector<std::unique_ptr<Paragraph>> paragraphs;
  bool changed = false;
  std::string bytes;  // the new XML when changed
};

}  // namespace

platform::Result<std::string> TranslatePackage(PackageKind kind, std::string_view input,
                                               const Translator& translate) {
  const std::string not_a = kind == PackageKind::kDocx ? "not a DOCX document: " : "not an ODT document: ";
  zip_error_t zip_error;
  zip_error_init(&zip_error);
  zip_source_t* source = zip_source_buffer_create(input.data(), input.size(), 0, &zip_error);
  ZipArchive in;
  if (source != nullptr) {
    in.archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error);
    if (in.archive == nullptr) zip_source_free(source);
  }
  if (in.archive == nullptr) {
    platform::Status failure = platform::Status::Failure(not_a + zip_error_strerror(&zip_error));
    zip_error_fini(&zip_error);
    return failure;
  }
  zip_error_fini(&zip_error);
  const char* main_part = kind == PackageKind::kDocx ? "word/document.xml" : "content.xml";
  if (zip_name_locate(in.archive, main_part, 0) < 0) {
    return platform::Status::Failure(not_a + "it has no " + main_part);
  }
  std::vector<Part> parts;
  const zip_int64_t count = zip_get_num_entries(in.archive, 0);
  size_t total = 0;
  auto free_parts = [&] {
    for (Part& part : parts) {
      if (part.doc != nullptr) xmlFreeDoc(part.doc);
    }
  };
  // Every part is read (and its checksum checked) before anything is written, so that a
  // package is refused whole or written whole.
  std::vector<std::string> contents(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(in.archive, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) {
      free_parts();
      return platform::Status::Failure(not_a + "a part without a name");
    }
    if (zip_name_locate(in.archive, name, 0) != i) {
      free_parts();
      return platform::Status::Failure(not_a + "two parts are named " + name);
    }
    std::string& bytes = contents[static_cast<size_t>(i)];
    if (platform::Status read =
            ReadEntry(in.archive, static_cast<zip_uint64_t>(i),
                      std::min(kMaxPartBytes, kMaxPackageBytes - total), &bytes);
        !read.ok()) {
      free_parts();
      return read;
    }
    total += bytes.size();
    if (!IsTextPart(kind, name)) continue;
    Part part;
    part.index = static_cast<zip_uint64_t>(i);
    part.name = name;
    part.doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (part.doc == nullptr || xmlDocGetRootElement(part.doc) == nullptr) {
      if (part.doc != nullptr) xmlFreeDoc(part.doc);
      free_parts();
      return platform::Status::Failure(std::string("the part ") + name + " is not well-formed XML");
    }
    FindParagraphs(xmlDocGetRootElement(part.doc), kind, &part.paragraphs);
    parts.push_back(std::move(part));
  }
  std::vector<const Segment*> segments;
  for (const Part& part : parts) {
    for (const auto& paragraph : part.paragraphs) segments.push_back(&paragraph->segment);
  }
  platform::Result<std::vector<std::vector<Piece>>> translated =
      TranslateSegments(segments, translate);
  if (!translated.ok()) {
    free_parts();
    return translated.status();
  }
  const std::vector<std::vector<Piece>> placed = *std::move(translated);
  size_t next = 0;
  bool any_changed = false;
  for (Part& part : parts) {
    for (auto& paragraph : part.paragraphs) {
      const std::vector<Piece>& pieces = placed[next++];
      if (pieces == paragraph->segment.pieces()) continue;
      part.changed = true;
      if (kind == PackageKind::kDocx) {
        WriteDocx(*paragraph, pieces);
      } else {
        WriteOdt(*paragraph, pieces);
      }
    }
    if (part.changed) {
      xmlChar* memory = nullptr;
      int size = 0;
      xmlDocDumpMemoryEnc(part.doc, &memory, &size, "UTF-8");
      part.bytes.assign(reinterpret_cast<const char*>(memory), static_cast<size_t>(size));
      xmlFree(memory);
      any_changed = true;
    }
  }
  free_parts();
  if (!any_changed) {
    // Nothing was translated: the package is the one read, to the byte.
    return std::string(input);
  }

  // The new package, in memory: changed parts from their new XML, the others copied.
  zip_error_init(&zip_error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zip_error);
  zip_source_keep(target);
  zip_t* out = zip_open_from_source(target, ZIP_TRUNCATE, &zip_error);
  zip_error_fini(&zip_error);
  if (out == nullptr) {
    zip_source_free(target);
    return platform::Status::Failure("cannot make the translated package");
  }
  bool ok = true;
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const char* name = zip_get_name(in.archive, static_cast<zip_uint64_t>(i), 0);
    const Part* changed = nullptr;
    for (const Part& part : parts) {
      if (part.index == static_cast<zip_uint64_t>(i) && part.changed) changed = &part;
    }
    const std::string& bytes = changed != nullptr ? changed->bytes : contents[static_cast<size_t>(i)];
    const std::string_view entry_name(name);
    if (entry_name.ends_with('/')) {
      ok = zip_dir_add(out, name, ZIP_FL_ENC_UTF_8) >= 0;
      continue;
    }
    zip_source_t* entry = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
    const zip_int64_t added = entry == nullptr ? -1 : zip_file_add(out, name, entry, ZIP_FL_ENC_UTF_8);
    if (added < 0) {
      if (entry != nullptr) zip_source_free(entry);
      ok = false;
      break;
    }
    // The ODT's first entry, its type, is stored, as readers look for it at a fixed offset.
    zip_stat_t stat;
    if (zip_stat_index(in.archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_COMP_METHOD) != 0) {
      zip_set_file_compression(out, static_cast<zip_uint64_t>(added),
                               stat.comp_method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
  }
  if (!ok) {
    zip_discard(out);
  } else if (zip_close(out) != 0) {
    zip_discard(out);
    ok = false;
  }
  if (!ok) {
    zip_source_free(target);
    return platform::Status::Failure("cannot make the translated package");
  }
  ok = zip_source_open(target) == 0;
  std::string output;
  char buffer[65536];
  zip_int64_t got = 0;
  while (ok && (got = zip_source_read(target, buffer, sizeof(buffer))) > 0) {
    output.append(buffer, static_cast<size_t>(got));
  }
  ok = ok && got == 0;
  zip_source_close(target);
  zip_source_free(target);
  if (!ok) return platform::Status::Failure("cannot make the translated package");
  return output;
}

}  // namespace documents
