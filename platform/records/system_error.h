#pragma once
// A failed system call's error number (errno) as the platform's error codes, each with a
// Russian text: the system's own names and texts are English and never reach a user.

#include "platform/records/error_codes.h"

namespace records {

RecordError errorOfErrno(int error);

}  // namespace records
