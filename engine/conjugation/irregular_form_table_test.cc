// The built-in irregular-form table: its layout, its loading, ModelForm, and the paradigm of
// every model verb against standard Spanish.
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/conjugation/irregular_form_data.h"
#include "engine/conjugation/paradigm_check.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"

namespace conjugation {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;
using testing::Paradigm;
using testing::RuleDifference;

// One decoded row of the block. In the raw bytes a row is a model byte, a code byte, then the text
// up to a 0 byte. A row for contar in the present would be 19, the code of kPresent, "cuento
// cuentas ..." and a closing 0. The closing 0 is not kept here.
struct DataRow {
  // Number of the model verb, 19 for contar and 41 for ir. It cannot be 0 in a row ReadData
  // returns, because a 0 in this position ends the block. The tests rely on that and use 0 to mean
  // "no model yet".
  int model;
  // Which row of the model this is: a tense or participle code from 1 to 12, or kInfinitiveRow.
  // Model and code together identify a row, so the pair must not occur twice.
  int code;
  // The words of the row separated by single spaces, in person order, still in the block's own
  // encoding. The position of a word is its person, so a form the verb lacks is held by "-" when
  // later persons follow, as in garantir's "- - - garantimos garantís -".
  std::string forms;
};

// Reads the built-in block independently of the loader.
std::vector<DataRow> ReadData() {
  // The raw bytes are decoded here a second time, without asking the loader, so that a mistake in
  // the loader cannot hide itself by appearing on both sides of a comparison. A span carries its
  // size, which the closing check below needs to find bytes left over after the end marker.
  const std::span<const unsigned char> data = internal::IrregularFormData();
  std::vector<DataRow> rows;
  // Byte offset of the next unread byte. Between two turns of the outer loop it stands on a model
  // byte or on the 0 that ends the block.
  size_t at = 0;
  // Two things stop the walk: the 0 model byte, which is the normal end, or running out of bytes.
  // The size test comes first so that data[at] is not read past the end when the end marker is
  // absent.
  while (at < data.size() && data[at] != 0) {
    // The bytes are unsigned char and widen to int, so values above 127 stay positive and the
    // braces cause no narrowing error. The text starts empty and is filled by the inner loop.
    DataRow row{data[at], data[at + 1], ""};
    // Step over model and code before reading text. Without this the two header bytes would become
    // the first characters of the forms.
    at += 2;
    // The text runs to its own 0 byte. The same value ends both a row and the block, and only the
    // position tells them apart: a 0 after text closes the row, a 0 where a model byte is due
    // closes the block.
    while (at < data.size() && data[at] != 0) {
      // The cast keeps the bit pattern, so an accented letter stored as a byte above 127 survives
      // unchanged. No conversion to UTF-8 is needed, as the layout test looks only at spaces and
      // emptiness.
      row.forms += static_cast<char>(data[at++]);
    }
    // Skip the 0 that closes the row; otherwise the outer loop would take it for the end of the
    // block and stop after the first row. If the text ran to the end of the data without a 0, this
    // moves the offset one past the size, and the closing check then fails.
    ++at;
    // A row with no text is stored as well, so that the layout test can report it by model and
    // code instead of merely seeing a wrong count.
    rows.push_back(row);
  }
  // On a normal end the offset stands on the final 0, so adding 1 gives the size: a block of 10
  // bytes ends with the offset at 9. A missing marker leaves the offset at or beyond the size, and
  // extra bytes after the marker make the size larger; both break the equality. EXPECT is used
  // because ASSERT cannot return from a function that yields a value, so the rows read so far are
  // still returned.
  EXPECT_EQ(at + 1, data.size()) << "the block must end with one 0 model byte after its rows";
  return rows;
}

// One pass over the rows in stored order, carrying the current model, the codes seen for it and
// the models already left behind. From these it checks grouping, uniqueness and the word layout of
// the text. The set of models is completed and examined only after the loop, because a model
// counts as finished when the next one begins.
TEST(IrregularFormData, HoldsTheRowsOfModelsTwoToSeventyNine) {
  const std::vector<DataRow> rows = ReadData();
  // Adding or removing a row means changing this total, and also the 334 in the reload test below.
  // The suffix makes the literal unsigned like size(), which avoids a comparison of mixed signs.
  EXPECT_EQ(rows.size(), 334u);

  // Models whose run of rows has ended. Being an ordered set, it also gives the lowest and highest
  // model number at the end.
  std::set<int> finished_models;
  // Model of the previous row. Starting from 0, which no row carries, makes the very first row
  // take the new-model branch, so it too is checked for being an infinitive.
  int model = 0;
  // Codes met so far within the current model only. It is emptied at each change of model, since
  // different models naturally share codes.
  std::set<int> codes;
  for (const DataRow& row : rows) {
    // Adds model and code to the message of any check that fails in this turn of the loop. The
    // trace ends with the turn, so it does not carry over to the next row.
    SCOPED_TRACE("model " + std::to_string(row.model) + " code " + std::to_string(row.code));
    // A change of model number is the only sign that a new group starts; the data has no separator
    // between models.
    if (row.model != model) {
      // With rows ordered 2, 3, 2 the third row finds 2 already finished and fails. Scattered rows
      // would not fit an index that keeps one starting row for a model, as FirstRowOfModel does.
      // The order of the models among themselves is not checked here.
      EXPECT_EQ(finished_models.count(row.model), 0u) << "rows of a model must be contiguous";
      // Record the model just left, not the one beginning. Inserting the new model here would be
      // harmless for this row but would lose the meaning of "finished". On the first row this
      // stores the starting 0, which is removed after the loop.
      finished_models.insert(model);
      model = row.model;
      // Without this the second model's infinitive row would count as a duplicate of the first
      // model's.
      codes.clear();
      // With the infinitive in front, the row that FirstRowOfModel points at is also the one
      // ModelForm must give for person 0.
      EXPECT_EQ(row.code, kInfinitiveRow) << "a model's first row is its infinitive";
    }
    // insert() reports in .second whether the code was new, so one call both tests and records it.
    // ModelForm is given only a model and a code, and with two rows for the pair there would be no
    // telling which one it should read.
    EXPECT_TRUE(codes.insert(row.code).second) << "one row per code";
    // Code 0 is accepted only if kInfinitiveRow has that value; a stray number such as 13 fails in
    // the same way unless it is the infinitive's code.
    EXPECT_TRUE((row.code >= 1 && row.code <= 12) || row.code == kInfinitiveRow);
    // This one is an ASSERT because front() and back() on an empty string are undefined. It leaves
    // the test at once, so the rows after an empty one and the model totals are not checked in
    // that run.
    ASSERT_FALSE(row.forms.empty());
    // Words are found by their position between spaces, so the spacing itself is part of the data.
    // A leading space would put an empty word in front and push the others one person further on.
    EXPECT_NE(row.forms.front(), ' ');
    // A trailing space would make the row look one word longer than it is: "yacer " would count as
    // two words and break the limit for a single-word row.
    EXPECT_NE(row.forms.back(), ' ');
    // Two spaces in a row would leave an empty word between them and shift all persons behind it.
    // A person without a form is written "-" instead.
    EXPECT_EQ(row.forms.find("  "), std::string::npos);
    // One more word than there are spaces, which holds only thanks to the four checks above: a row
    // with text, no space at either end and no double space. "adquiero adquieres adquiere" has 2
    // spaces and so 3 words.
    const auto words = std::count(row.forms.begin(), row.forms.end(), ' ') + 1;
    // The limit is an upper bound because a row may stop early: model 14 has only two words in the
    // present, and the persons after them are left to the regular endings. Codes up to 10 take one
    // word for each of the six persons, while the participle codes 11 and 12 have no persons and
    // hold a single word.
    EXPECT_LE(words, row.code <= 10 ? 6 : 1);
  }
  // The last model has no successor whose first row would record it, so it is added by hand.
  // Without this the set would end one short.
  finished_models.insert(model);
  // Take out the 0 that the first row stored as the "previous" model. Left in, it would raise the
  // count to 79 and become the lowest member.
  finished_models.erase(0);
  // From 2 to 79 there are 79 - 2 + 1 = 78 numbers. Together with the two bounds below, 78
  // different values leave no room for a gap, so every model in the range has rows.
  EXPECT_EQ(finished_models.size(), 78u);
  // Sets iterate in ascending order, so begin() is the lowest model. Model 1 has no rows, and
  // lookups for it must come back empty.
  EXPECT_EQ(*finished_models.begin(), 2);
  // rbegin() is the highest member. Model 80 has no rows either, and the index test below probes
  // it as the first number beyond the data.
  EXPECT_EQ(*finished_models.rbegin(), 79);
}

// Walks the rows decoded by ReadData and, wherever the model number changes, compares the position
// with what the loader's index says. This depends on the rows of a model being contiguous, which
// the layout test establishes: a model that came back later would be compared a second time, at a
// different position.
TEST(LoadIrregularForms, IndexPointsAtEachModelsFirstRow) {
  // Fills the table that the row count and the index below are read from. ReadData does not depend
  // on it, as it goes to the raw bytes.
  LoadIrregularForms();
  const std::vector<DataRow> rows = ReadData();
  // If the loader kept a different number of rows, positions in the two lists would no longer
  // correspond and the loop would produce only follow-up failures, so the test stops here.
  ASSERT_EQ(IrregularFormRowCount(), static_cast<int>(rows.size()));
  // 0 again stands for "no row seen yet", so the first row is treated as the start of a model.
  int previous = 0;
  for (size_t index = 0; index < rows.size(); ++index) {
    // Only the first row of a run is of interest; the rest of the model's rows have the same
    // number as the one before and are passed over.
    if (rows[index].model != previous) {
      previous = rows[index].model;
      // Loaded rows are numbered from 1 while the vector counts from 0, hence the + 1. The model
      // that opens the block sits at index 0 and must be reported as row 1. That leaves 0 free as
      // the answer for a model without rows.
      EXPECT_EQ(FirstRowOfModel(previous), static_cast<int>(index) + 1) << "model " << previous;
    }
  }
  // The answers for numbers outside the data. Models 1 and 80 are the direct neighbours of the
  // range 2 to 79, where an index that is off by one would show up as a row number other than 0.
  EXPECT_EQ(FirstRowOfModel(1), 0);
  EXPECT_EQ(FirstRowOfModel(80), 0);
  // One step further out on both sides. A model number of 0 or 81 must be answered with "no rows"
  // as well, so callers can pass it without testing the range first.
  EXPECT_EQ(FirstRowOfModel(0), 0);
  EXPECT_EQ(FirstRowOfModel(81), 0);
}

// Measures the live heap around a second load. The totals may not grow, and the table must have
// the same size and content afterwards, so the old rows have to be released and replaced rather
// than kept or added to.
TEST(LoadIrregularForms, LoadingAgainRebuildsTheSameTableWithoutLeaking) {
  // This load must come before the first snapshot. Otherwise, when the table was still empty, the
  // memory it rightly holds after loading would be counted as growth.
  LoadIrregularForms();
  // Snapshot with one complete table alive. Between here and the second snapshot there is nothing
  // but the reload, so a difference can be put down to it.
  const core::HeapCounts before = core::LiveHeap();
  LoadIrregularForms();
  const core::HeapCounts after = core::LiveHeap();
  // Number and size are compared separately. The number alone would not notice the same count of
  // texts with longer contents, and the size alone does not say whether a difference comes from
  // extra texts.
  EXPECT_EQ(after.texts, before.texts);
  EXPECT_EQ(after.text_bytes, before.text_bytes);
  // A reload that appended to the old rows would give 668 here, twice 334.
  EXPECT_EQ(IrregularFormRowCount(), 334);
  // Reads a word from the model with the highest number, so a reload that broke off early or left
  // a wrong index would not find it. It is the sixth word of its row, which shows that the row is
  // present to its end.
  EXPECT_EQ(Utf8(ModelForm(79, kPresentSubjunctive, 6).view()), "yazcan");
}

// The model and code choose a row and the person chooses a word in it, counted from 1. Two results
// need to be told apart: "-" is a word of the row and says that the verb has no such form, while
// an empty text says that the table has nothing for this person. In the second case the regular
// endings can fill in, which is how garantir comes to "garantas" in kModelDifferences further
// down.
TEST(ModelForm, PicksOneWordOfTheRow) {
  // ModelForm reads the loaded table, so the load has to come before the first lookup.
  LoadIrregularForms();
  // One lookup and the word it should give. The cases go beyond valid input on purpose, with
  // models and persons on both sides of their ranges.
  struct Case {
    // Model number as in the data. The cases also use 0, 1, 80 and 81, which have no rows and must
    // give an empty text.
    int model;
    // A tense, a participle or kInfinitiveRow. It has no influence when the person is 0, provided
    // the model has rows: model 19 gives "contar" for both the present and the preterit, though it
    // has no preterit row.
    int code;
    // 1 to 6 from "yo" to "ellos". The participles and the infinitive have their only word at 1,
    // so 2 gives nothing for them. The values -1 and 7 lie outside the range and must also give an
    // empty text.
    int person;
    // The word in UTF-8, as written in this source. An empty string means that no word is found,
    // which differs from "-".
    const char* expected;
  };
  // clang-format off
  const Case kCases[] = {
      {19, kPresent, 0, "contar"},       // person 0: the infinitive, whatever the code
      {19, kPreterit, 0, "contar"},
      {19, kPresent, 1, "cuento"},
      {19, kPresent, 6, "cuentan"},
      {58, kPreterit, 3, "rió"},
      {14, kPresent, 2, "cabes"},
      {14, kPresent, 3, ""},             // the row stops after person 2
      {19, kPresent, 7, ""},             // six forms, no seventh
      {19, kPreterit, 1, ""},            // no preterit row
      {38, kPresent, 1, "-"},
      {38, kPresent, 4, "garantimos"},
      {38, kPresentSubjunctive, 1, "-"},
      {38, kPresentSubjunctive, 2, ""},
      {41, kPresentParticiple, 1, "yendo"},
      {41, kPresentParticiple, 2, ""},
      {79, kInfinitiveRow, 1, "yacer"},
      {2, kPresent, 1, "adquiero"},
      {1, kPresent, 0, ""},              // models 1 and 80 have no rows
      {80, kPastParticiple, 1, ""},
      {0, kPresent, 1, ""},
      {81, kPresent, 1, ""},
      {19, kPresent, -1, ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    // The cases run in a loop on one line of code, so without the trace a failure would not show
    // which of them it belongs to.
    SCOPED_TRACE("model " + std::to_string(c.model) + " code " + std::to_string(c.code) +
                 " person " + std::to_string(c.person));
    // Utf8 brings the stored word into the encoding of the literals here, otherwise "rió" would
    // not compare equal. The view is taken and used up within one expression, so it stays valid
    // even if the text returned by ModelForm is a temporary; keeping the view in a variable would
    // lose that.
    EXPECT_EQ(Utf8(ModelForm(c.model, c.code, c.person).view()), c.expected);
  }
}

// Short names keep the table below one paradigm a line.
constexpr int kPre = kPresent;
// The imperfect, easily confused with kImper, the imperative. It has paradigms for the truly
// irregular verbs such as ir (iba) and ser (era), and for stems whose regular form depends on an
// accent, such as caía, oía and reía.
constexpr int kImp = kImperfect;
// The third person plural of this tense is the base of both imperfect subjunctives: anduvieron
// leads to anduviera and anduviese. A wrong preterit in the data therefore tends to show up in the
// kRa and kSe lines as well.
constexpr int kPret = kPreterit;
// Listed where the stem is shortened or changed (cabré, pondré, diré) and where the infinitive's
// own accent must disappear, as in oír with oiré and reír with reiré. For bendecir it guards the
// opposite case: bendeciré is regular, although the verb otherwise largely follows decir.
constexpr int kFut = kFuture;
// Shares its stem with the future, as in saldré and saldría, so a model with a changed future
// usually has a line for both.
constexpr int kCond = kConditional;
// Beside its own forms this tense supplies persons 3, 4 and 6 of the affirmative imperative and
// the whole negative one. That is why the erguir and garantir differences appear twice, for
// example "ergua" under kSubj person 3 and again under kImper person 3.
constexpr int kSubj = kPresentSubjunctive;
// Formed from the third person plural of the preterit by replacing -ron with -ra: durmieron gives
// durmiera. The first person plural adds an accent, durmiéramos, and that person is where a
// missing accent would show.
constexpr int kRa = kImperfectSubjunctiveRa;
// The same stem as kRa with -se in place of -ra: hubieron gives hubiera and hubiese. Only a few
// models have a line for it, among them andar, dar, haber, ir and ser, as the stem is already
// checked through kRa.
constexpr int kSe = kImperfectSubjunctiveSe;
// There is no first person, so the line starts with "-" to keep the other words at their places 2
// to 6. Persons 2 and 5 are forms of its own (ten, tened), the rest follow the subjunctive, with
// one exception in the table: ir has "vamos" at person 4 and not "vayamos".
constexpr int kImper = kAffirmativeImperative;
// Takes persons 2 to 6 from the present subjunctive, with "-" for the missing first person. The
// line for ir shows the contrast with the affirmative: "vayas" against "ve", and "vayamos" against
// "vamos". For reír the difference at person 5, "riáis", is listed here as well because it comes
// from the subjunctive.
constexpr int kNeg = kNegativeImperative;
// A single word, not six, and addressed as person 1. Several models change the stem vowel or the
// ending here: durmiendo, pidiendo, and yendo for ir.
constexpr int kGer = kPresentParticiple;
// Also a single word at person 1, which is why the volver entry in kModelDifferences has person 1.
// Without a participle row the regular ending is put on the stem, so volv- becomes "volvido" where
// Spanish has "vuelto".
constexpr int kPart = kPastParticiple;

// Every model verb in standard Spanish: each tense its rows cover, the tenses built from those
// rows (imperfect subjunctive, imperatives), the participles, and the regular tenses where a
// model's spelling could go wrong.
// clang-format off
const Paradigm kModelParadigms[] = {
    {2, "adquirir", kPre, "adquiero adquieres adquiere adquirimos adquirís adquieren"},
    {2, "adquirir", kPret, "adquirí adquiriste adquirió adquirimos adquiristeis adquirieron"},
    {2, "adquirir", kSubj, "adquiera adquieras adquiera adquiramos adquiráis adquieran"},
    {2, "adquirir", kRa,
     "adquiriera adquirieras adquiriera adquiriéramos adquirierais adquirieran"},
    {2, "adquirir", kImper, "- adquiere adquiera adquiramos adquirid adquieran"},
    {2, "adquirir", kGer, "adquiriendo"},
    {2, "adquirir", kPart, "adquirido"},

    {3, "agorar", kPre, "agüero agüeras agüera agoramos agoráis agüeran"},
    {3, "agorar", kPret, "agoré agoraste agoró agoramos agorasteis agoraron"},
    {3, "agorar", kSubj, "agüere agüeres agüere agoremos agoréis agüeren"},
    {3, "agorar", kRa, "agorara agoraras agorara agoráramos agorarais agoraran"},
    {3, "agorar", kImper, "- agüera agüere agoremos agorad agüeren"},
    {3, "agorar", kGer, "agorando"},
    {3, "agorar", kPart, "agorado"},

    {4, "alzar", kPre, "alzo alzas alza alzamos alzáis alzan"},
    {4, "alzar", kPret, "alcé alzaste alzó alzamos alzasteis alzaron"},
    {4, "alzar", kSubj, "alce alces alce alcemos alcéis alcen"},
    {4, "alzar", kRa, "alzara alzaras alzara alzáramos alzarais alzaran"},
    {4, "alzar", kImper, "- alza alce alcemos alzad alcen"},
    {4, "alzar", kNeg, "- alces alce alcemos alcéis alcen"},

    {5, "andar", kPre, "ando andas anda andamos andáis andan"},
    {5, "andar", kPret, "anduve anduviste anduvo anduvimos anduvisteis anduvieron"},
    {5, "andar", kSubj, "ande andes ande andemos andéis anden"},
    {5, "andar", kRa, "anduviera anduvieras anduviera anduviéramos anduvierais anduvieran"},
    {5, "andar", kSe, "anduviese anduvieses anduviese anduviésemos anduvieseis anduviesen"},
    {5, "andar", kImper, "- anda ande andemos andad anden"},
    {5, "andar", kGer, "andando"},
    {5, "andar", kPart, "andado"},

    {6, "arcaizar", kPre, "arcaízo arcaízas arcaíza arcaizamos arcaizáis arcaízan"},
    {6, "arcaizar", kPret, "arcaicé arcaizaste arcaizó arcaizamos arcaizasteis arcaizaron"},
    {6, "arcaizar", kSubj, "arcaíce arcaíces arcaíce arcaicemos arcaicéis arcaícen"},
    {6, "arcaizar", kRa, "arcaizara arcaizaras arcaizara arcaizáramos arcaizarais arcaizaran"},
    {6, "arcaizar", kImper, "- arcaíza arcaíce arcaicemos arcaizad arcaícen"},

    {7, "argüir", kPre, "arguyo arguyes arguye argüimos argüís arguyen"},
    {7, "argüir", kImp, "argüía argüías argüía argüíamos argüíais argüían"},
    {7, "argüir", kPret, "argüí argüiste arguyó argüimos argüisteis arguyeron"},
    {7, "argüir", kFut, "argüiré argüirás argüirá argüiremos argüiréis argüirán"},
    {7, "argüir", kSubj, "arguya arguyas arguya arguyamos arguyáis arguyan"},
    {7, "argüir", kRa, "arguyera arguyeras arguyera arguyéramos arguyerais arguyeran"},
    {7, "argüir", kImper, "- arguye arguya arguyamos argüid arguyan"},
    {7, "argüir", kGer, "arguyendo"},
    {7, "argüir", kPart, "argüido"},

    {8, "asir", kPre, "asgo ases ase asimos asís asen"},
    {8, "asir", kPret, "así asiste asió asimos asisteis asieron"},
    {8, "asir", kSubj, "asga asgas asga asgamos asgáis asgan"},
    {8, "asir", kRa, "asiera asieras asiera asiéramos asierais asieran"},
    {8, "asir", kImper, "- ase asga asgamos asid asgan"},
    {8, "asir", kGer, "asiendo"},
    {8, "asir", kPart, "asido"},

    {9, "avergonzar", kPre,
     "avergüenzo avergüenzas avergüenza avergonzamos avergonzáis avergüenzan"},
    {9, "avergonzar", kPret,
     "avergoncé avergonzaste avergonzó avergonzamos avergonzasteis avergonzaron"},
    {9, "avergonzar", kSubj,
     "avergüence avergüences avergüence avergoncemos avergoncéis avergüencen"},
    {9, "avergonzar", kRa,
     "avergonzara avergonzaras avergonzara avergonzáramos avergonzarais avergonzaran"},
    {9, "avergonzar", kImper, "- avergüenza avergüence avergoncemos avergonzad avergüencen"},

    {10, "averiguar", kPre, "averiguo averiguas averigua averiguamos averiguáis averiguan"},
    {10, "averiguar", kPret, "averigüé averiguaste averiguó averiguamos averiguasteis averiguaron"},
    {10, "averiguar", kSubj, "averigüe averigües averigüe averigüemos averigüéis averigüen"},
    {10, "averiguar", kRa,
     "averiguara averiguaras averiguara averiguáramos averiguarais averiguaran"},
    {10, "averiguar", kImper, "- averigua averigüe averigüemos averiguad averigüen"},
    {10, "averiguar", kNeg, "- averigües averigüe averigüemos averigüéis averigüen"},

    {11, "bendecir", kPre, "bendigo bendices bendice bendecimos bendecís bendicen"},
    {11, "bendecir", kPret, "bendije bendijiste bendijo bendijimos bendijisteis bendijeron"},
    {11, "bendecir", kFut, "bendeciré bendecirás bendecirá bendeciremos bendeciréis bendecirán"},
    {11, "bendecir", kCond,
     "bendeciría bendecirías bendeciría bendeciríamos bendeciríais bendecirían"},
    {11, "bendecir", kSubj, "bendiga bendigas bendiga bendigamos bendigáis bendigan"},
    {11, "bendecir", kRa, "bendijera bendijeras bendijera bendijéramos bendijerais bendijeran"},
    {11, "bendecir", kImper, "- bendice bendiga bendigamos bendecid bendigan"},
    {11, "bendecir", kGer, "bendiciendo"},
    {11, "bendecir", kPart, "bendecido"},

    {12, "bruñir", kPre, "bruño bruñes bruñe bruñimos bruñís bruñen"},
    {12, "bruñir", kPret, "bruñí bruñiste bruñó bruñimos bruñisteis bruñeron"},
    {12, "bruñir", kSubj, "bruña bruñas bruña bruñamos bruñáis bruñan"},
    {12, "bruñir", kRa, "bruñera bruñeras bruñera bruñéramos bruñerais bruñeran"},
    {12, "bruñir", kSe, "bruñese bruñeses bruñese bruñésemos bruñeseis bruñesen"},
    {12, "bruñir", kImper, "- bruñe bruña bruñamos bruñid bruñan"},
    {12, "bruñir", kGer, "bruñendo"},
    {12, "bruñir", kPart, "bruñido"},

    {13, "bullir", kPre, "bullo bulles bulle bullimos bullís bullen"},
    {13, "bullir", kPret, "bullí bulliste bulló bullimos bullisteis bulleron"},
    {13, "bullir", kSubj, "bulla bullas bulla bullamos bulláis bullan"},
    {13, "bullir", kRa, "bullera bulleras bullera bulléramos bullerais bulleran"},
    {13, "bullir", kImper, "- bulle bulla bullamos bullid bullan"},
    {13, "bullir", kGer, "bullendo"},
    {13, "bullir", kPart, "bullido"},

    {14, "caber", kPre, "quepo cabes cabe cabemos cabéis caben"},
    {14, "caber", kPret, "cupe cupiste cupo cupimos cupisteis cupieron"},
    {14, "caber", kFut, "cabré cabrás cabrá cabremos cabréis cabrán"},
    {14, "caber", kCond, "cabría cabrías cabría cabríamos cabríais cabrían"},
    {14, "caber", kSubj, "quepa quepas quepa quepamos quepáis quepan"},
    {14, "caber", kRa, "cupiera cupieras cupiera cupiéramos cupierais cupieran"},
    {14, "caber", kImper, "- cabe quepa quepamos cabed quepan"},
    {14, "caber", kGer, "cabiendo"},
    {14, "caber", kPart, "cabido"},

    {15, "caer", kPre, "caigo caes cae caemos caéis caen"},
    {15, "caer", kImp, "caía caías caía caíamos caíais caían"},
    {15, "caer", kPret, "caí caíste cayó caímos caísteis cayeron"},
    {15, "caer", kSubj, "caiga caigas caiga caigamos caigáis caigan"},
    {15, "caer", kRa, "cayera cayeras cayera cayéramos cayerais cayeran"},
    {15, "caer", kImper, "- cae caiga caigamos caed caigan"},
    {15, "caer", kGer, "cayendo"},
    {15, "caer", kPart, "caído"},

    {16, "colgar", kPre, "cuelgo cuelgas cuelga colgamos colgáis cuelgan"},
    {16, "colgar", kPret, "colgué colgaste colgó colgamos colgasteis colgaron"},
    {16, "colgar", kSubj, "cuelgue cuelgues cuelgue colguemos colguéis cuelguen"},
    {16, "colgar", kRa, "colgara colgaras colgara colgáramos colgarais colgaran"},
    {16, "colgar", kImper, "- cuelga cuelgue colguemos colgad cuelguen"},

    {17, "conocer", kPre, "conozco conoces conoce conocemos conocéis conocen"},
    {17, "conocer", kPret, "conocí conociste conoció conocimos conocisteis conocieron"},
    {17, "conocer", kSubj, "conozca conozcas conozca conozcamos conozcáis conozcan"},
    {17, "conocer", kRa, "conociera conocieras conociera conociéramos conocierais conocieran"},
    {17, "conocer", kImper, "- conoce conozca conozcamos conoced conozcan"},
    {17, "conocer", kGer, "conociendo"},
    {17, "conocer", kPart, "conocido"},

    {18, "construir", kPre, "construyo construyes construye construimos construís construyen"},
    {18, "construir", kPret,
     "construí construiste construyó construimos construisteis construyeron"},
    {18, "construir", kSubj, "construya construyas construya construyamos construyáis construyan"},
    {18, "construir", kRa,
     "construyera construyeras construyera construyéramos construyerais construyeran"},
    {18, "construir", kImper, "- construye construya construyamos construid construyan"},
    {18, "construir", kGer, "construyendo"},
    {18, "construir", kPart, "construido"},

    {19, "contar", kPre, "cuento cuentas cuenta contamos contáis cuentan"},
    {19, "contar", kPret, "conté contaste contó contamos contasteis contaron"},
    {19, "contar", kSubj, "cuente cuentes cuente contemos contéis cuenten"},
    {19, "contar", kRa, "contara contaras contara contáramos contarais contaran"},
    {19, "contar", kImper, "- cuenta cuente contemos contad cuenten"},
    {19, "contar", kNeg, "- cuentes cuente contemos contéis cuenten"},

    {20, "dar", kPre, "doy das da damos dais dan"},
    {20, "dar", kImp, "daba dabas daba dábamos dabais daban"},
    {20, "dar", kPret, "di diste dio dimos disteis dieron"},
    {20, "dar", kFut, "daré darás dará daremos daréis darán"},
    {20, "dar", kSubj, "dé des dé demos deis den"},
    {20, "dar", kRa, "diera dieras diera diéramos dierais dieran"},
    {20, "dar", kSe, "diese dieses diese diésemos dieseis diesen"},
    {20, "dar", kImper, "- da dé demos dad den"},
    {20, "dar", kNeg, "- des dé demos deis den"},
    {20, "dar", kGer, "dando"},
    {20, "dar", kPart, "dado"},

    {21, "decir", kPre, "digo dices dice decimos decís dicen"},
    {21, "decir", kPret, "dije dijiste dijo dijimos dijisteis dijeron"},
    {21, "decir", kFut, "diré dirás dirá diremos diréis dirán"},
    {21, "decir", kCond, "diría dirías diría diríamos diríais dirían"},
    {21, "decir", kSubj, "diga digas diga digamos digáis digan"},
    {21, "decir", kRa, "dijera dijeras dijera dijéramos dijerais dijeran"},
    {21, "decir", kImper, "- di diga digamos decid digan"},
    {21, "decir", kGer, "diciendo"},
    {21, "decir", kPart, "dicho"},

    {22, "deducir", kPre, "deduzco deduces deduce deducimos deducís deducen"},
    {22, "deducir", kPret, "deduje dedujiste dedujo dedujimos dedujisteis dedujeron"},
    {22, "deducir", kSubj, "deduzca deduzcas deduzca deduzcamos deduzcáis deduzcan"},
    {22, "deducir", kRa, "dedujera dedujeras dedujera dedujéramos dedujerais dedujeran"},
    {22, "deducir", kImper, "- deduce deduzca deduzcamos deducid deduzcan"},
    {22, "deducir", kGer, "deduciendo"},
    {22, "deducir", kPart, "deducido"},

    {23, "delinquir", kPre, "delinco delinques delinque delinquimos delinquís delinquen"},
    {23, "delinquir", kPret,
     "delinquí delinquiste delinquió delinquimos delinquisteis delinquieron"},
    {23, "delinquir", kSubj, "delinca delincas delinca delincamos delincáis delincan"},
    {23, "delinquir", kRa,
     "delinquiera delinquieras delinquiera delinquiéramos delinquierais delinquieran"},
    {23, "delinquir", kImper, "- delinque delinca delincamos delinquid delincan"},

    {24, "desosar", kPre, "deshueso deshuesas deshuesa desosamos desosáis deshuesan"},
    {24, "desosar", kPret, "desosé desosaste desosó desosamos desosasteis desosaron"},
    {24, "desosar", kSubj, "deshuese deshueses deshuese desosemos desoséis deshuesen"},
    {24, "desosar", kImper, "- deshuesa deshuese desosemos desosad deshuesen"},

    {25, "discernir", kPre, "discierno disciernes discierne discernimos discernís disciernen"},
    {25, "discernir", kPret,
     "discerní discerniste discernió discernimos discernisteis discernieron"},
    {25, "discernir", kSubj, "discierna disciernas discierna discernamos discernáis disciernan"},
    {25, "discernir", kImper, "- discierne discierna discernamos discernid disciernan"},

    {26, "distinguir", kPre, "distingo distingues distingue distinguimos distinguís distinguen"},
    {26, "distinguir", kPret,
     "distinguí distinguiste distinguió distinguimos distinguisteis distinguieron"},
    {26, "distinguir", kSubj, "distinga distingas distinga distingamos distingáis distingan"},
    {26, "distinguir", kImper, "- distingue distinga distingamos distinguid distingan"},
    {26, "distinguir", kGer, "distinguiendo"},

    {27, "dormir", kPre, "duermo duermes duerme dormimos dormís duermen"},
    {27, "dormir", kPret, "dormí dormiste durmió dormimos dormisteis durmieron"},
    {27, "dormir", kSubj, "duerma duermas duerma durmamos durmáis duerman"},
    {27, "dormir", kRa, "durmiera durmieras durmiera durmiéramos durmierais durmieran"},
    {27, "dormir", kImper, "- duerme duerma durmamos dormid duerman"},
    {27, "dormir", kGer, "durmiendo"},
    {27, "dormir", kPart, "dormido"},

    {28, "empeller", kPre, "empello empelles empelle empellemos empelléis empellen"},
    {28, "empeller", kPret, "empellí empelliste empelló empellimos empellisteis empelleron"},
    {28, "empeller", kSubj, "empella empellas empella empellamos empelláis empellan"},
    {28, "empeller", kRa, "empellera empelleras empellera empelléramos empellerais empelleran"},
    {28, "empeller", kImper, "- empelle empella empellamos empelled empellan"},
    {28, "empeller", kGer, "empellendo"},

    {29, "empezar", kPre, "empiezo empiezas empieza empezamos empezáis empiezan"},
    {29, "empezar", kPret, "empecé empezaste empezó empezamos empezasteis empezaron"},
    {29, "empezar", kSubj, "empiece empieces empiece empecemos empecéis empiecen"},
    {29, "empezar", kRa, "empezara empezaras empezara empezáramos empezarais empezaran"},
    {29, "empezar", kImper, "- empieza empiece empecemos empezad empiecen"},

    {30, "enviar", kPre, "envío envías envía enviamos enviáis envían"},
    {30, "enviar", kPret, "envié enviaste envió enviamos enviasteis enviaron"},
    {30, "enviar", kSubj, "envíe envíes envíe enviemos enviéis envíen"},
    {30, "enviar", kImper, "- envía envíe enviemos enviad envíen"},

    {31, "erguir", kPre, "irgo irgues irgue erguimos erguís irguen"},
    {31, "erguir", kPret, "erguí erguiste irguió erguimos erguisteis irguieron"},
    {31, "erguir", kSubj, "irga irgas irga irgamos irgáis irgan"},
    {31, "erguir", kRa, "irguiera irguieras irguiera irguiéramos irguierais irguieran"},
    {31, "erguir", kImper, "- irgue irga irgamos erguid irgan"},
    {31, "erguir", kGer, "irguiendo"},

    {32, "erigir", kPre, "erijo eriges erige erigimos erigís erigen"},
    {32, "erigir", kSubj, "erija erijas erija erijamos erijáis erijan"},
    {32, "erigir", kImper, "- erige erija erijamos erigid erijan"},

    {33, "errar", kPre, "yerro yerras yerra erramos erráis yerran"},
    {33, "errar", kPret, "erré erraste erró erramos errasteis erraron"},
    {33, "errar", kSubj, "yerre yerres yerre erremos erréis yerren"},
    {33, "errar", kImper, "- yerra yerre erremos errad yerren"},

    {34, "escoger", kPre, "escojo escoges escoge escogemos escogéis escogen"},
    {34, "escoger", kSubj, "escoja escojas escoja escojamos escojáis escojan"},
    {34, "escoger", kImper, "- escoge escoja escojamos escoged escojan"},

    {35, "esparcir", kPre, "esparzo esparces esparce esparcimos esparcís esparcen"},
    {35, "esparcir", kSubj, "esparza esparzas esparza esparzamos esparzáis esparzan"},
    {35, "esparcir", kImper, "- esparce esparza esparzamos esparcid esparzan"},

    {36, "estar", kPre, "estoy estás está estamos estáis están"},
    {36, "estar", kPret, "estuve estuviste estuvo estuvimos estuvisteis estuvieron"},
    {36, "estar", kSubj, "esté estés esté estemos estéis estén"},
    {36, "estar", kRa, "estuviera estuvieras estuviera estuviéramos estuvierais estuvieran"},
    {36, "estar", kImper, "- está esté estemos estad estén"},
    {36, "estar", kGer, "estando"},
    {36, "estar", kPart, "estado"},

    {37, "forzar", kPre, "fuerzo fuerzas fuerza forzamos forzáis fuerzan"},
    {37, "forzar", kPret, "forcé forzaste forzó forzamos forzasteis forzaron"},
    {37, "forzar", kSubj, "fuerce fuerces fuerce forcemos forcéis fuercen"},
    {37, "forzar", kImper, "- fuerza fuerce forcemos forzad fuercen"},

    {38, "garantir", kPre, "- - - garantimos garantís -"},
    {38, "garantir", kPret, "garantí garantiste garantió garantimos garantisteis garantieron"},
    {38, "garantir", kSubj, "- - - - - -"},
    {38, "garantir", kRa,
     "garantiera garantieras garantiera garantiéramos garantierais garantieran"},
    {38, "garantir", kImper, "- - - - garantid -"},
    {38, "garantir", kGer, "garantiendo"},
    {38, "garantir", kPart, "garantido"},

    {39, "haber", kPre, "he has ha hemos habéis han"},
    {39, "haber", kPret, "hube hubiste hubo hubimos hubisteis hubieron"},
    {39, "haber", kFut, "habré habrás habrá habremos habréis habrán"},
    {39, "haber", kCond, "habría habrías habría habríamos habríais habrían"},
    {39, "haber", kSubj, "haya hayas haya hayamos hayáis hayan"},
    {39, "haber", kRa, "hubiera hubieras hubiera hubiéramos hubierais hubieran"},
    {39, "haber", kSe, "hubiese hubieses hubiese hubiésemos hubieseis hubiesen"},
    {39, "haber", kImper, "- he haya hayamos habed hayan"},
    {39, "haber", kGer, "habiendo"},
    {39, "haber", kPart, "habido"},

    {40, "hacer", kPre, "hago haces hace hacemos hacéis hacen"},
    {40, "hacer", kPret, "hice hiciste hizo hicimos hicisteis hicieron"},
    {40, "hacer", kFut, "haré harás hará haremos haréis harán"},
    {40, "hacer", kCond, "haría harías haría haríamos haríais harían"},
    {40, "hacer", kSubj, "haga hagas haga hagamos hagáis hagan"},
    {40, "hacer", kRa, "hiciera hicieras hiciera hiciéramos hicierais hicieran"},
    {40, "hacer", kImper, "- haz haga hagamos haced hagan"},
    {40, "hacer", kGer, "haciendo"},
    {40, "hacer", kPart, "hecho"},

    {41, "ir", kPre, "voy vas va vamos vais van"},
    {41, "ir", kImp, "iba ibas iba íbamos ibais iban"},
    {41, "ir", kPret, "fui fuiste fue fuimos fuisteis fueron"},
    {41, "ir", kFut, "iré irás irá iremos iréis irán"},
    {41, "ir", kCond, "iría irías iría iríamos iríais irían"},
    {41, "ir", kSubj, "vaya vayas vaya vayamos vayáis vayan"},
    {41, "ir", kRa, "fuera fueras fuera fuéramos fuerais fueran"},
    {41, "ir", kSe, "fuese fueses fuese fuésemos fueseis fuesen"},
    {41, "ir", kImper, "- ve vaya vamos id vayan"},
    {41, "ir", kNeg, "- vayas vaya vayamos vayáis vayan"},
    {41, "ir", kGer, "yendo"},
    {41, "ir", kPart, "ido"},

    {42, "jugar", kPre, "juego juegas juega jugamos jugáis juegan"},
    {42, "jugar", kPret, "jugué jugaste jugó jugamos jugasteis jugaron"},
    {42, "jugar", kSubj, "juegue juegues juegue juguemos juguéis jueguen"},
    {42, "jugar", kImper, "- juega juegue juguemos jugad jueguen"},

    {43, "leer", kPre, "leo lees lee leemos leéis leen"},
    {43, "leer", kPret, "leí leíste leyó leímos leísteis leyeron"},
    {43, "leer", kSubj, "lea leas lea leamos leáis lean"},
    {43, "leer", kRa, "leyera leyeras leyera leyéramos leyerais leyeran"},
    {43, "leer", kImper, "- lee lea leamos leed lean"},
    {43, "leer", kGer, "leyendo"},
    {43, "leer", kPart, "leído"},

    {44, "lucir", kPre, "luzco luces luce lucimos lucís lucen"},
    {44, "lucir", kSubj, "luzca luzcas luzca luzcamos luzcáis luzcan"},
    {44, "lucir", kImper, "- luce luzca luzcamos lucid luzcan"},

    {45, "oír", kPre, "oigo oyes oye oímos oís oyen"},
    {45, "oír", kImp, "oía oías oía oíamos oíais oían"},
    {45, "oír", kPret, "oí oíste oyó oímos oísteis oyeron"},
    {45, "oír", kFut, "oiré oirás oirá oiremos oiréis oirán"},
    {45, "oír", kSubj, "oiga oigas oiga oigamos oigáis oigan"},
    {45, "oír", kRa, "oyera oyeras oyera oyéramos oyerais oyeran"},
    {45, "oír", kImper, "- oye oiga oigamos oíd oigan"},
    {45, "oír", kGer, "oyendo"},
    {45, "oír", kPart, "oído"},

    {46, "oler", kPre, "huelo hueles huele olemos oléis huelen"},
    {46, "oler", kSubj, "huela huelas huela olamos oláis huelan"},
    {46, "oler", kImper, "- huele huela olamos oled huelan"},

    {47, "pagar", kPret, "pagué pagaste pagó pagamos pagasteis pagaron"},
    {47, "pagar", kSubj, "pague pagues pague paguemos paguéis paguen"},
    {47, "pagar", kImper, "- paga pague paguemos pagad paguen"},

    {48, "pedir", kPre, "pido pides pide pedimos pedís piden"},
    {48, "pedir", kPret, "pedí pediste pidió pedimos pedisteis pidieron"},
    {48, "pedir", kSubj, "pida pidas pida pidamos pidáis pidan"},
    {48, "pedir", kRa, "pidiera pidieras pidiera pidiéramos pidierais pidieran"},
    {48, "pedir", kImper, "- pide pida pidamos pedid pidan"},
    {48, "pedir", kGer, "pidiendo"},
    {48, "pedir", kPart, "pedido"},

    {49, "pensar", kPre, "pienso piensas piensa pensamos pensáis piensan"},
    {49, "pensar", kSubj, "piense pienses piense pensemos penséis piensen"},
    {49, "pensar", kImper, "- piensa piense pensemos pensad piensen"},

    {50, "perder", kPre, "pierdo pierdes pierde perdemos perdéis pierden"},
    {50, "perder", kSubj, "pierda pierdas pierda perdamos perdáis pierdan"},
    {50, "perder", kImper, "- pierde pierda perdamos perded pierdan"},

    {51, "placer", kPre, "plazco places place placemos placéis placen"},
    {51, "placer", kPret, "plací placiste plació placimos placisteis placieron"},
    {51, "placer", kSubj, "plazca plazcas plazca plazcamos plazcáis plazcan"},
    {51, "placer", kRa, "placiera placieras placiera placiéramos placierais placieran"},
    {51, "placer", kImper, "- place plazca plazcamos placed plazcan"},

    {52, "plegar", kPre, "pliego pliegas pliega plegamos plegáis pliegan"},
    {52, "plegar", kPret, "plegué plegaste plegó plegamos plegasteis plegaron"},
    {52, "plegar", kSubj, "pliegue pliegues pliegue pleguemos pleguéis plieguen"},
    {52, "plegar", kImper, "- pliega pliegue pleguemos plegad plieguen"},

    {53, "poder", kPre, "puedo puedes puede podemos podéis pueden"},
    {53, "poder", kPret, "pude pudiste pudo pudimos pudisteis pudieron"},
    {53, "poder", kFut, "podré podrás podrá podremos podréis podrán"},
    {53, "poder", kCond, "podría podrías podría podríamos podríais podrían"},
    {53, "poder", kSubj, "pueda puedas pueda podamos podáis puedan"},
    {53, "poder", kRa, "pudiera pudieras pudiera pudiéramos pudierais pudieran"},
    {53, "poder", kImper, "- puede pueda podamos poded puedan"},
    {53, "poder", kGer, "pudiendo"},
    {53, "poder", kPart, "podido"},

    {54, "poner", kPre, "pongo pones pone ponemos ponéis ponen"},
    {54, "poner", kPret, "puse pusiste puso pusimos pusisteis pusieron"},
    {54, "poner", kFut, "pondré pondrás pondrá pondremos pondréis pondrán"},
    {54, "poner", kCond, "pondría pondrías pondría pondríamos pondríais pondrían"},
    {54, "poner", kSubj, "ponga pongas ponga pongamos pongáis pongan"},
    {54, "poner", kRa, "pusiera pusieras pusiera pusiéramos pusierais pusieran"},
    {54, "poner", kImper, "- pon ponga pongamos poned pongan"},
    {54, "poner", kGer, "poniendo"},
    {54, "poner", kPart, "puesto"},

    {55, "querer", kPre, "quiero quieres quiere queremos queréis quieren"},
    {55, "querer", kPret, "quise quisiste quiso quisimos quisisteis quisieron"},
    {55, "querer", kFut, "querré querrás querrá querremos querréis querrán"},
    {55, "querer", kCond, "querría querrías querría querríamos querríais querrían"},
    {55, "querer", kSubj, "quiera quieras quiera queramos queráis quieran"},
    {55, "querer", kRa, "quisiera quisieras quisiera quisiéramos quisierais quisieran"},
    {55, "querer", kImper, "- quiere quiera queramos quered quieran"},
    {55, "querer", kGer, "queriendo"},
    {55, "querer", kPart, "querido"},

    {56, "raer", kPre, "raigo raes rae raemos raéis raen"},
    {56, "raer", kPret, "raí raíste rayó raímos raísteis rayeron"},
    {56, "raer", kSubj, "raiga raigas raiga raigamos raigáis raigan"},
    {56, "raer", kRa, "rayera rayeras rayera rayéramos rayerais rayeran"},
    {56, "raer", kImper, "- rae raiga raigamos raed raigan"},
    {56, "raer", kGer, "rayendo"},
    {56, "raer", kPart, "raído"},

    {57, "regir", kPre, "rijo riges rige regimos regís rigen"},
    {57, "regir", kPret, "regí registe rigió regimos registeis rigieron"},
    {57, "regir", kSubj, "rija rijas rija rijamos rijáis rijan"},
    {57, "regir", kRa, "rigiera rigieras rigiera rigiéramos rigierais rigieran"},
    {57, "regir", kImper, "- rige rija rijamos regid rijan"},
    {57, "regir", kGer, "rigiendo"},
    {57, "regir", kPart, "regido"},

    {58, "reír", kPre, "río ríes ríe reímos reís ríen"},
    {58, "reír", kImp, "reía reías reía reíamos reíais reían"},
    {58, "reír", kPret, "reí reíste rio reímos reísteis rieron"},
    {58, "reír", kFut, "reiré reirás reirá reiremos reiréis reirán"},
    {58, "reír", kSubj, "ría rías ría riamos riais rían"},
    {58, "reír", kRa, "riera rieras riera riéramos rierais rieran"},
    {58, "reír", kImper, "- ríe ría riamos reíd rían"},
    {58, "reír", kNeg, "- rías ría riamos riais rían"},
    {58, "reír", kGer, "riendo"},
    {58, "reír", kPart, "reído"},

    {59, "reñir", kPre, "riño riñes riñe reñimos reñís riñen"},
    {59, "reñir", kPret, "reñí reñiste riñó reñimos reñisteis riñeron"},
    {59, "reñir", kSubj, "riña riñas riña riñamos riñáis riñan"},
    {59, "reñir", kRa, "riñera riñeras riñera riñéramos riñerais riñeran"},
    {59, "reñir", kImper, "- riñe riña riñamos reñid riñan"},
    {59, "reñir", kGer, "riñendo"},
    {59, "reñir", kPart, "reñido"},

    {60, "reunir", kPre, "reúno reúnes reúne reunimos reunís reúnen"},
    {60, "reunir", kPret, "reuní reuniste reunió reunimos reunisteis reunieron"},
    {60, "reunir", kSubj, "reúna reúnas reúna reunamos reunáis reúnan"},
    {60, "reunir", kImper, "- reúne reúna reunamos reunid reúnan"},

    {61, "roer", kPre, "roo roes roe roemos roéis roen"},
    {61, "roer", kPret, "roí roíste royó roímos roísteis royeron"},
    {61, "roer", kSubj, "roa roas roa roamos roáis roan"},
    {61, "roer", kRa, "royera royeras royera royéramos royerais royeran"},
    {61, "roer", kImper, "- roe roa roamos roed roan"},
    {61, "roer", kGer, "royendo"},
    {61, "roer", kPart, "roído"},

    {62, "saber", kPre, "sé sabes sabe sabemos sabéis saben"},
    {62, "saber", kPret, "supe supiste supo supimos supisteis supieron"},
    {62, "saber", kFut, "sabré sabrás sabrá sabremos sabréis sabrán"},
    {62, "saber", kCond, "sabría sabrías sabría sabríamos sabríais sabrían"},
    {62, "saber", kSubj, "sepa sepas sepa sepamos sepáis sepan"},
    {62, "saber", kRa, "supiera supieras supiera supiéramos supierais supieran"},
    {62, "saber", kImper, "- sabe sepa sepamos sabed sepan"},
    {62, "saber", kGer, "sabiendo"},
    {62, "saber", kPart, "sabido"},

    {63, "salir", kPre, "salgo sales sale salimos salís salen"},
    {63, "salir", kPret, "salí saliste salió salimos salisteis salieron"},
    {63, "salir", kFut, "saldré saldrás saldrá saldremos saldréis saldrán"},
    {63, "salir", kCond, "saldría saldrías saldría saldríamos saldríais saldrían"},
    {63, "salir", kSubj, "salga salgas salga salgamos salgáis salgan"},
    {63, "salir", kRa, "saliera salieras saliera saliéramos salierais salieran"},
    {63, "salir", kImper, "- sal salga salgamos salid salgan"},
    {63, "salir", kGer, "saliendo"},
    {63, "salir", kPart, "salido"},

    {64, "seguir", kPre, "sigo sigues sigue seguimos seguís siguen"},
    {64, "seguir", kPret, "seguí seguiste siguió seguimos seguisteis siguieron"},
    {64, "seguir", kSubj, "siga sigas siga sigamos sigáis sigan"},
    {64, "seguir", kRa, "siguiera siguieras siguiera siguiéramos siguierais siguieran"},
    {64, "seguir", kImper, "- sigue siga sigamos seguid sigan"},
    {64, "seguir", kGer, "siguiendo"},
    {64, "seguir", kPart, "seguido"},

    {65, "sentir", kPre, "siento sientes siente sentimos sentís sienten"},
    {65, "sentir", kPret, "sentí sentiste sintió sentimos sentisteis sintieron"},
    {65, "sentir", kSubj, "sienta sientas sienta sintamos sintáis sientan"},
    {65, "sentir", kRa, "sintiera sintieras sintiera sintiéramos sintierais sintieran"},
    {65, "sentir", kImper, "- siente sienta sintamos sentid sientan"},
    {65, "sentir", kGer, "sintiendo"},
    {65, "sentir", kPart, "sentido"},

    {66, "ser", kPre, "soy eres es somos sois son"},
    {66, "ser", kImp, "era eras era éramos erais eran"},
    {66, "ser", kPret, "fui fuiste fue fuimos fuisteis fueron"},
    {66, "ser", kFut, "seré serás será seremos seréis serán"},
    {66, "ser", kCond, "sería serías sería seríamos seríais serían"},
    {66, "ser", kSubj, "sea seas sea seamos seáis sean"},
    {66, "ser", kRa, "fuera fueras fuera fuéramos fuerais fueran"},
    {66, "ser", kSe, "fuese fueses fuese fuésemos fueseis fuesen"},
    {66, "ser", kImper, "- sé sea seamos sed sean"},
    {66, "ser", kNeg, "- seas sea seamos seáis sean"},
    {66, "ser", kGer, "siendo"},
    {66, "ser", kPart, "sido"},

    {67, "situar", kPre, "sitúo sitúas sitúa situamos situáis sitúan"},
    {67, "situar", kPret, "situé situaste situó situamos situasteis situaron"},
    {67, "situar", kSubj, "sitúe sitúes sitúe situemos situéis sitúen"},
    {67, "situar", kImper, "- sitúa sitúe situemos situad sitúen"},

    {68, "tañer", kPre, "taño tañes tañe tañemos tañéis tañen"},
    {68, "tañer", kPret, "tañí tañiste tañó tañimos tañisteis tañeron"},
    {68, "tañer", kSubj, "taña tañas taña tañamos tañáis tañan"},
    {68, "tañer", kRa, "tañera tañeras tañera tañéramos tañerais tañeran"},
    {68, "tañer", kImper, "- tañe taña tañamos tañed tañan"},
    {68, "tañer", kGer, "tañendo"},
    {68, "tañer", kPart, "tañido"},

    {69, "tener", kPre, "tengo tienes tiene tenemos tenéis tienen"},
    {69, "tener", kPret, "tuve tuviste tuvo tuvimos tuvisteis tuvieron"},
    {69, "tener", kFut, "tendré tendrás tendrá tendremos tendréis tendrán"},
    {69, "tener", kCond, "tendría tendrías tendría tendríamos tendríais tendrían"},
    {69, "tener", kSubj, "tenga tengas tenga tengamos tengáis tengan"},
    {69, "tener", kRa, "tuviera tuvieras tuviera tuviéramos tuvierais tuvieran"},
    {69, "tener", kImper, "- ten tenga tengamos tened tengan"},
    {69, "tener", kGer, "teniendo"},
    {69, "tener", kPart, "tenido"},

    {70, "tocar", kPre, "toco tocas toca tocamos tocáis tocan"},
    {70, "tocar", kPret, "toqué tocaste tocó tocamos tocasteis tocaron"},
    {70, "tocar", kSubj, "toque toques toque toquemos toquéis toquen"},
    {70, "tocar", kImper, "- toca toque toquemos tocad toquen"},

    {71, "torcer", kPre, "tuerzo tuerces tuerce torcemos torcéis tuercen"},
    {71, "torcer", kPret, "torcí torciste torció torcimos torcisteis torcieron"},
    {71, "torcer", kSubj, "tuerza tuerzas tuerza torzamos torzáis tuerzan"},
    {71, "torcer", kImper, "- tuerce tuerza torzamos torced tuerzan"},

    {72, "traer", kPre, "traigo traes trae traemos traéis traen"},
    {72, "traer", kPret, "traje trajiste trajo trajimos trajisteis trajeron"},
    {72, "traer", kSubj, "traiga traigas traiga traigamos traigáis traigan"},
    {72, "traer", kRa, "trajera trajeras trajera trajéramos trajerais trajeran"},
    {72, "traer", kImper, "- trae traiga traigamos traed traigan"},
    {72, "traer", kGer, "trayendo"},
    {72, "traer", kPart, "traído"},

    {73, "trocar", kPre, "trueco truecas trueca trocamos trocáis truecan"},
    {73, "trocar", kPret, "troqué trocaste trocó trocamos trocasteis trocaron"},
    {73, "trocar", kSubj, "trueque trueques trueque troquemos troquéis truequen"},
    {73, "trocar", kImper, "- trueca trueque troquemos trocad truequen"},

    {74, "valer", kPre, "valgo vales vale valemos valéis valen"},
    {74, "valer", kFut, "valdré valdrás valdrá valdremos valdréis valdrán"},
    {74, "valer", kCond, "valdría valdrías valdría valdríamos valdríais valdrían"},
    {74, "valer", kSubj, "valga valgas valga valgamos valgáis valgan"},
    {74, "valer", kImper, "- vale valga valgamos valed valgan"},

    {75, "vencer", kPre, "venzo vences vence vencemos vencéis vencen"},
    {75, "vencer", kSubj, "venza venzas venza venzamos venzáis venzan"},
    {75, "vencer", kImper, "- vence venza venzamos venced venzan"},

    {76, "venir", kPre, "vengo vienes viene venimos venís vienen"},
    {76, "venir", kPret, "vine viniste vino vinimos vinisteis vinieron"},
    {76, "venir", kFut, "vendré vendrás vendrá vendremos vendréis vendrán"},
    {76, "venir", kCond, "vendría vendrías vendría vendríamos vendríais vendrían"},
    {76, "venir", kSubj, "venga vengas venga vengamos vengáis vengan"},
    {76, "venir", kRa, "viniera vinieras viniera viniéramos vinierais vinieran"},
    {76, "venir", kImper, "- ven venga vengamos venid vengan"},
    {76, "venir", kGer, "viniendo"},
    {76, "venir", kPart, "venido"},

    {77, "ver", kPre, "veo ves ve vemos veis ven"},
    {77, "ver", kImp, "veía veías veía veíamos veíais veían"},
    {77, "ver", kPret, "vi viste vio vimos visteis vieron"},
    {77, "ver", kFut, "veré verás verá veremos veréis verán"},
    {77, "ver", kSubj, "vea veas vea veamos veáis vean"},
    {77, "ver", kRa, "viera vieras viera viéramos vierais vieran"},
    {77, "ver", kImper, "- ve vea veamos ved vean"},
    {77, "ver", kGer, "viendo"},
    {77, "ver", kPart, "visto"},

    {78, "volver", kPre, "vuelvo vuelves vuelve volvemos volvéis vuelven"},
    {78, "volver", kSubj, "vuelva vuelvas vuelva volvamos volváis vuelvan"},
    {78, "volver", kImper, "- vuelve vuelva volvamos volved vuelvan"},
    {78, "volver", kGer, "volviendo"},
    {78, "volver", kPart, "vuelto"},

    {79, "yacer", kPre, "yazco yaces yace yacemos yacéis yacen"},
    {79, "yacer", kSubj, "yazca yazcas yazca yazcamos yazcáis yazcan"},
    {79, "yacer", kImper, "- yaz yazca yazcamos yaced yazcan"},
    {79, "yacer", kGer, "yaciendo"},
    {79, "yacer", kPart, "yacido"},
};

// Where the table's rows give the model verbs themselves a form that today's Spanish writes
// otherwise: reír keeps the older accents; the persons the short rows of dar and ver leave to
// the regular endings take an accent that a one-syllable form does not have; erguir's and
// garantir's rows do not reach the subjunctive; volver has no participle row.
const RuleDifference kModelDifferences[] = {
    {58, "reír", kPret, 3, "rió"},
    {58, "reír", kSubj, 5, "riáis"},
    {58, "reír", kNeg, 5, "riáis"},
    {20, "dar", kPre, 5, "dáis"},
    {77, "ver", kPre, 5, "véis"},
    {31, "erguir", kSubj, 1, "ergua"},
    {31, "erguir", kSubj, 2, "erguas"},
    {31, "erguir", kSubj, 3, "ergua"},
    {31, "erguir", kSubj, 4, "erguamos"},
    {31, "erguir", kSubj, 5, "erguáis"},
    {31, "erguir", kSubj, 6, "erguan"},
    {31, "erguir", kImper, 3, "ergua"},
    {31, "erguir", kImper, 4, "erguamos"},
    {31, "erguir", kImper, 6, "erguan"},
    {38, "garantir", kSubj, 2, "garantas"},
    {38, "garantir", kSubj, 3, "garanta"},
    {38, "garantir", kSubj, 4, "garantamos"},
    {38, "garantir", kSubj, 5, "garantáis"},
    {38, "garantir", kSubj, 6, "garantan"},
    {38, "garantir", kImper, 3, "garanta"},
    {38, "garantir", kImper, 4, "garantamos"},
    {38, "garantir", kImper, 6, "garantan"},
    {78, "volver", kPart, 1, "volvido"},
};
// clang-format on

TEST(ModelVerbs, EveryModelVerbConjugatesAsSpanishDoes) {
  // The conjugated forms depend on the model rows, so the table must be loaded before the
  // paradigms are compared.
  LoadIrregularForms();
  // The first table states what Spanish writes, the second the single persons where the built-in
  // rows lead to another form. For reír in the preterit the paradigm has "rio" at person 3 and the
  // difference has "rió", the same word the ModelForm case above reads straight from the row.
  // Changing such a row in the data therefore also concerns its entry in kModelDifferences and,
  // for this one, the ModelForm case.
  testing::ExpectParadigms(kModelParadigms, kModelDifferences);
}

// Guards the paradigm table itself: a model left out of it would go unnoticed by the conjugation
// test, which can only compare the lines that exist.
TEST(ModelVerbs, EveryModelHasAParadigmInTheTable) {
  // A set, because a model has several lines, one for each tense listed, and should count once.
  std::set<int> models;
  // Every line is checked and not just one for each model, since the number and the infinitive are
  // typed anew on each line and could disagree on any of them.
  for (const Paradigm& paradigm : kModelParadigms) {
    // Number and infinitive are tied together by the check that follows. It looks up person 0,
    // which gives the infinitive whatever the code, so kPresent has no significance there. A
    // mistyped number either finds another verb's infinitive or, outside 2 to 79, an empty text,
    // and both fail.
    models.insert(paradigm.model);
    // The infinitive in the table is the model's own.
    EXPECT_EQ(Utf8(ModelForm(paradigm.model, kPresent, 0).view()), paradigm.infinitive);
  }
  // The same 78 as in the layout test. As a number without rows already fails the infinitive
  // check, 78 different models here can only be the full range from 2 to 79. A new model in the
  // data needs its paradigm lines added and both totals raised.
  EXPECT_EQ(models.size(), 78u);
}

}  // namespace
}  // namespace conjugation
