#pragma once
// Asking the system to put a file's written bytes on the disk, and hearing why it could not.

namespace mekanor::calc {

// fsync of the open file: 0, or the errno when the bytes may not have reached the disk (a full
// disk or an I/O error that the system reports only now). A file the system cannot sync (a
// pipe, a special file, a read-only file system) counts as synced.
int syncToDisk(int descriptor);

}  // namespace mekanor::calc
