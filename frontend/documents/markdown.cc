#include "frontend/documents/markdown.h"

#include <md4c.h>

#include <vector>

namespace documents {
namespace {

struct Block {
  size_t begin = 0, end = 0;  // the bytes from its first word to its last
  Segment segment;
};

struct Reader {
  std::string_view input;
  std::vector<Block> blocks;
  bool in_block = false;          // a block whose words are read
  int left_alone_depth = 0;       // inside code or HTML blocks
  bool in_code_span = false;
  int spans_entered = 0, spans_left = 0;  // since the last words
  size_t last_end = 0;

  void EndBlock() { in_block = false; }

  void Words(const char* text, size_t size) {
    const size_t begin = static_cast<size_t>(text - input.data());
    if (!in_block) {
      blocks.emplace_back();
      blocks.back().begin = begin;
      in_block = true;
    } else {
      // The markup between the words before and these.
      std::string gap(input.substr(last_end, begin - last_end));
      Segment& segment = blocks.back().segment;
      // A line end (soft, or hard as "\\" or two blanks) parts words as a blank does.
      const bool line_end = gap.find('\n') != std::string::npos;
      if (line_end && gap.find_first_not_of(" \t\r\n>\\") == std::string::npos) {
        segment.Standalone(std::move(gap));
      } else if (spans_entered > 0 && spans_left == 0) {
        segment.Open(std::move(gap));
      } else if (spans_left > 0 && spans_entered == 0) {
        segment.Close(std::move(gap));
      } else {
        segment.Standalone(std::move(gap));
      }
      if (line_end) segment.AddText(" ");
    }
    blocks.back().segment.AddText(input.substr(begin, size));
    last_end = begin + size;
    blocks.back().end = last_end;
    spans_entered = spans_left = 0;
  }
};

bool InInput(const Reader& reader, const char* text, size_t size) {
  return text >= reader.input.data() && text + size <= reader.input.data() + reader.input.size();
}

}  // namespace

platform::Result<std::string> TranslateMarkdown(std::string_view input,
                                                const Translator& translate) {
  if (input.size() > 0x7fffffff) {
    return platform::Status::Failure("the document is too large");
  }
  // A front matter block is data for the program that reads the file, not words.
  size_t body_begin = 0;
  if (input.starts_with("---\n") || input.starts_with("---\r\n")) {
    size_t line = input.find('\n') + 1;
    while (line < input.size()) {
      const size_t next = input.find('\n', line);
      std::string_view text = input.substr(line, (next == std::string_view::npos ? input.size() : next) - line);
      if (text.ends_with('\r')) text.remove_suffix(1);
      if (text == "---" || text == "...") {
        body_begin = next == std::string_view::npos ? input.size() : next + 1;
        break;
      }
      if (next == std::string_view::npos) break;
      line = next + 1;
    }
  }
  Reader reader;
  reader.input = input;
  MD_PARSER parser{};
  parser.abi_version = 0;
  parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH;
  parser.enter_block = [](MD_BLOCKTYPE type, void*, void* data) {
    auto* r = static_cast<Reader*>(data);
    r->EndBlock();
    if (type == MD_BLOCK_CODE || type == MD_BLOCK_HTML) ++r->left_alone_depth;
    return 0;
  };
  parser.leave_block = [](MD_BLOCKTYPE type, void*, void* data) {
    auto* r = static_cast<Reader*>(data);
    r->EndBlock();
    if (type == MD_BLOCK_CODE || type == MD_BLOCK_HTML) --r->left_alone_depth;
    return 0;
  };
  parser.enter_span = [](MD_SPANTYPE type, void*, void* data) {
    auto* r = static_cast<Reader*>(data);
    if (type == MD_SPAN_CODE) r->in_code_span = true;
    ++r->spans_entered;
    return 0;
  };
  parser.leave_span = [](MD_SPANTYPE type, void*, void* data) {
    auto* r = static_cast<Reader*>(data);
    if (type == MD_SPAN_CODE) r->in_code_span = false;
    ++r->spans_left;
    return 0;
  };
  parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* data) {
    auto* r = static_cast<Reader*>(data);
    if (r->left_alone_depth > 0 || r->in_code_span || type != MD_TEXT_NORMAL ||
        !InInput(*r, text, size)) {
      return 0;
    }
    r->Words(text, size);
    return 0;
  };
  const std::string_view body = input.substr(body_begin);
  if (md_parse(body.data(), static_cast<MD_SIZE>(body.size()), &parser, &reader) != 0) {
    return platform::Status::Failure("cannot read the document as Markdown");
  }
  std::vector<const Segment*> segments;
  for (const Block& block : reader.blocks) segments.push_back(&block.segment);
  platform::Result<std::vector<std::vector<Piece>>> translated =
      TranslateSegments(segments, translate);
  if (!translated.ok()) return translated.status();
  const std::vector<std::vector<Piece>> placed = *std::move(translated);
  std::string output;
  size_t cursor = 0;
  for (size_t b = 0; b < reader.blocks.size(); ++b) {
    const Block& block = reader.blocks[b];
    if (placed[b] == block.segment.pieces()) continue;
    output.append(input.substr(cursor, block.begin - cursor));
    for (const Piece& piece : placed[b]) output += piece.text;
    cursor = block.end;
  }
  output.append(input.substr(cursor));
  return output;
}

}  // namespace documents
