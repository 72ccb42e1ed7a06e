// The one place that talks to the C library's locale and character-set conversion
// (nl_langinfo, iconv).
#include "calc/save_file.h"

#include <iconv.h>
#include <langinfo.h>
#include <algorithm>
#include <cerrno>

namespace mekanor::calc {

namespace {

constexpr char kUnmappable = '?';
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool isUtf8Codeset(const QByteArray& codeset) {
    const QByteArray name = codeset.toUpper();
    return name == "UTF-8" || name == "UTF8";
}

QByteArray utf8WithByteOrderMark(const QString& text) {
    return kUtf8ByteOrderMark + text.toUtf8();
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

class IconvHandle {
  public:
    explicit IconvHandle(const QByteArray& codeset) : handle_(iconv_open(codeset.constData(), "UTF-8")) {}
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

// Converts all of `input`; a character the codeset lacks becomes one "?".
QByteArray convertReplacing(iconv_t handle, QByteArray input) {
    QByteArray output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = static_cast<std::size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            break;  // E2BIG cannot happen: four output bytes per input byte are reserved
        }
        const auto skip = std::min<std::size_t>(
            inLeft, static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(*in))));
        in += skip;
        inLeft -= skip;
        *out++ = kUnmappable;
        --outLeft;
    }
    iconv(handle, nullptr, nullptr, &out, &outLeft);  // any closing shift sequence
    output.truncate(out - output.data());
    return output;
}

}  // namespace

QByteArray localeCodeset() {
    return QByteArray(nl_langinfo(CODESET));
}

QByteArray encodeBaseText(const QString& base, const QByteArray& codeset) {
    if (isUtf8Codeset(codeset)) {
        return utf8WithByteOrderMark(base);
    }
    IconvHandle converter(codeset);
    if (!converter.valid()) {
        return utf8WithByteOrderMark(base);
    }
    return convertReplacing(converter.get(), base.toUtf8());
}

}  // namespace mekanor::calc
