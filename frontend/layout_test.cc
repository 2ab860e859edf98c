#include "frontend/layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace frontend {
namespace {

// A paragraph wrapped at 60 columns by a greedy wrapper, as editors and mail programs do.
constexpr const char* kWrapped =
    "En un lugar de la Mancha, de cuyo nombre no quiero acordarme,\n"
    "no ha mucho tiempo que vivía un hidalgo de los de lanza en\n"
    "astillero, adarga antigua, rocín flaco y galgo corredor\n";

struct LayoutCase {
  const char* name;
  std::string text;
  std::vector<std::string> segments;
};

const std::vector<LayoutCase>& Cases() {
  static const std::vector<LayoutCase> cases = {
      {"one line, no line end", "Una línea sola sin fin", {"Una línea sola sin fin"}},
      {"empty text", "", {}},
      {"only blank lines", "\n  \n\t\n", {}},
      {"list items", "- Uno\n- Dos\n* Tres\n• Cuatro\n", {"Uno", "Dos", "Tres", "Cuatro"}},
      {"numbered lines", "1. Uno\n2) Dos\na) Tres\n", {"Uno", "Dos", "Tres"}},
      {"heading and text",
       "# Capítulo uno\nEl texto sigue aquí.\n",
       {"Capítulo uno", "El texto sigue aquí."}},
      {"verse",
       "Caminante, no hay camino,\nse hace camino al andar.\n",
       {"Caminante, no hay camino,", "se hace camino al andar."}},
      {"address",
       "Calle Mayor 5\n28013 Madrid\nEspaña\n",
       {"Calle Mayor 5", "28013 Madrid", "España"}},
      {"a paragraph wrapped at a width",
       kWrapped,
       {"En un lugar de la Mancha, de cuyo nombre no quiero acordarme, no ha mucho tiempo que "
        "vivía un hidalgo de los de lanza en astillero, adarga antigua, rocín flaco y galgo "
        "corredor"}},
      {"a line that ends a sentence stands alone",
       "Una frase que termina justo al final de esta línea larga.\n"
       "Otra frase que sigue en la línea siguiente y que no termina\n"
       "aquí sino en esta.\n",
       {"Una frase que termina justo al final de esta línea larga.",
        "Otra frase que sigue en la línea siguiente y que no termina aquí sino en esta."}},
      {"a list item wrapped under its text",
       "- un elemento largo de una lista que sigue en la línea de abajo\n"
       "  sin terminar aquí\n"
       "- otro\n",
       {"un elemento largo de una lista que sigue en la línea de abajo sin terminar aquí", "otro"}},
      {"a first line indented",
       "   Había una vez un hidalgo que vivía en un lugar de la Mancha\n"
       "cuyo nombre nadie recuerda ya.\n",
       {"Había una vez un hidalgo que vivía en un lugar de la Mancha cuyo nombre nadie "
        "recuerda ya."}},
      {"indentation, tabs and trailing blanks",
       "    Sangría.\n\tTabulador.   \n",
       {"Sangría.", "Tabulador."}},
      {"CR LF and blank lines", "Uno.\r\n\r\n\r\nDos.\r\n", {"Uno.", "Dos."}},
      {"columns", "Nombre\tEdad\nAna    30\n", {"Nombre", "Edad", "Ana", "30"}},
      {"two blanks between sentences", "Hola.  Adiós.\n", {"Hola.", "Adiós."}},
      {"dialogue", "—Hola —dijo él.\n—Adiós.\n", {"Hola —dijo él.", "Adiós."}},
      {"a byte-order mark", "\xEF\xBB\xBFHola.\n", {"\xEF\xBB\xBFHola."}},
      {"a year is no list mark",
       "La guerra terminó en el mes de abril del año mil novecientos\n"
       "1939 y la paz no llegó enseguida a todos los pueblos del país\n",
       {"La guerra terminó en el mes de abril del año mil novecientos 1939 y la paz no llegó "
        "enseguida a todos los pueblos del país"}},
  };
  return cases;
}

TEST(CutLayout, FindsTheSegmentsOfEachLayout) {
  for (const LayoutCase& c : Cases()) {
    EXPECT_EQ(CutLayout(c.text).segments, c.segments) << c.name;
  }
}

// Every layout comes back byte for byte when each segment is its own English: nothing added,
// nothing lost, a wrapped paragraph wrapped again where it was.
TEST(AssembleLayout, GivesEachLayoutBackUnchanged) {
  for (const LayoutCase& c : Cases()) {
    const Layout layout = CutLayout(c.text);
    EXPECT_EQ(AssembleLayout(layout, layout.segments, {}), c.text) << c.name;
  }
}

std::vector<std::string> Upper(const std::vector<std::string>& segments) {
  std::vector<std::string> out;
  for (const std::string& segment : segments) {
    std::string upper;
    for (char c : segment) {
      upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    out.push_back(upper + " ZZ");  // an English a little longer than its Spanish
  }
  return out;
}

TEST(AssembleLayout, PutsTheEnglishWhereTheSpanishWas) {
  struct Case {
    const char* name;
    std::string text;
    AssembleOptions options;
    std::string expected;
  };
  const Case kCases[] = {
      {"list, marks and indentation kept",
       "  - uno\n  - dos\n\n",
       {},
       "  - UNO ZZ\n  - DOS ZZ\n\n"},
      {"columns kept", "a\tb\nc   d", {}, "A ZZ\tB ZZ\nC ZZ   D ZZ"},
      {"wrapped again at the Spanish width",
       kWrapped,
       {},
       "EN UN LUGAR DE LA MANCHA, DE CUYO NOMBRE NO QUIERO ACORDARME,\n"
       "NO HA MUCHO TIEMPO QUE VIVíA UN HIDALGO DE LOS DE LANZA EN\n"
       "ASTILLERO, ADARGA ANTIGUA, ROCíN FLACO Y GALGO CORREDOR ZZ\n"},
      {"running text: a paragraph on one line",
       kWrapped,
       {.running_text = true},
       "EN UN LUGAR DE LA MANCHA, DE CUYO NOMBRE NO QUIERO ACORDARME, NO HA MUCHO TIEMPO QUE "
       "VIVíA UN HIDALGO DE LOS DE LANZA EN ASTILLERO, ADARGA ANTIGUA, ROCíN FLACO Y GALGO "
       "CORREDOR ZZ\n"},
      {"--wrap", "   uno dos tres cuatro\n", {.wrap = 12}, "   UNO DOS\n   TRES\n   CUATRO ZZ\n"},
      {"--crlf on every line end", "uno\n\ndos", {.crlf = true}, "UNO ZZ\r\n\r\nDOS ZZ"},
      {"CR LF kept as written", "uno\r\ndos\n", {}, "UNO ZZ\r\nDOS ZZ\n"},
  };
  for (const Case& c : kCases) {
    const Layout layout = CutLayout(c.text);
    EXPECT_EQ(AssembleLayout(layout, Upper(layout.segments), c.options), c.expected) << c.name;
  }
}

TEST(AssembleLayout, AnEmptyEnglishTakesNoSeparator) {
  const Layout layout = CutLayout("a\tb\tc\n");
  EXPECT_EQ(AssembleLayout(layout, {"A", "", "C"}, {}), "A\tC\n");
}

}  // namespace
}  // namespace frontend
