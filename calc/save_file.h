#pragma once
// Saving the bonus base as a text file in the character set of the user's system: the locale's
// on Linux, the ANSI code page on Windows.

#include <string>
#include <string_view>

namespace mekanor::calc {

// The character set a save writes for a locale: the set nl_langinfo(CODESET) reports, except
// that a locale which could not be set (localeName null: not installed) or whose set is plain
// ASCII gives "UTF-8", since neither can hold the program's own Russian text.
std::string savingCodeset(const char* localeName, std::string_view localeCodeset);

// Sets the C library's locale from the environment (setlocale(LC_ALL, "")) and keeps the
// character set saves use: savingCodeset() of the locale on Linux, the ANSI code page ("CP1251",
// "UTF-8" for code page 65001) on Windows. The program calls this once at start, before the
// application object exists, so nothing else has read or changed the locale yet.
void adoptUserLocale();

// The character set kept by adoptUserLocale(), which runs on the first call if it has not yet.
std::string userCodeset();

// The base's bytes in `codeset` (a name such as "CP1251", "KOI8-R" or "UTF-8"), without a
// byte-order mark. A UTF-8 codeset, a codeset the system does not know, and one that lacks any
// character of the base give the byte-order mark and UTF-8 instead, so that no text is lost
// (an unpaired surrogate, which is no character, is written "?"). Linear in the text's length.
std::string encodeBaseText(std::u16string_view base, std::string_view codeset);

// ".txt" is always appended to the chosen name, even when it already ends in ".txt".
std::u16string savePathFor(std::u16string_view chosenPath);

// Creates or overwrites savePathFor(chosenPath) with encodeBaseText(base, codeset), through the
// file layer's replaceFile: the file afterwards holds either its old bytes or all the new ones,
// and stays the user's file (links, owner, mode). Throws FileCreateError naming that path and
// the system's reason ("No space left on device"). The caller checks for an empty base first.
void saveBase(std::u16string_view chosenPath, std::u16string_view base, std::string_view codeset);

// The folder the save dialog first opens in: the program's folder when the user may write
// there, else the documents folder when it exists and the user may write there, else the home
// folder. No folder is created.
std::u16string firstSaveFolder(std::u16string_view programFolder, std::u16string_view documentsFolder,
                               std::u16string_view homeFolder);

}  // namespace mekanor::calc
