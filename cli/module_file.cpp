/*
 * Gathers a module's bytes block by block; a block that would pass the limit is refused whole.
 */
#include "cli/module_file.h"

namespace xmcli {

bool appendModuleBytes(std::vector<unsigned char>& bytes, const unsigned char* data, std::size_t count,
                       std::string& error) {
    if (bytes.size() + count > kMaxModuleBytes) {
        error = kModuleTooLarge;
        return false;
    }
    bytes.insert(bytes.end(), data, data + count);
    return true;
}

}  // namespace xmcli
