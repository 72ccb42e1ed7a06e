#pragma once
// A new file written without a name and given one only when it is complete (Linux O_TMPFILE),
// so that nothing at all is left behind when the process ends before that, even by SIGKILL or
// a power cut.

#include <sys/types.h>

#include <string>

namespace xmcli {

// Opens a new unnamed file for writing in `folder` with the permissions `mode` (less the
// umask). -1 with errno set on failure; errno is EOPNOTSUPP when the folder's file system
// cannot make unnamed files (the caller then writes a named temporary file instead).
int openUnnamedFile(const std::string& folder, mode_t mode);

// Gives the unnamed file open as `fd` the name `target`: linked there when nothing has that
// name, else linked beside it under a hidden name and renamed over it (an existing file is
// replaced whole, never in part). False with errno set when it cannot be named.
bool nameUnnamedFile(int fd, const std::string& target);

}  // namespace xmcli
