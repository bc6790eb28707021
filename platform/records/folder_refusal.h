#pragma once
// Making a file in a folder the program may not write in: the refusal names the folder, so
// that the user sees where.

#include "platform/records/error_codes.h"

#include <string>

namespace records {

// Access denied as "<the text of access denied> к папке <the folder's full path>" with its
// code, when the program may not write in the folder of `path`; no error otherwise.
RecordError refusalOfFolder(const std::string& path);
// `failure` of making the file at `path`: access denied becomes the refusal of its folder
// when that is the reason; any other failure stays as it is.
RecordError failureOfMaking(const std::string& path, const RecordError& failure);

}  // namespace records
