#pragma once
// The General and Governor catalogues of bonus names and the commander mode.
// A name's zero-based index in the catalogue in force is its summary slot.

#include <string>
#include <string_view>
#include <vector>

namespace mekanor::calc {

enum class CommanderMode { General, Governor };

using Catalogue = std::vector<std::u16string>;

// 18 attack bonus names, in summary order.
const Catalogue& generalCatalogue();
// 17 defence bonus names; "Потеря ресурсов после грабежа" stands twice (9 and 14), so
// lookups always land on 9 and slot 14 never receives a value.
const Catalogue& governorCatalogue();
const Catalogue& catalogueFor(CommanderMode mode);

// Whole-name lookup ignoring letter case (Cyrillic and Latin alike, see foldCase); blanks and
// every other character count. First match in catalogue order, -1 when none.
int findCatalogueName(const Catalogue& catalogue, std::u16string_view name);
bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace mekanor::calc
