// The irregular-form table: the built-in rows loaded into a fixed array, with a per-model index
// so that a lookup scans only the few rows of one model.
#include <cstdint>
#include <span>

#include "engine/conjugation/conjugation.h"
#include "engine/conjugation/irregular_form_data.h"
#include "engine/core/sentence.h"

namespace conjugation {
namespace {

constexpr int kModelCount = 80;

struct IrregularFormRow {
  uint8_t model = 0;
  uint8_t code = 0;
  core::HeapText forms = nullptr;  // owned
};

struct IrregularFormTable {
  IrregularFormRow rows[kMaxIrregularFormRows + 1];  // rows[0] unused: rows count from 1
  int row_count = 0;
  int first_row[kModelCount + 1] = {};  // by model number; 0: no rows
};

IrregularFormTable& Table() {
  static IrregularFormTable table;
  return table;
}

// The text of the row (model, code), or none.
const unsigned char* FindRow(int model, int code) {
  if (model < 2 || model > kModelCount) {
    return nullptr;
  }
  const IrregularFormTable& table = Table();
  const int first = table.first_row[model];
  if (first < 1 || first > kMaxIrregularFormRows) {
    return nullptr;
  }
  for (int row = first; row <= table.row_count && table.rows[row].model == model; ++row) {
    if (table.rows[row].code == code) {
      return table.rows[row].forms;
    }
  }
  return nullptr;
}

}  // namespace

void LoadIrregularForms() {
  IrregularFormTable& table = Table();
  // A second load rebuilds the table; the texts of the first must not leak.
  for (int row = 1; row <= table.row_count; ++row) {
    core::FreeHeapString(table.rows[row].forms);
    table.rows[row] = IrregularFormRow{};
  }
  table.row_count = 0;
  for (int& first : table.first_row) {
    first = 0;
  }

  const std::span<const unsigned char> data = internal::IrregularFormData();
  size_t at = 0;
  while (at < data.size() && data[at] != 0 && table.row_count < kMaxIrregularFormRows) {
    if (at + 2 > data.size()) {
      break;  // a model byte without its code byte: nothing more to read
    }
    IrregularFormRow& row = table.rows[++table.row_count];
    row.model = data[at];
    row.code = data[at + 1];
    at += 2;
    const size_t start = at;
    while (at < data.size() && data[at] != 0) {
      ++at;
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()) + start, at - start);
    row.forms = core::NewHeapString(core::Text(text));
    ++at;  // the row's closing 0 byte
  }

  int previous_model = 0;
  for (int row = 1; row <= table.row_count; ++row) {
    const int model = table.rows[row].model;
    if (model != previous_model) {
      if (model <= kModelCount) {
        table.first_row[model] = row;
      }
      previous_model = model;
    }
  }
}

Text ModelForm(int model, int code, int person) {
  if (person < 0) {
    return Text();
  }
  const unsigned char* block = FindRow(model, person == 0 ? kInfinitiveRow : code);
  if (block == nullptr) {
    return Text();
  }
  const Text forms = Text::FromBlock(block);
  if (person == 0) {
    return forms;
  }
  // The word after the (person - 1)-th space, up to the next space or the end.
  int start = 0;
  for (int spaces = 0; spaces < person - 1; ++spaces) {
    const int space = forms.Find(' ', start);
    if (space < 0) {
      return Text();
    }
    start = space + 1;
  }
  const int end = forms.Find(' ', start);
  return forms.Substr(start, (end < 0 ? forms.size() : end) - start);
}

int IrregularFormRowCount() {
  return Table().row_count;
}

int FirstRowOfModel(int model) {
  return model >= 1 && model <= kModelCount ? Table().first_row[model] : 0;
}

}  // namespace conjugation
