// The one place that talks to the C library's locale and character-set conversion
// (setlocale, nl_langinfo, iconv).
#include "calc/save_file.h"

#include <iconv.h>
#include <langinfo.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <vector>

namespace mekanor::calc {

namespace {

constexpr char kUnmappable = '?';
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");
const QByteArray kUtf8("UTF-8");

// The names glibc and other C libraries give plain 7-bit ASCII (the C and POSIX locales).
constexpr const char* kAsciiCodesets[] = {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"};

bool isUtf8Codeset(const QByteArray& codeset) {
    const QByteArray name = codeset.toUpper();
    return name == "UTF-8" || name == "UTF8";
}

bool isAsciiCodeset(const QByteArray& codeset) {
    return std::any_of(std::begin(kAsciiCodesets), std::end(kAsciiCodesets),
                       [&](const char* name) { return codeset.compare(name, Qt::CaseInsensitive) == 0; });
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

// Which characters a codeset holds. Each distinct character is tried once, by itself, so the
// cost is one iconv call per distinct character instead of one per character the set lacks
// (a failed call costs about as much as converting the rest of the text).
class CodesetCoverage {
  public:
    explicit CodesetCoverage(iconv_t handle) : handle_(handle), known_(kCodePoints, kUnknown) {}

    bool holds(char32_t codePoint) {
        if (codePoint >= kCodePoints) {
            return false;
        }
        std::uint8_t& known = known_[codePoint];
        if (known == kUnknown) {
            known = converts(codePoint) ? kHeld : kLacked;
        }
        return known == kHeld;
    }

  private:
    static constexpr char32_t kCodePoints = 0x110000;
    static constexpr std::uint8_t kUnknown = 0, kHeld = 1, kLacked = 2;

    bool converts(char32_t codePoint) {
        const QByteArray utf8 = QString::fromUcs4(&codePoint, 1).toUtf8();
        char input[4];
        std::copy(utf8.cbegin(), utf8.cend(), input);
        char output[32];
        char* in = input;
        std::size_t inLeft = static_cast<std::size_t>(utf8.size());
        char* out = output;
        std::size_t outLeft = sizeof output;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
        const bool held = iconv(handle_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
                          iconv(handle_, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        return held;
    }

    iconv_t handle_;
    std::vector<std::uint8_t> known_;
};

// The text as UTF-8 with each character the codeset lacks (and each unpaired surrogate)
// already replaced by "?", so that converting it meets nothing it must stop at.
QByteArray heldTextAsUtf8(const QString& text, iconv_t handle) {
    CodesetCoverage coverage(handle);
    QString held(text.size(), Qt::Uninitialized);
    QChar* out = held.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    while (in != end) {
        char32_t codePoint = in->unicode();
        qsizetype units = 1;
        if (in->isHighSurrogate() && in + 1 != end && in[1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(in[0], in[1]);
            units = 2;
        } else if (in->isSurrogate()) {
            codePoint = 0x110000;  // not a character: never held
        }
        if (coverage.holds(codePoint)) {
            out = std::copy(in, in + units, out);
        } else {
            *out++ = QLatin1Char(kUnmappable);
        }
        in += units;
    }
    held.truncate(out - held.constData());
    return held.toUtf8();
}

// Converts all of `input`; a character the codeset lacks becomes one "?". With the input from
// heldTextAsUtf8() that never happens; the replacement here is only a safety net. The output
// starts at the input's size (enough for any single-byte codeset) and doubles when it is short.
QByteArray convertReplacing(iconv_t handle, QByteArray input) {
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    qsizetype used = 0;
    const auto convert = [&](char** from, std::size_t* fromLeft) {
        char* out = output.data() + used;
        std::size_t outLeft = static_cast<std::size_t>(output.size() - used);
        const std::size_t result = iconv(handle, from, fromLeft, &out, &outLeft);
        const int error = errno;
        used = out - output.data();
        return result != static_cast<std::size_t>(-1) ? 0 : error;
    };
    for (int error = convert(&in, &inLeft);; error = convert(&in, &inLeft)) {
        if (error == E2BIG) {
            output.resize(output.size() * 2);
        } else if ((error == EILSEQ || error == EINVAL) && inLeft > 0) {
            const auto skip = std::min<std::size_t>(
                inLeft, static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(*in))));
            in += skip;
            inLeft -= skip;
            if (used == output.size()) {
                output.resize(output.size() * 2);
            }
            output[used++] = kUnmappable;
        } else {
            break;
        }
    }
    while (convert(nullptr, nullptr) == E2BIG) {  // any closing shift sequence
        output.resize(output.size() * 2);
    }
    output.truncate(used);
    return output;
}

const QByteArray& keptUserCodeset() {
    static const QByteArray codeset = [] {
        const char* localeName = std::setlocale(LC_ALL, "");
        return savingCodeset(localeName, QByteArray(nl_langinfo(CODESET)));
    }();
    return codeset;
}

}  // namespace

QByteArray savingCodeset(const char* localeName, const QByteArray& localeCodeset) {
    if (localeName == nullptr || isAsciiCodeset(localeCodeset)) {
        return kUtf8;
    }
    return localeCodeset;
}

void adoptUserLocale() {
    keptUserCodeset();
}

QByteArray userCodeset() {
    return keptUserCodeset();
}

QByteArray encodeBaseText(const QString& base, const QByteArray& codeset) {
    if (isUtf8Codeset(codeset)) {
        return utf8WithByteOrderMark(base);
    }
    IconvHandle converter(codeset);
    if (!converter.valid()) {
        return utf8WithByteOrderMark(base);
    }
    return convertReplacing(converter.get(), heldTextAsUtf8(base, converter.get()));
}

}  // namespace mekanor::calc
