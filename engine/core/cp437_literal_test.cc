#include "engine/core/cp437_literal.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"

namespace core {
namespace {

// The literal is converted by the compiler and the tests' converter at run time: two
// implementations that must agree on every character the engine's Spanish words use.
TEST(Cp437Literal, AgreesWithTheRunTimeConversionOnEverySpanishCharacter) {
  constexpr std::string_view kEvery = "¿¡«» áéíóúñü ÉÑÜ año"_cp437;
  EXPECT_EQ(kEvery, testing::Cp437String("¿¡«» áéíóúñü ÉÑÜ año"));
  EXPECT_EQ(std::string_view("música"_cp437), "m\xA3sica");
}

TEST(Cp437Literal, IsAPlainNulEndedTextWhereverALiteralWas) {
  const char* const word = "sábado"_cp437;
  EXPECT_EQ(std::char_traits<char>::length(word), 6u);
  EXPECT_EQ("¿"_cp437 + std::string("qué"_cp437), "\xA8qu\x82");
  // Adjacent pieces are one literal, as plain ones are.
  EXPECT_EQ(std::string_view("el él "_cp437 "tú"), "el \x82l t\xA3");
}

}  // namespace
}  // namespace core
