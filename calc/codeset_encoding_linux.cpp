// The C library's locale and character-set conversion (setlocale, nl_langinfo, iconv).
#include "calc/codeset_encoding.h"
#include "calc/save_file.h"
#include "calc/utf_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <bit>
#include <cerrno>
#include <clocale>

namespace mekanor::calc {

namespace {

// The calculator's text as iconv reads it, without a conversion of its own first.
constexpr const char* kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class IconvHandle {
  public:
    explicit IconvHandle(const std::string& codeset) : handle_(iconv_open(codeset.c_str(), kNativeUtf16)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as (iconv_t)-1, so the comparison needs that very value.
    bool valid() const {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return handle_ != reinterpret_cast<iconv_t>(-1);
    }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// The text with each unpaired surrogate, which iconv would refuse, replaced by "?"; a text
// without one (the usual case) is not copied.
std::u16string_view withoutUnpairedSurrogates(std::u16string_view text, std::u16string& copy) {
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint point = codePointAt(text, pos);
        if (isSurrogate(point.value)) {
            if (copy.empty()) {
                copy = text;
            }
            copy[pos] = u'?';
        }
        pos += point.units;
    }
    return copy.empty() ? text : std::u16string_view(copy);
}

}  // namespace

std::string systemCodeset() {
    const char* localeName = std::setlocale(LC_ALL, "");
    return savingCodeset(localeName, nl_langinfo(CODESET));
}

// One conversion of the whole text: the first character the set lacks stops it (EILSEQ), so
// a set that cannot hold the text costs no more than the part before that character. The
// output starts at the text's length (enough for any single-byte set) and doubles when short.
std::optional<std::string> encodeInCodeset(std::u16string_view text, std::string_view codeset) {
    const IconvHandle converter{std::string(codeset)};
    if (!converter.valid()) {
        return std::nullopt;
    }
    std::u16string copy;
    const std::u16string_view input = withoutUnpairedSurrogates(text, copy);
    std::string output(input.size() + 16, '\0');
    // iconv's input is not const in its declaration, but iconv only reads it.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
    std::size_t inLeft = input.size() * sizeof(char16_t);
    std::size_t used = 0;
    bool substituted = false;
    const auto convert = [&](char** from, std::size_t* fromLeft) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t result = iconv(converter.get(), from, fromLeft, &out, &outLeft);
        const int error = errno;
        used = static_cast<std::size_t>(out - output.data());
        // A C library that puts a stand-in for a character the set lacks counts it here.
        substituted = substituted || (result != kFailed && result > 0);
        return result != kFailed ? 0 : error;
    };
    int error = convert(&in, &inLeft);
    while (error == E2BIG) {
        output.resize(output.size() * 2);
        error = convert(&in, &inLeft);
    }
    if (error != 0) {
        return std::nullopt;  // a character the set lacks
    }
    while ((error = convert(nullptr, nullptr)) == E2BIG) {  // any closing shift sequence
        output.resize(output.size() * 2);
    }
    if (error != 0 || substituted) {
        return std::nullopt;
    }
    output.resize(used);
    return output;
}

}  // namespace mekanor::calc
