#include <gtest/gtest.h>

#include "shared/namecas2.h"

namespace {

TEST(NameCase, BoardsCaseConvention) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"john smith", "John Smith"},
      {"JOHN SMITH III", "John Smith III"},
      {"john paul smith iv", "John Paul Smith IV"},
      {"jOhN sMiTh Ii", "John Smith II"},
      {"smith ii", "Smith Ii"},  // one blank: a surname, not a numeral
      {"john smith vi", "John Smith Vi"},
      {"john smith v", "John Smith V"},
      {"o'neil", "O'Neil"},
      {"mary-jane mcdonald", "Mary-Jane Mcdonald"},
      {"r2d2", "R2D2"},
      {"123 main st.", "123 Main St."},
      {"john smith iii ", "John Smith Iii "},
      {"", ""},
      {"john  smith ii", "John  Smith II"},  // two blanks, wherever they stand
      {"ii", "Ii"},
      {" ii", " Ii"},
      {"a b xiii", "A B Xiii"},
      {"\x8e" "berg m\x81ller", "\x8e" "Berg M\x81Ller"},  // bytes from 128 are not letters
      {"x[y`z{w", "X[Y`Z{W"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(shared::NAMECAS2(in), want) << '"' << in << '"';
}

}  // namespace
