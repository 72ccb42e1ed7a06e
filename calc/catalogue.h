#pragma once
// The General and Governor catalogues of bonus names and the commander mode.
// A name's zero-based index in the catalogue in force is its summary slot.

#include <QString>
#include <QStringList>

namespace mekanor::calc {

enum class CommanderMode { General, Governor };

// 18 attack bonus names, in summary order.
const QStringList& generalCatalogue();
// 17 defence bonus names; "Потеря ресурсов после грабежа" stands twice (9 and 14), so
// lookups always land on 9 and slot 14 never receives a value.
const QStringList& governorCatalogue();
const QStringList& catalogueFor(CommanderMode mode);

// Whole-name lookup ignoring letter case (Unicode case folding, Cyrillic and Latin alike);
// blanks and every other character count. First match in catalogue order, -1 when none.
int findCatalogueName(const QStringList& catalogue, QStringView name);
bool sameNameIgnoringCase(QStringView a, QStringView b);

}  // namespace mekanor::calc
