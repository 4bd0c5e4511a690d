/*
 * Turns a run-time error number into its message text. The table is keyed by the platform's error
 * constants, filled once and afterwards only searched, so a call changes nothing that a later call
 * could notice. A number without an entry still gets a text, which spares callers a separate
 * failure case.
 */
#include "shared/errhndl.h"

#include <map>

#include "platform/errors.h"

namespace shared {

std::string ERRHNDL(int number) {
  // Built on the first call and kept until the program ends, so later calls pay only for the
  // search. Because the keys are named constants, a renumbering in the platform header needs no
  // change here. Each number may stand once only, as a map holds one text per key.
  static const std::map<int, const char*> kMessages = {
      {platform::kReturnWithoutGosub, "RETURN without GOSUB"},
      {platform::kIllegalFunctionCall, "Illegal function call"},
      {platform::kOverflow, "Overflow"},
      {platform::kOutOfMemory, "Out of memory"},
      {platform::kSubscriptOutOfRange, "Subscript out of range"},
      {platform::kDivisionByZero, "Division by zero"},
      {platform::kOutOfStringSpace, "Out of string space"},
      {platform::kStringFormulaTooComplex, "String Formula too complex"},
      {platform::kNoResume, "No RESUME"},
      {platform::kResumeWithoutError, "RESUME without error"},
      {platform::kDeviceTimeout, "Device timeout"},
      {platform::kDeviceFault, "Device fault"},
      {platform::kOutOfPaper, "Out of paper"},
      {platform::kCaseElseExpected, "CASE ELSE expected"},
      {platform::kVariableRequired, "Variable required"},
      {platform::kFieldOverflow, "FIELD overflow"},
      {platform::kInternalError, "Internal error"},
      {platform::kBadFileNameOrNumber, "Bad file name or number"},
      {platform::kFileNotFound, "File not found"},
      {platform::kBadFileMode, "Bad file mode"},
      {platform::kFileAlreadyOpen, "File already open"},
      {platform::kFieldStatementActive, "FIELD statement active"},
      {platform::kDeviceIoError, "Device I/O error"},
      {platform::kFileAlreadyExists, "File already exists"},
      {platform::kBadRecordLength, "Bad record length"},
      {platform::kDiskFull, "Disk full"},
      {platform::kInputPastEndOfFile, "Input past end of file"},
      {platform::kBadRecordNumber, "Bad record number"},
      {platform::kBadFileName, "Bad file name"},
      {platform::kTooManyFiles, "Too many files"},
      {platform::kDeviceUnavailable, "Device unavailable"},
      {platform::kCommunicationsBufferOverflow, "Communications-buffer overflow"},
      {platform::kPermissionDenied, "Permission denied"},
      {platform::kDiskNotReady, "Disk not ready"},
      {platform::kDiskMediaError, "Disk-media error"},
      {platform::kAdvancedFeatureUnavailable, "Advance feature unavailable"},
      {platform::kRenameAcrossDisk, "Rename across disk"},
      {platform::kPathFileAccessError, "Path/File access error"},
      {platform::kPathNotFound, "Path not found"},
  };
  // The table is const, so operator[] would not compile; find also leaves the table as it is for
  // an unknown number.
  auto it = kMessages.find(number);
  // end() refers to no entry, so the test must come before it->second is read.
  return it == kMessages.end() ? "Unknown Error" : it->second;
}

}  // namespace shared
