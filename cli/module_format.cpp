/*
 * Names the format of a file from short byte strings at fixed offsets. otherFormatName walks one
 * constant table from top to bottom and has matches compare each entry with the file's bytes; the
 * first entry that fits supplies the name. Where two entries could fit the same file, their place
 * in the table decides. The name handed back is a view of a string literal, so it outlives the
 * caller's bytes.
 */
#include "cli/module_format.h"

#include <array>
#include <cstddef>

namespace xmcli {
namespace {

// In a magic text, '#' stands for any decimal digit; every other character is matched as it is.
constexpr char kAnyDigit = '#';

struct Magic {
    std::size_t offset;
    // The view ends at the literal's first NUL, so a magic with a zero byte in it would need an
    // explicit length. A hex escape takes in every hex digit after it, which is why \xFD and 7zXZ
    // are separate literals.
    std::string_view bytes;
    std::string_view format;
};

// Tried in order; the first match names the format. The 31-instrument MOD family keeps its tag
// at 1080 (a 15-instrument MOD has none and goes unnamed); other formats keep theirs at the start
// or in their header.
constexpr std::array kMagics{
    Magic{0, "Extended Instrument: ", "FastTracker 2 instrument (XI)"},
    Magic{1080, "M.K.", "ProTracker MOD"},
    Magic{1080, "M!K!", "ProTracker MOD"},
    Magic{1080, "M&K!", "ProTracker MOD"},
    Magic{1080, "N.T.", "NoiseTracker MOD"},
    Magic{1080, "FLT4", "StarTrekker MOD"},
    Magic{1080, "FLT8", "StarTrekker MOD"},
    Magic{1080, "EXO4", "StarTrekker MOD"},
    Magic{1080, "EXO8", "StarTrekker MOD"},
    Magic{1080, "CD81", "8-channel MOD"},
    Magic{1080, "OKTA", "8-channel MOD"},
    Magic{1080, "OCTA", "8-channel MOD"},
    Magic{1080, "TDZ#", "TakeTracker MOD"},
    Magic{1080, "#CHN", "multichannel MOD"},
    Magic{1080, "##CH", "multichannel MOD"},
    Magic{44, "SCRM", "Scream Tracker 3 S3M"},
    Magic{44, "PTMF", "Poly Tracker PTM"},
    Magic{60, "IM10", "Imago Orpheus IMF"},
    Magic{20, "!Scream!", "Scream Tracker 2 STM"},
    Magic{20, "BMOD2STM", "Scream Tracker 2 STM"},
    Magic{0, "IMPM", "Impulse Tracker IT"},
    Magic{0, "IMPS", "Impulse Tracker sample"},
    Magic{0, "MMD#", "OctaMED MED"},
    Magic{0, "MTM", "MultiTracker MTM"},
    Magic{0, "OKTASONG", "Oktalyzer OKT"},
    Magic{0, "DBM0", "DigiBooster Pro DBM"},
    Magic{0, "DIGI Booster module", "DigiBooster DIGI"},
    Magic{0, "DMDL", "Digitrakker MDL"},
    Magic{0, "FAR\xFE", "Farandole FAR"},
    Magic{0, "GDM\xFE", "General DigiMusic GDM"},
    Magic{0, "MAS_UTrack_V00", "UltraTracker ULT"},
    Magic{0, "AMShdr", "Velvet Studio AMS"},
    Magic{0, "Extreme", "Extreme's Tracker AMS"},
    Magic{0, "MT20", "MadTracker 2 MT2"},
    Magic{0, "PSM ", "Epic MegaGames PSM"},
    Magic{0, "PSM\xFE", "Epic MegaGames PSM"},
    Magic{0, "DDMF", "X-Tracker DMF"},
    Magic{0, "AMF", "DSMI AMF"},
    Magic{0, "ASYLUM Music Format", "Asylum AMF"},
    Magic{0, "Sawteeth", "Sawteeth"},
    Magic{0, "SymM", "Symphonie"},
    Magic{0, "MThd", "standard MIDI file"},
    Magic{8, "WAVE", "WAV sound"},
    Magic{8, "DSMF", "DSIK DSM"},
    Magic{0, "OggS", "Ogg stream"},
    Magic{0, "fLaC", "FLAC sound"},
    Magic{0, "ID3", "MP3 sound"},
    Magic{0, "PK\x03\x04", "ZIP archive (unpack it first)"},
    Magic{0, "\x1F\x8B", "gzip-compressed file (unpack it first)"},
    Magic{0,
          "\xFD"
          "7zXZ",
          "xz-compressed file (unpack it first)"},
    Magic{0, "BZh", "bzip2-compressed file (unpack it first)"},
    Magic{0, "Rar!", "RAR archive (unpack it first)"},
};

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool matches(std::span<const unsigned char> bytes, const Magic& magic) {
    // A file too short for the whole tag is no match, which also keeps the indexing below in
    // range: a 4-byte tag at 1080 needs at least 1084 bytes.
    if (bytes.size() < magic.offset + magic.bytes.size()) return false;
    for (std::size_t i = 0; i < magic.bytes.size(); ++i) {
        const unsigned char have = bytes[magic.offset + i];
        // Plain char may be signed: without the cast the \xFE of FAR could be -2 here and never
        // equal the 254 read from the file.
        const auto want = static_cast<unsigned char>(magic.bytes[i]);
        // TDZ# accepts TDZ3 but not TDZx; ##CH accepts 12CH but not 6CHN, which #CHN takes.
        if (want == kAnyDigit ? !isDigit(have) : have != want) return false;
    }
    return true;
}

}  // namespace

std::string_view otherFormatName(std::span<const unsigned char> bytes) {
    for (const Magic& magic : kMagics)
        if (matches(bytes, magic)) return magic.format;
    return {};
}

}  // namespace xmcli
