/*
 * Holds the bonus names of the two commander modes and finds a name's position in one of them. A
 * caller picks a list by mode, then passes it with a name to the search, which compares entries
 * through the case folding. The result is a position, so the order of the names matters: moving an
 * entry changes the index returned for it.
 */
#include "calc/catalogue.h"

#include "calc/case_fold.h"

#include <algorithm>

namespace mekanor::calc {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const Catalogue& generalCatalogue() {
    static const Catalogue names = {
        u"Ближний бой",
        u"Стрелки",
        u"Стена",
        u"Ворота",
        u"Ров",
        u"Скорость при нападении",
        u"Честь",
        u"Слава при нападении",
        u"Скрытность",
        u"Грабёж",
        u"Урон от огня",
        u"Разрушение зданий противника",
        u"Поиск снаряжения",
        u"Стоимость передвижения",
        u"Расширение флангов",
        u"Расширение центра",
        u"Сила во дворе",
        u"Время тушения врага",
    };
    return names;
}

const Catalogue& governorCatalogue() {
    static const Catalogue names = {
        u"Ближний бой",
        u"Стрелки",
        u"Стена",
        u"Ворота",
        u"Ров",
        u"Скорость при завоеваниях",
        u"Время осады при завоеваниях",
        u"Сила во дворе",
        u"Ограничение юнитов на стене",
        u"Потеря ресурсов после грабежа",
        u"Слава получаемая при обороне",
        u"Предупреждение о нападении",
        u"Боевая мощь юнитов в аванпостах, столицах и торговых метрополиях",
        u"Боевая мощь юнитов в основных замках",
        u"Потеря ресурсов после грабежа",  // a second time: its slot never fills
        u"Урон от огня при обороне",
        u"Вместимость надёжного хранилища",
    };
    return names;
}

// Every mode other than General gets the governor's list.
const Catalogue& catalogueFor(CommanderMode mode) {
    return mode == CommanderMode::General ? generalCatalogue() : governorCatalogue();
}

bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Folding keeps the length, so names of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               // Equal units skip the folding; otherwise Ё (0x0401) folds to 0x0451 and so matches
               // ё.
               return x == y || foldCase(x) == foldCase(y);
           });
}

// The first match wins: the governor's repeated name stands at 9 and 14, and 9 is returned. The
// whole name must match, spaces included; -1 means no entry does.
int findCatalogueName(const Catalogue& catalogue, std::u16string_view name) {
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (sameNameIgnoringCase(catalogue[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace mekanor::calc
