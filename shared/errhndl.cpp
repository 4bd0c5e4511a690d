#include "shared/errhndl.h"

#include <map>

namespace shared {

std::string ERRHNDL(int number) {
  static const std::map<int, const char*> kMessages = {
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
  auto it = kMessages.find(number);
  return it == kMessages.end() ? "Unknown Error" : it->second;
}

}  // namespace shared
