#pragma once
// Saving the bonus base as a text file in the character set of the user's locale.

#include <QByteArray>
#include <QString>

namespace mekanor::calc {

// The character set a save writes for a locale: the set nl_langinfo(CODESET) reports, except
// that a locale which could not be set (localeName null: not installed) or whose set is plain
// ASCII gives "UTF-8", since neither can hold the program's own Russian text.
QByteArray savingCodeset(const char* localeName, const QByteArray& localeCodeset);

// Sets the C library's locale from the environment (setlocale(LC_ALL, "")) and keeps
// savingCodeset() of it. The program calls this once at start, before the application object
// exists, so nothing else has read or changed the locale yet.
void adoptUserLocale();

// The character set kept by adoptUserLocale(), which runs on the first call if it has not yet.
QByteArray userCodeset();

// The base's bytes: a UTF-8 codeset gives the byte-order mark and UTF-8; any other codeset
// goes through iconv, each character it lacks written as "?". An unknown codeset falls back
// to the UTF-8 form, so no text is lost. Linear in the text's length, however little of it
// the codeset holds.
QByteArray encodeBaseText(const QString& base, const QByteArray& codeset);

// ".txt" is always appended to the chosen name, even when it already ends in ".txt".
QString savePathFor(const QString& chosenPath);

// Creates or overwrites savePathFor(chosenPath) with encodeBaseText(base, codeset). The file
// afterwards holds either its old bytes or all the new ones, never a part or nothing, and stays
// the user's file: its other names (hard links), owner, group and mode bits are kept, and a
// symbolic link is followed to the file it names.
// - normally the text goes into a new unnamed file in the same folder (a short-named one where
//   the file system has no unnamed files), which takes the old one's owner and mode and
//   replaces it only once every byte is written and flushed to the disk; so any name the file
//   system takes can be overwritten;
// - an existing file with other names, or in a folder where no new file can be made or renamed
//   over it (read-only, or shared with the sticky bit), is rewritten in place under an
//   exclusive lock, and its old bytes are put back when the new ones cannot all be written;
// - an existing file the user may not write is refused, as opening it for writing would be;
// - anything but a regular file or a new name (a folder, a device, a pipe) is refused.
// Throws FileCreateError naming that path and the system's reason ("No space left on device").
// The caller checks for an empty base first.
void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset);

// The folder the save dialog first opens in: the program's folder when the user may write
// there, else the documents folder when it exists and the user may write there, else the home
// folder. No folder is created.
QString firstSaveFolder(const QString& programFolder, const QString& documentsFolder,
                        const QString& homeFolder);

}  // namespace mekanor::calc
