#pragma once
// The Win32 HANDLE an OpenFile holds. The portable header keeps it as an integer, so that it
// needs no <windows.h>; this is the one place that turns it back. Internal to the file layer.

#include "files/file_io.h"

#include <windows.h>

namespace mekanor::files::io {

inline HANDLE handleOf(const OpenFile& file) {
    // The integer is a HANDLE the system gave (or INVALID_HANDLE_VALUE), not a made-up address.
    return reinterpret_cast<HANDLE>(file.native());  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace mekanor::files::io
