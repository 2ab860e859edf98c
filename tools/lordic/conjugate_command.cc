#include "tools/lordic/conjugate_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "engine/conjugation/conjugation.h"
#include "engine/core/text.h"
#include "engine/lexicon/morphology.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "tools/common/command.h"

namespace lordic {
namespace {

// The form count and the model ranges in this text are typed out, so they must be changed together
// with the constants below and with the "1 to 80" in the error message.
constexpr std::string_view kHelpIntroduction =
    "usage: lordic conjugate MODEL INFINITIVE [--cp437]\n"
    "\n"
    "Prints the 63 forms of a Spanish verb under a conjugation model, one a line: the form\n"
    "number, the tags the dictionary lookup gives that form, and the form (\"-\" where Spanish\n"
    "has none; nothing where the model cannot build it for this verb).\n"
    "\n"
    "MODEL is the two-digit number in a verb's dictionary entry (hablar{VERB}{01}):\n"
    "   1      regular verbs\n"
    "   2-79   verbs conjugated like a model verb: the model verb's irregular forms are\n"
    "          carried over to the verb (54 poner gives componer compongo, compuso, compuesto)\n"
    "  80      regular but for the past participle, made from the ending: -abrir, -cubrir,\n"
    "          -scribir, -freír, -primir, -romper (abierto, cubierto, escrito, frito, impreso,\n"
    "          roto)\n"
    "Try a verb under a few models and keep the one whose forms are right.\n"
    "\n"
    "The model verbs:\n";

constexpr std::string_view kHelpEnd =
    "\n"
    "INFINITIVE ends in -ar, -er or -ir, optionally followed by \"se\" or \"le\"; it may be\n"
    "UTF-8 or code page 437.\n"
    "  --cp437   print the forms as code page 437 bytes instead of UTF-8\n"
    "\n"
    "Exit status: 0 printed, 1 the output could not be written, 2 wrong use.\n";

// Has to stay above 0, because ParseModel returns 0 for a number it refuses.
constexpr int kFirstModel = 1;
constexpr int kLastModelVerb = 79;
constexpr int kLastModel = 80;

constexpr int kTagColumnWidth = 44;  // the longest tags: an imperfect subjunctive, 2nd person

// The model verbs in columns, read from the loaded table so the list cannot drift from it.
std::string ModelVerbList() {
  // Column width is 4 for the number, 1 blank and 11 for the verb, 16 characters in all.
  constexpr int kColumns = 5;
  std::string list;
  int column = 0;
  // Starts at 2 and stops at 79 because models 1 and 80 have no model verb of their own; the help
  // text describes them in words.
  for (int model = 2; model <= kLastModelVerb; ++model) {
    std::string entry = std::to_string(model);
    // Right-aligns the number. It has at most two digits, so the unsigned subtraction cannot wrap.
    entry.insert(0, 4 - entry.size(), ' ');
    entry += ' ';
    const std::string verb =
        platform::codepage::Cp437ToUtf8(conjugation::ModelForm(model, 1, 0).view());
    entry += verb;
    // Pad by characters, not bytes: accented letters take two bytes in UTF-8.
    const size_t letters = std::count_if(verb.begin(), verb.end(), [](char c) {
      // UTF-8 continuation bytes look like 10xxxxxx and are not counted: "oír" is 4 bytes but 3
      // letters and gets 8 blanks.
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    // The last model ends its line even in an unfilled row, so the list always closes with a
    // newline. A verb of 11 letters or more still gets one blank to keep it apart from the next
    // number.
    if (++column < kColumns && model < kLastModelVerb) {
      entry.append(letters < 11 ? 11 - letters : 1, ' ');
    } else {
      entry += '\n';
      column = 0;
    }
    list += entry;
  }
  return list;
}

// 1 to 80, or 0 when `text` is not such a number.
int ParseModel(std::string_view text) {
  // Three digits leave room for leading zeros, as in "01" or "080", and keep the value below 1000,
  // so it cannot overflow.
  if (text.empty() || text.size() > 3) {
    return 0;
  }
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return 0;
    }
    value = value * 10 + (c - '0');
  }
  return value >= kFirstModel && value <= kLastModel ? value : 0;
}

constexpr std::string_view kCommand = "conjugate";

}  // namespace

int RunConjugateCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  conjugation::LoadIrregularForms();
  if (tools::WantsHelp(args)) {
    out << kHelpIntroduction << ModelVerbList() << kHelpEnd;
    out.flush();
    return out ? tools::kExitOk : tools::kExitFailure;
  }
  bool cp437_output = false;
  std::vector<std::string_view> operands;
  for (const std::string& arg : args) {
    if (arg == "--cp437") {
      cp437_output = true;
    } else if (arg.starts_with("--")) {
      return tools::kLordic.WrongUse(err, kCommand, "unknown option \"" + arg + "\"");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() != 2) {
    return tools::kLordic.WrongUse(err, kCommand, "expected MODEL and INFINITIVE");
  }

  const int model = ParseModel(operands[0]);
  if (model == 0) {
    return tools::kLordic.WrongUse(
        err, kCommand,
        "the model must be a number from 1 to 80, not \"" + std::string(operands[0]) + "\"");
  }
  // The word is UTF-8, as the sources of lordic build are: malformed bytes are refused as the
  // build refuses them, not guessed to be another encoding.
  const std::string_view word = operands[1];
  if (const size_t bad = platform::utf8::FindInvalid(word); bad != std::string_view::npos) {
    char text[80];
    std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02X at byte %zu of the infinitive",
                  static_cast<unsigned char>(word[bad]), bad + 1);
    return tools::kLordic.WrongUse(err, kCommand, text);
  }
  int replaced = 0;
  const std::string cp437 = platform::codepage::Utf8ToCp437(word, &replaced);
  if (replaced > 0) {
    // A best-fit letter would conjugate another word ("REÍR" would become "reir").
    return tools::kLordic.WrongUse(
        err, kCommand,
        "\"" + std::string(word) +
            "\" has a letter that code page 437 lacks (write it in lower case)");
  }
  const core::Text infinitive = core::LowerCase(core::Text(cp437));
  if (cp437.size() > static_cast<size_t>(core::kMaxTextLength) ||
      !conjugation::IsInfinitive(infinitive)) {
    return tools::kLordic.WrongUse(
        err, kCommand,
        "\"" + std::string(word) +
            "\" is not an infinitive (it must end in -ar, -er or -ir, optionally "
            "followed by se or le)");
  }

  for (int form = 1; form <= lexicon::kInfinitiveForm; ++form) {
    const core::Text tags = lexicon::FormTags(model, form);
    const core::Text text = lexicon::FormOf(model, form, infinitive);
    std::string line = std::to_string(form);
    line.insert(0, line.size() < 2 ? 1 : 0, ' ');
    line += "  ";
    line += tags.view();
    if (!text.empty()) {
      line.append(static_cast<size_t>(std::max(kTagColumnWidth - tags.size(), 0)) + 2, ' ');
      line += cp437_output ? text.str() : platform::codepage::Cp437ToUtf8(text.view());
    }
    out << line << "\n";
  }
  out.flush();
  return out ? tools::kExitOk : tools::kExitFailure;
}

}  // namespace lordic
