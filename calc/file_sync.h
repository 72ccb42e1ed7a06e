#pragma once
// Asking the system to put a file's written bytes on the disk, and hearing why it could not.

#include <QFileDevice>
#include <QString>

namespace mekanor::calc {

// fsync of the open file. False with the system's reason when the bytes may not have reached
// the disk (a full disk or an I/O error that the system reports only now); a file the system
// cannot sync (a pipe, a special file) counts as synced.
bool syncToDisk(QFileDevice& file, QString& reason);

}  // namespace mekanor::calc
