#pragma once
// The texts of a module file, which playing does not need: title, tracker name, format version,
// instrument and sample names. A load fills them only when it is given a record for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct XmModuleTexts {
    std::string title;  // bytes as in the file, cut at the first NUL, trailing blanks gone
    std::string tracker;
    std::uint16_t version = 0;                          // 0x0104 for format 1.04
    std::vector<std::string> instrumentNames;           // one per instrument read
    std::vector<std::vector<std::string>> sampleNames;  // per instrument, one per sample header read
};

// A text field of `count` bytes as XmModuleTexts keeps it: cut at the first NUL, without the
// blanks at its end.
std::string XmFieldText(const unsigned char* bytes, std::size_t count);
