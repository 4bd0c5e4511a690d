#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shared/errhndl.h"
#include "shared/number_format.h"

TEST(ErrorMessages, WholeTableAndUnknownNumbers) {
  // Written out here as the run-time errors are numbered, not read from the
  // product's table, so a wrong or missing entry there fails.
  const std::map<int, std::string> table = {
      {3, "RETURN without GOSUB"},
      {5, "Illegal function call"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {14, "Out of string space"},
      {16, "String Formula too complex"},
      {19, "No RESUME"},
      {20, "RESUME without error"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {39, "CASE ELSE expected"},
      {40, "Variable required"},
      {50, "FIELD overflow"},
      {51, "Internal error"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {56, "FIELD statement active"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {59, "Bad record length"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {63, "Bad record number"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {69, "Communications-buffer overflow"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {73, "Advance feature unavailable"},
      {74, "Rename across disk"},
      {75, "Path/File access error"},
      {76, "Path not found"},
  };
  // Every number a 16-bit error code can carry, and a few beyond: the ones
  // in the table give their text, all others the same fallback.
  for (int number = -40000; number <= 40000; ++number) {
    auto it = table.find(number);
    const std::string want = it == table.end() ? "Unknown Error" : it->second;
    ASSERT_EQ(shared::ERRHNDL(number), want) << "error " << number;
  }
}
