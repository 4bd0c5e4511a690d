#include <gtest/gtest.h>

#include "shared/namecas2.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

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
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(shared::NAMECAS2(in), want) << '"' << in << '"';
    std::string inPlace = in;
    shared::NAMECAS2InPlace(inPlace);
    EXPECT_EQ(inPlace, want) << '"' << in << '"';
    // A record's key is the CRC of its name so cased, a name that fills
    // the field (no NUL) taken whole.
    shared::UserRecord rec;
    rec.StoreText(shared::fields::Name, in);
    EXPECT_EQ(shared::NameKey(rec), shared::CRC32STR(shared::NAMECAS2(in))) << '"' << in << '"';
  }
  shared::UserRecord full;
  const std::string name = "abcdefghij klmnopqrst uvwxyz ii";  // 31 bytes, no room for a NUL
  std::copy(name.begin(), name.end(), full.data());
  EXPECT_EQ(shared::NameKey(full), shared::CRC32STR("Abcdefghij Klmnopqrst Uvwxyz II"));
}

}  // namespace
