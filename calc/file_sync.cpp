// The one place where saving calls the system itself (fsync): Qt syncs a replaced file too,
// but ignores the result.
#include "calc/file_sync.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace mekanor::calc {

bool syncToDisk(QFileDevice& file, QString& reason) {
    const int descriptor = file.handle();
    if (descriptor < 0) {
        return true;
    }
    int result = 0;
    do {
        result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EINVAL || errno == EROFS) {
        return true;
    }
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

}  // namespace mekanor::calc
