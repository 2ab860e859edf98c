#include "formats/spanish_field.h"

#include <gtest/gtest.h>

namespace change_file {
namespace {

TEST(EncodeSpanishField, PiecesRootAndMarkers) {
  struct Case {
    int classification;
    const char* composite;
    int ending;
    const char* field;
  };
  const Case kCases[] = {
      {5, "CORRER", 12, "CORRER"},               // verb
      {2, "CASA//CASERO", 0, "<>CAS/sAaERO=1"},  // noun, empty proper noun, adjective
      {0, "CASA", 12, "CASA"},                   // noun alone: no "/"
      {0, "/MADRID", 12, "<MADRID>/s"},          // an empty noun piece is still a piece
      {6, "FELIZ", 11, "FELIZ=Z"},               // adjective with its ending code
      {6, "AZUL", 12, "AZUL"},                   // adjective, no ending class
      {8, "LADRAR/AZUL", 12, "/aAZULgLADRAR"},   // no common beginning: empty root
      {7, "R\xA0PIDO/R\xA0PIDAMENTE", 0, "R\xA0PID/aO=1dAMENTE"},  // code page 437 bytes
      {12, "SOBRE", 12, "SOBRE"},                                  // a preposition adds no marker
      {1, "CARRERA", 12, "CARRERA"},         // pieces run out: the rest get none
      {4, "A//C/D/E/F", 12, "<>/sAaDgCdE"},  // pieces beyond the mask are ignored
      {13, "X", 12, ""},                     // no such classification
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.composite);
    EXPECT_EQ(EncodeSpanishField(c.classification, c.composite, c.ending), c.field);
  }
  bool was_cut = false;
  EXPECT_EQ(EncodeSpanishField(5, std::string(60, 'V'), 12, &was_cut), std::string(50, 'V'));
  EXPECT_TRUE(was_cut);
  EXPECT_EQ(EncodeSpanishField(6, std::string(48, 'A'), 0, &was_cut), std::string(48, 'A') + "=1");
  EXPECT_FALSE(was_cut);
}

TEST(CodeFields, FromTheEditorsNumbering) {
  EXPECT_EQ(std::string({GenderCode(0), GenderCode(1), GenderCode(2), GenderCode(-1)}), "MF  ");
  EXPECT_EQ(std::string({NumberCode(0), NumberCode(1), NumberCode(2)}), "SP ");
  EXPECT_EQ(std::string({CapitalizationCode(0), CapitalizationCode(1), CapitalizationCode(2),
                         CapitalizationCode(3)}),
            "TMS ");
  std::string pao;
  for (int c = 0; c <= kClassificationCount; ++c) {
    pao += PartOfSpeechCode(c);
  }
  EXPECT_EQ(pao, "     VA   DNP ");
}

}  // namespace
}  // namespace change_file
