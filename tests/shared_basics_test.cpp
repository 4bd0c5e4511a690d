#include <gtest/gtest.h>

#include "shared/errhndl.h"
#include "shared/number_format.h"

TEST(ErrorMessages, KnownAndUnknownNumbers) {
  EXPECT_EQ(shared::ERRHNDL(61), "Disk full");
  EXPECT_EQ(shared::ERRHNDL(76), "Path not found");
  EXPECT_EQ(shared::ERRHNDL(10), "Unknown Error");
}
