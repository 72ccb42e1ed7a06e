// The one place where saving asks for fsync.
#include "calc/file_sync.h"

#include <unistd.h>
#include <cerrno>

namespace mekanor::calc {

int syncToDisk(int descriptor) {
    int result = 0;
    do {
        result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EINVAL || errno == EROFS) {
        return 0;
    }
    return errno;
}

}  // namespace mekanor::calc
