#include "calc/catalogue.h"

namespace mekanor::calc {

const QStringList& generalCatalogue() {
    static const QStringList names = {
        QStringLiteral("Ближний бой"),
        QStringLiteral("Стрелки"),
        QStringLiteral("Стена"),
        QStringLiteral("Ворота"),
        QStringLiteral("Ров"),
        QStringLiteral("Скорость при нападении"),
        QStringLiteral("Честь"),
        QStringLiteral("Слава при нападении"),
        QStringLiteral("Скрытность"),
        QStringLiteral("Грабёж"),
        QStringLiteral("Урон от огня"),
        QStringLiteral("Разрушение зданий противника"),
        QStringLiteral("Поиск снаряжения"),
        QStringLiteral("Стоимость передвижения"),
        QStringLiteral("Расширение флангов"),
        QStringLiteral("Расширение центра"),
        QStringLiteral("Сила во дворе"),
        QStringLiteral("Время тушения врага"),
    };
    return names;
}

const QStringList& governorCatalogue() {
    static const QStringList names = {
        QStringLiteral("Ближний бой"),
        QStringLiteral("Стрелки"),
        QStringLiteral("Стена"),
        QStringLiteral("Ворота"),
        QStringLiteral("Ров"),
        QStringLiteral("Скорость при завоеваниях"),
        QStringLiteral("Время осады при завоеваниях"),
        QStringLiteral("Сила во дворе"),
        QStringLiteral("Ограничение юнитов на стене"),
        QStringLiteral("Потеря ресурсов после грабежа"),
        QStringLiteral("Слава получаемая при обороне"),
        QStringLiteral("Предупреждение о нападении"),
        QStringLiteral("Боевая мощь юнитов в аванпостах, столицах и торговых метрополиях"),
        QStringLiteral("Боевая мощь юнитов в основных замках"),
        QStringLiteral("Потеря ресурсов после грабежа"),  // a second time: its slot never fills
        QStringLiteral("Урон от огня при обороне"),
        QStringLiteral("Вместимость надёжного хранилища"),
    };
    return names;
}

const QStringList& catalogueFor(CommanderMode mode) {
    return mode == CommanderMode::General ? generalCatalogue() : governorCatalogue();
}

bool sameNameIgnoringCase(QStringView a, QStringView b) {
    // Qt folds each code point by the Unicode simple case folding, which keeps the length, so
    // the length test only saves work.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

int findCatalogueName(const QStringList& catalogue, QStringView name) {
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        if (sameNameIgnoringCase(catalogue[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace mekanor::calc
