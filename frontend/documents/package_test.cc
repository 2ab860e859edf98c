#include "frontend/documents/package.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace documents {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip package in memory with `parts` in order ("mimetype" stored, as ODT wants it).
std::string MakePackage(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    if (name == "mimetype") zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string out;
  zip_source_open(buffer);
  char chunk[4096];
  zip_int64_t got = 0;
  while ((got = zip_source_read(buffer, chunk, sizeof(chunk))) > 0) out.append(chunk, static_cast<size_t>(got));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

// The parts of a package, in order.
Parts ReadPackage(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  Parts parts;
  if (archive == nullptr) {
    ADD_FAILURE() << "the package does not open";
    zip_source_free(source);
    return parts;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    std::string content;
    char chunk[4096];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, chunk, sizeof(chunk))) > 0) content.append(chunk, static_cast<size_t>(got));
    zip_fclose(file);
    parts.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0), content);
  }
  zip_discard(archive);
  return parts;
}

platform::Result<std::vector<std::string>> PhraseBook(const std::vector<std::string>& spanish) {
  std::vector<std::string> english;
  static const std::map<std::string, std::string> kPhrases = {
      {"Hola mundo bonito.", "Hello beautiful world."}, {"mundo", "world"},
      {"Fin", "End"}, {"Hola", "Hello"}, {"Tengo dos libros.", "I have two books."}};
  for (const std::string& text : spanish) {
    const auto found = kPhrases.find(text);
    english.push_back(found == kPhrases.end() ? text : found->second);
  }
  return english;
}

// The runs of every paragraph of `xml` as "text" or "*text*" for a run with properties (DOCX),
// or the paragraph's content with spans as [text] and other elements as {name} (ODT).
std::vector<std::string> Paragraphs(const std::string& xml, bool docx) {
  std::vector<std::string> out;
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "part", nullptr, 0);
  if (doc == nullptr) {
    ADD_FAILURE() << "not well-formed: " << xml;
    return out;
  }
  auto name_is = [](const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name;
  };
  std::function<void(const xmlNode*, std::string*)> content = [&](const xmlNode* node, std::string* text) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (child->type == XML_TEXT_NODE) {
        *text += reinterpret_cast<const char*>(child->content);
      } else if (docx && name_is(child, "r")) {
        bool bold = false;
        std::string words;
        for (const xmlNode* part = child->children; part != nullptr; part = part->next) {
          bold = bold || name_is(part, "rPr");
          if (name_is(part, "t")) {
            xmlChar* text_of_run = xmlNodeGetContent(part);
            words += reinterpret_cast<const char*>(text_of_run);
            xmlFree(text_of_run);
            xmlChar* space = xmlGetProp(part, reinterpret_cast<const xmlChar*>("space"));
            if (words.find(' ') != std::string::npos && space == nullptr) words += "(blanks unkept)";
            xmlFree(space);
          }
        }
        *text += bold ? "*" + words + "*" : words;
      } else if (!docx && name_is(child, "span")) {
        *text += "[";
        content(child, text);
        *text += "]";
      } else if (!docx && !name_is(child, "p")) {
        *text += "{" + std::string(reinterpret_cast<const char*>(child->name)) + "}";
      }
    }
  };
  std::function<void(const xmlNode*)> walk = [&](const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (name_is(child, "p") || name_is(child, "h")) {
        std::string text;
        content(child, &text);
        out.push_back(text);
      }
      walk(child);
    }
  };
  walk(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return out;
}

const std::string kImage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

const Parts kDocx = {
    {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
    {"word/document.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
     "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Hola </w:t></w:r>"
     "<w:r><w:rPr><w:b/></w:rPr><w:t>mundo</w:t></w:r><w:r><w:t xml:space=\"preserve\"> bonito.</w:t></w:r></w:p>"
     "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Fin</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
     "<w:p><w:r><w:t>2024</w:t></w:r></w:p><w:sectPr/></w:body></w:document>"},
    {"word/footer1.xml",
     "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
     "<w:p><w:r><w:t>Tengo dos</w:t></w:r><w:r><w:t xml:space=\"preserve\"> libros.</w:t></w:r></w:p></w:ftr>"},
    {"word/styles.xml", "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"},
    {"word/media/image1.png", kImage},
};

const Parts kOdt = {
    {"mimetype", "application/vnd.oasis.opendocument.text"},
    {"META-INF/manifest.xml", "<manifest/>"},
    {"content.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
     "<text:h text:outline-level=\"1\">Hola</text:h>"
     "<text:p>Hola <text:span text:style-name=\"T1\">mundo</text:span> bonito.</text:p>"
     "<text:p>Tengo dos libros.<text:note text:id=\"n1\"><text:note-citation>1</text:note-citation>"
     "<text:note-body><text:p>Fin</text:p></text:note-body></text:note></text:p>"
     "</office:text></office:body></office:document-content>"},
    {"styles.xml", "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>"},
    {"Pictures/image1.png", kImage},
};

TEST(PackageTest, DocxRunsTakeTheirEnglishAndOtherPartsStayAsTheyWere) {
  const platform::Result<std::string> translated =
      TranslatePackage(PackageKind::kDocx, MakePackage(kDocx), PhraseBook);
  ASSERT_TRUE(translated.ok()) << translated.status().message();
  const std::string& output = *translated;
  const Parts parts = ReadPackage(output);
  ASSERT_EQ(parts.size(), kDocx.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].first, kDocx[i].first);
    if (parts[i].first != "word/document.xml" && parts[i].first != "word/footer1.xml") {
      EXPECT_EQ(parts[i].second, kDocx[i].second) << parts[i].first;
    }
  }
  EXPECT_EQ(Paragraphs(parts[1].second, true),
            (std::vector<std::string>{"Hello beautiful *world*.", "End", "2024"}));
  EXPECT_EQ(Paragraphs(parts[2].second, true), (std::vector<std::string>{"I have two books."}));
  // The paragraph's own properties are still there.
  EXPECT_NE(parts[1].second.find("<w:pStyle w:val=\"Title\"/>"), std::string::npos);
}

TEST(PackageTest, OdtSpansAndNotesKeepTheirPlace) {
  const platform::Result<std::string> translated =
      TranslatePackage(PackageKind::kOdt, MakePackage(kOdt), PhraseBook);
  ASSERT_TRUE(translated.ok()) << translated.status().message();
  const std::string& output = *translated;
  const Parts parts = ReadPackage(output);
  ASSERT_EQ(parts.size(), kOdt.size());
  EXPECT_EQ(parts[0], kOdt[0]);  // the type first, as readers look for it there
  EXPECT_EQ(output.substr(30, 8), "mimetype");
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].first != "content.xml") {
      EXPECT_EQ(parts[i], kOdt[i]);
    }
  }
  EXPECT_EQ(Paragraphs(parts[2].second, false),
            (std::vector<std::string>{"Hello", "Hello beautiful [world].", "I have two books.{note}", "End"}));
}

TEST(PackageTest, IdentityGivesThePackageBack) {
  for (const auto& [kind, parts] : {std::pair{PackageKind::kDocx, kDocx}, std::pair{PackageKind::kOdt, kOdt}}) {
    const std::string input = MakePackage(parts);
    const platform::Result<std::string> output = TranslatePackage(kind, input, IdentityTranslator);
    ASSERT_TRUE(output.ok()) << output.status().message();
    EXPECT_EQ(*output, input);
  }
}

TEST(PackageTest, BrokenPackagesAreRefused) {
  Parts bomb = kDocx;
  bomb[1].second = "<w:document>" + std::string(kMaxPartBytes, ' ') + "</w:document>";
  Parts broken = kDocx;
  broken[1].second = "<w:document><w:p></w:document>";
  Parts no_content = kOdt;
  no_content.erase(no_content.begin() + 2);
  const std::vector<std::tuple<PackageKind, std::string, std::string>> cases = {
      {PackageKind::kDocx, MakePackage(bomb), "inflates past the limit"},
      {PackageKind::kDocx, MakePackage(broken), "word/document.xml is not well-formed"},
      {PackageKind::kOdt, MakePackage(no_content), "no content.xml"},
      {PackageKind::kDocx, MakePackage(kOdt), "no word/document.xml"},
      {PackageKind::kDocx, MakePackage(kDocx).substr(0, 200), "not a DOCX document"},
  };
  for (const auto& [kind, input, reason] : cases) {
    const platform::Result<std::string> output = TranslatePackage(kind, input, IdentityTranslator);
    EXPECT_FALSE(output.ok()) << reason;
    const std::string& error = output.status().message();
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace documents
