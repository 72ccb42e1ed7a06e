#pragma once
// Saving the bonus base as a text file in the character set of the user's locale.

#include <QByteArray>
#include <QString>

namespace mekanor::calc {

// The codeset of the user's locale, as nl_langinfo(CODESET) reports it; call after
// setlocale(LC_ALL, "").
QByteArray localeCodeset();

// The base's bytes: a UTF-8 codeset gives the byte-order mark and UTF-8; any other codeset
// goes through iconv, each character it lacks written as "?". An unknown codeset falls back
// to the UTF-8 form, so no text is lost.
QByteArray encodeBaseText(const QString& base, const QByteArray& codeset);

// ".txt" is always appended to the chosen name, even when it already ends in ".txt".
QString savePathFor(const QString& chosenPath);

// Creates or overwrites savePathFor(chosenPath) with encodeBaseText(base, codeset).
// Throws FileCreateError naming that path when it cannot be created or written; an existing
// file then keeps its old contents. The caller checks for an empty base first.
void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset);

}  // namespace mekanor::calc
