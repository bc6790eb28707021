#include "platform/records/system_error.h"

#include <cerrno>

namespace records {

RecordError errorOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return errorOf(kAccessDenied);
    case ENOENT:
    case ENOTDIR: return errorOf(kFileNotFound);
    case ENOMEM: return errorOf(kOutOfMemory);
    case EMFILE:
    case ENFILE: return errorOf(kTooManyOpenFiles);
    // with the system's number of the error, as SQLite's failures carry SQLite's
    case ENOSPC:
    case EDQUOT: return RecordError{kDriverError, driverErrorTextOf(QStringLiteral("Диск заполнен"), error)};
    default: return RecordError{kDriverError, driverErrorTextOf(QStringLiteral("Ошибка чтения или записи диска"), error)};
    }
}

}  // namespace records
