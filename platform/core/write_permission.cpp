/*
 * Write checks that require both a write bit in the mode and access()'s consent.
 */
#include "platform/core/write_permission.h"

#include <unistd.h>

namespace write_permission {

bool mayWrite(const char* path, const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path, W_OK) == 0;
}

bool mayWriteIn(const char* folder)
{
    struct stat st;
    // A folder also needs search permission before names in it can be made or removed.
    return ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && mayWrite(folder, st) && ::access(folder, X_OK) == 0;
}

}  // namespace write_permission
