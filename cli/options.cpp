/*
 * Turns the command line into an Options record, or into an exit status when the program should
 * end at once (help, version or a usage error). parseCommandLine looks at the first word, finds
 * the command in a table and hands the remaining words to parseCommandWords, which builds
 * getopt_long tables, applies the options one by one, collects the file names and checks them. The
 * help texts and the getopt tables come from the same option table, so an option is described
 * exactly where it is accepted. Parsing goes through getopt's global variables (optind, optopt,
 * optarg), so it must not run on two threads at once.
 */
#include "cli/options.h"

#include <getopt.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/messages.h"
#include "player/output/xm_player.h"
#include "player/records/xm_records.h"
#include "player/records/xm_text_quotes.h"

#ifndef MEKANOR_VERSION
#define MEKANOR_VERSION "unknown"
#endif

namespace xmcli {
namespace {

// Masks that say which commands take an option. kEveryCommand is 1 + 2 + 4; a new command needs
// the next free bit and a wider kEveryCommand, as the general help picks out the common options by
// comparing with it.
constexpr unsigned kInfoBit = 1, kRenderBit = 2, kPlayBit = 4, kEveryCommand = 7;

struct CommandEntry {
    Command command;
    unsigned bit;
    const char* name;
    const char* operands;  // after [OPTIONS]
    std::size_t minFiles;
    std::size_t maxFiles;  // 0 = no limit
    const char* summary;   // one line, for the general help
    const char* details;   // the command's help, before its options
};

static_assert(XmOutputRate == 48000 && XmBlockFrames == 1024 && XmFrameBytes == 4,
              "the help text and the manual page describe the output format");

constexpr std::array kCommands{
    CommandEntry{Command::Info, kInfoBit, "info", "FILE...", 1, 0,
                 "what each module holds and how long its song plays",
                 "Prints, for each module, its title, tracker name and format version, the song's shape\n"
                 "and length, and its instruments, as the player loads them."},
    CommandEntry{Command::Render, kRenderBit, "render", "IN.xm OUT.wav", 2, 2,
                 "play a module offline into a WAV file (48 kHz, 16-bit stereo)",
                 "Renders the song once (to its end, or to its first return to a row it has already\n"
                 "played) into a 48000 Hz 16-bit stereo WAV file. OUT.wav '-' writes to standard output.\n"
                 "An existing OUT.wav is replaced only once the new one is complete."},
    CommandEntry{Command::Play, kPlayBit, "play", "FILE...", 1, 0, "play modules on the default audio device",
                 "Plays each module once, in turn, on the default audio device. Ctrl-Z stops it and gives\n"
                 "the terminal back; fg goes on.\n"
                 "Keys (on a terminal): space pause/resume, + and - volume, left and right arrows the\n"
                 "previous and next order position, r the song again, n next file, p previous file, q quit."},
};

// An id is what getopt_long returns for the option. Those with a short form use its letter; the
// rest start at 256, above every character, so they cannot collide with a letter or with the '?'
// and ':' that getopt_long returns for errors.
enum OptionId : int {
    kHelp = 'h',
    kVersion = 'V',
    kQuiet = 'q',
    kSamples = 256,
    kJson,
    kSeconds,
    kNoLoop,
    kLoop,
    kVolume,
    kNoPartial,
    kStart,
};

// A name may appear in several entries to give each command its own help text, as seconds and
// no-loop do. The command masks of such entries must not overlap, or one command would get the
// option twice.
struct OptionEntry {
    const char* name;
    int id;  // also the short option when it is a printable character
    bool takesValue;
    unsigned commands;
    // Null for an option without a value; printOption reads it only when takesValue is set.
    const char* valueName;
    const char* help;
};

// The longest --seconds, as the help and the error message write it.
constexpr const char* kMostSeconds = "22369.6";
// The limit is typed out as text, so the build checks it against the constant. 22369.6 seconds at
// 48000 frames is 1048575 blocks of 1024 frames, or 4294963200 bytes: 4096 bytes short of 4 GiB.
static_assert(XmTextQuotesTenths(kMostSeconds, kMaxWavTenthsOfSecond));

constexpr const char* kRenderSecondsHelp =
    "render S seconds (rounded up to whole 1024-frame blocks), the song\n"
    "repeating as the program plays it; at most 22369.6 (a WAV's 4 GiB)";
static_assert(XmTextQuotesTenths(kRenderSecondsHelp, kMaxWavTenthsOfSecond) &&
              XmTextQuotes(kRenderSecondsHelp, XmBlockFrames));

// The order here is the order in the help. An entry added here also needs a case in applyOption,
// whose default accepts an id and does nothing with it.
constexpr std::array kOptions{
    OptionEntry{"samples", kSamples, false, kInfoBit, nullptr,
                "also list each sample: name, length, loop, bit depth, volume"},
    OptionEntry{"json", kJson, false, kInfoBit, nullptr, "print one JSON object per file (one per line)"},
    OptionEntry{"seconds", kSeconds, true, kRenderBit, "S", kRenderSecondsHelp},
    OptionEntry{"seconds", kSeconds, true, kPlayBit, "S",
                "play S seconds of each song, the song repeating as the program\n"
                "plays it"},
    OptionEntry{"no-loop", kNoLoop, false, kRenderBit, nullptr,
                "with --seconds: stop at the song's end if it comes first"},
    OptionEntry{"no-loop", kNoLoop, false, kPlayBit, nullptr,
                "play each song once (the default); with --seconds: stop at the\n"
                "song's end if it comes first"},
    OptionEntry{"loop", kLoop, false, kPlayBit, nullptr, "play each song over and over (until n or q)"},
    OptionEntry{"start", kStart, true, kRenderBit | kPlayBit, "ORDER",
                "start the song at order position ORDER (0 is its beginning)"},
    OptionEntry{"volume", kVolume, true, kRenderBit | kPlayBit, "L",
                "volume level L, a whole number (see below)"},
    OptionEntry{"no-partial", kNoPartial, false, kRenderBit, nullptr,
                "when stopped by Ctrl-C or SIGTERM, remove the unfinished WAV\n"
                "(by default it is kept, with a header for what was rendered)"},
    OptionEntry{"quiet", kQuiet, false, kRenderBit | kPlayBit, nullptr, "no progress or status line"},
    OptionEntry{"help", kHelp, false, kEveryCommand, nullptr, "show this help and exit"},
    OptionEntry{"version", kVersion, false, kEveryCommand, nullptr, "show the version and exit"},
};

constexpr const char* kVolumeHelp =
    "Volume levels (--volume, and + and - while playing): 0 is silence; 1 to 64 give the gain\n"
    "16 / (80 - L), from 16/79 at level 1 up to 1 at level 64, the default.\n";
// The formula's numbers hang on the full-gain level: 64 itself, 80 as 64 + 16, and 79 as 64 + 15,
// the divisor at level 1.
static_assert(XmTextQuotes(kVolumeHelp, XmFullGainLevel) && XmTextQuotes(kVolumeHelp, XmFullGainLevel + 16) &&
              XmTextQuotes(kVolumeHelp, XmFullGainLevel + 15));

constexpr const char* kExitHelp =
    "Exit status: 0 done, 1 wrong command line, 2 a file, module or audio device failed,\n"
    "130 stopped by Ctrl-C, 131 by Ctrl-\\, 143 by SIGTERM, 129 by SIGHUP.\n";

// Exact and case-sensitive, with no abbreviations. The pointer leads into the constant table and
// stays valid; null means no such command.
const CommandEntry* findCommand(std::string_view name) {
    for (const CommandEntry& entry : kCommands)
        if (name == entry.name) return &entry;
    return nullptr;
}

// Refusing 0 matters to callers that pass optopt, where 0 stands for no letter.
bool isShort(int id) {
    return id > 0 && id < 128;
}

void printOption(const OptionEntry& option) {
    // Four blanks take the place of "-q, ", so the long names line up whether or not there is a
    // short one.
    std::string left = isShort(option.id) ? std::string("-") + static_cast<char>(option.id) + ", " : "    ";
    left += "--";
    left += option.name;
    if (option.takesValue) {
        left += ' ';
        left += option.valueName;
    }
    constexpr std::size_t kColumn = 20;
    std::string text = "  " + left;
    // Help text starts after 22 characters: "  -q, --quiet" has 13 and gets 9 blanks. A label of
    // 22 or more gets a single blank; without that case the unsigned subtraction would wrap round.
    text.append(text.size() < kColumn + 2 ? kColumn + 2 - text.size() : 1, ' ');
    for (const char* c = option.help; *c != '\0'; ++c) {
        text += *c;
        // Line breaks inside a help text are followed by the same indent, so those texts carry no
        // leading blanks of their own.
        if (*c == '\n') text.append(kColumn + 2, ' ');
    }
    std::printf("%s\n", text.c_str());
}

int printGeneralHelp() {
    // data() goes to %s here and below, so kProgram must be NUL-terminated.
    std::printf("usage: %s COMMAND [OPTIONS] FILE...\n\n", kProgram.data());
    std::printf(
        "Plays XM modules (FastTracker 2 Extended Modules, format versions 1.02 to 1.04), and\n"
        "OXM files (XM with Vorbis-compressed samples, decoded at load), with Mekanor's own\n"
        "player. Other formats (MOD, S3M, IT, MED, ...) are refused with the reason.\n\nCommands:\n");
    for (const CommandEntry& entry : kCommands) std::printf("  %-8s %s\n", entry.name, entry.summary);
    std::printf("\n");
    for (const CommandEntry& entry : kCommands) {
        std::printf("%s %s [OPTIONS] %s\n", kProgram.data(), entry.name, entry.operands);
        // The options common to all commands are held back and listed once below. One shared by
        // only render and play, such as --volume, appears under both.
        for (const OptionEntry& option : kOptions)
            if ((option.commands & entry.bit) != 0 && option.commands != kEveryCommand) printOption(option);
    }
    std::printf("\nOptions of every command:\n");
    for (const OptionEntry& option : kOptions)
        if (option.commands == kEveryCommand) printOption(option);
    std::printf("  --                  end of options: the words after it are file names\n\n%s\n%s",
                kVolumeHelp, kExitHelp);
    std::printf("\n'%s COMMAND --help' describes one command; 'man %s' has examples.\n", kProgram.data(),
                kProgram.data());
    return kExitOk;
}

int printCommandHelp(const CommandEntry& entry) {
    std::printf("usage: %s %s [OPTIONS] %s\n\n%s\n\nOptions:\n", kProgram.data(), entry.name, entry.operands,
                entry.details);
    for (const OptionEntry& option : kOptions)
        if ((option.commands & entry.bit) != 0) printOption(option);
    // info takes no --volume, so its help leaves the levels out.
    if ((entry.bit & (kRenderBit | kPlayBit)) != 0) std::printf("\n%s", kVolumeHelp);
    std::printf("\n%s", kExitHelp);
    return kExitOk;
}

int printVersion() {
    std::printf("%s %s\n", kProgram.data(), MEKANOR_VERSION);
    return kExitOk;
}

// A decimal number of seconds, 0 or more, that a WAV file can hold.
bool parseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    // An empty text converts nothing (end == text), "12s" leaves a rest, and "inf", "nan" or an
    // overflowing number is not finite; all are refused, while "1e3" passes as 1000. The limit is
    // compared in blocks before rounding up: if the fraction is within a whole number of blocks,
    // so is its ceiling in blocksForSeconds.
    return end != text && *end == '\0' && std::isfinite(seconds) && seconds >= 0 &&
           seconds * XmOutputRate / XmBlockFrames <= static_cast<double>(kMaxWavBlocks);
}

// A whole number from 0 to `most`, digits only.
bool parseWhole(const char* text, std::uint32_t most, std::uint32_t& number) {
    std::uint32_t value = 0;
    if (*text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(*c - '0');
        // Checking after each digit keeps value at or below most, so the next step cannot wrap as
        // long as most is at most 429496728. With a limit of 64, "650" stops at 65. On failure
        // number is left untouched.
        if (value > most) return false;
    }
    number = value;
    return true;
}

struct OptionTables {
    std::string shortOptions = ":";  // leading ':' : a missing value is reported as ':'
    std::vector<option> longOptions;
};

// Builds getopt's view of one command: for render the short options become ":qhV". An option of
// another command is left out, so getopt_long reports it as unknown. The names point into kOptions
// and are not copied.
OptionTables tablesFor(const CommandEntry& entry) {
    OptionTables tables;
    for (const OptionEntry& entryOption : kOptions) {
        if ((entryOption.commands & entry.bit) == 0) continue;
        // The null flag pointer makes getopt_long return the id itself instead of storing it
        // somewhere.
        tables.longOptions.push_back(option{entryOption.name,
                                            entryOption.takesValue ? required_argument : no_argument, nullptr,
                                            entryOption.id});
        if (isShort(entryOption.id)) {
            tables.shortOptions += static_cast<char>(entryOption.id);
            if (entryOption.takesValue) tables.shortOptions += ':';
        }
    }
    // getopt_long finds the end of the table by this all-zero entry.
    tables.longOptions.push_back(option{nullptr, 0, nullptr, 0});
    return tables;
}

// What follows an option that getopt_long did not know, for the message.
std::string unknownOptionText(char** argv, int index) {
    // A faulty letter may sit inside a cluster such as -qx, where only optopt tells which one it
    // was. For a long option optopt is 0 or an id from 256 up, and the word just scanned, before
    // optind, is shown instead.
    if (optopt != 0 && isShort(optopt)) return std::string("-") + static_cast<char>(optopt);
    return argv[index - 1];
}

// Applies one recognised option; nullopt to go on, or an exit status.
std::optional<int> applyOption(int id, const CommandEntry& entry, Options& options) {
    switch (id) {
        // Help and version act as soon as they are reached: an error earlier on the line wins, and
        // the words after them are not looked at.
        case kHelp:
            return printCommandHelp(entry);
        case kVersion:
            return printVersion();
        case kQuiet:
            options.quiet = true;
            break;
        case kSamples:
            options.samples = true;
            break;
        case kJson:
            options.json = true;
            break;
        case kNoLoop:
            options.noLoop = true;
            break;
        case kLoop:
            options.loop = true;
            break;
        case kNoPartial:
            options.noPartial = true;
            break;
        // play has the same upper limit as render; only the explanation in the message differs.
        case kSeconds: {
            double seconds = 0;
            if (!parseSeconds(optarg, seconds))
                return usageError(
                    entry.name, std::string("--seconds wants a number of seconds from 0 to ") + kMostSeconds +
                                    (entry.command == Command::Render ? " (what a WAV file can hold)" : "") +
                                    ", not '" + optarg + "'");
            options.seconds = seconds;
            break;
        }
        case kStart: {
            std::uint32_t order = 0;
            if (!parseWhole(optarg, XmOrderTableSize - 1, order))
                return usageError(entry.name, std::string("--start wants an order position from 0 to ") +
                                                  std::to_string(XmOrderTableSize - 1) + ", not '" + optarg +
                                                  "'");
            options.startOrder = order;
            break;
        }
        case kVolume: {
            std::uint32_t level = 0;
            if (!parseWhole(optarg, XmFullGainLevel, level))
                return usageError(entry.name, std::string("--volume wants a whole number from 0 to ") +
                                                  std::to_string(XmFullGainLevel) + ", not '" + optarg + "'");
            options.volume = level;
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

std::optional<int> checkOperands(const CommandEntry& entry, const Options& options) {
    const std::size_t count = options.files.size();
    // The wording for two operands is that of render: with no file both names are missing, with
    // one only OUT.wav is.
    if (count < entry.minFiles)
        return usageError(entry.name, std::string("missing ") + (entry.minFiles == 1 ? "FILE"
                                                                 : count == 0        ? "IN.xm and OUT.wav"
                                                                                     : "OUT.wav"));
    // Counting from 0, files[maxFiles] is the first name too many: for render with a, b and c it
    // is c.
    if (entry.maxFiles != 0 && count > entry.maxFiles)
        return usageError(entry.name, "too many file names ('" + options.files[entry.maxFiles] + "')");
    if (options.loop && options.noLoop)
        return usageError(entry.name, "--loop and --no-loop exclude each other");
    return std::nullopt;
}

std::optional<int> parseCommandWords(const CommandEntry& entry, int argc, char** argv, Options& options) {
    options.command = entry.command;
    const OptionTables tables = tablesFor(entry);
    opterr = 0;
    // argv[0] is the command word here, in the place getopt keeps for the program name, so
    // scanning starts at 1.
    optind = 1;
    for (;;) {
        // Cleared before each call because unknownOptionText takes a small non-zero optopt for the
        // letter at fault.
        optopt = 0;
        // getopt_long also takes unambiguous beginnings of long names: --no means --no-loop for
        // play, but for render it could also be --no-partial and is reported as unknown.
        const int id =
            getopt_long(argc, argv, tables.shortOptions.c_str(), tables.longOptions.data(), nullptr);
        if (id == -1) break;
        if (id == '?')
            return usageError(entry.name, "unknown option '" + unknownOptionText(argv, optind) + "'");
        if (id == ':')
            return usageError(entry.name, "option '" + unknownOptionText(argv, optind) + "' wants a value");
        if (const std::optional<int> status = applyOption(id, entry, options)) return status;
    }
    // By default getopt_long moves file names behind the options as it scans, so both may be mixed
    // and the names are what is left from optind on. A lone '-' counts as a name, which lets
    // render take it as its output.
    for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);
    return checkOperands(entry, options);
}

}  // namespace

std::uint64_t blocksForSeconds(double seconds) {
    // Seconds is a double, so the division keeps its fraction: 1 second is 46.875 blocks and
    // becomes 47. The value must not be negative, since converting a negative result to an
    // unsigned type is undefined; parseSeconds lets none through.
    return static_cast<std::uint64_t>(std::ceil(seconds * XmOutputRate / XmBlockFrames));
}

std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
    if (argc < 2) return usageError("", "no command given (info, render or play)");
    const std::string_view first = argv[1];
    // These are tested before the command lookup, and only as the first word; after a command the
    // same options reach applyOption and describe that command.
    if (first == "-h" || first == "--help") return printGeneralHelp();
    if (first == "-V" || first == "--version") return printVersion();
    if (first == "help") {
        if (argc < 3) return printGeneralHelp();
        const CommandEntry* entry = findCommand(argv[2]);
        if (entry == nullptr) return usageError("", std::string("unknown command '") + argv[2] + "'");
        return printCommandHelp(*entry);
    }
    if (first.starts_with("-"))
        return usageError("", "unknown option '" + std::string(first) + "' (a command comes first)");
    const CommandEntry* entry = findCommand(first);
    if (entry == nullptr) return usageError("", "unknown command '" + std::string(first) + "'");
    // Dropping the program name makes the command word argv[0], as parseCommandWords expects.
    return parseCommandWords(*entry, argc - 1, argv + 1, options);
}

}  // namespace xmcli
