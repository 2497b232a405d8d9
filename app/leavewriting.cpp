#include "app/leavewriting.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace leaving {

namespace {

const QString kLeaveUnwritten =
    QStringLiteral("As alterações não puderam ser gravadas. Deseja sair sem gravá-las?");

} // namespace

bool written(platform::Query *dataset)
{
    if (!dataset->Editing())
        return true;
    try {
        return dataset->Post();
    } catch (const platform::DatabaseError &) {
        return false; // its box has been shown
    }
}

Outcome writeOrAsk(QWidget *window, std::initializer_list<platform::Query *> datasets,
                   const std::function<void()> &refused)
{
    const auto anyEditing = [&] {
        return std::any_of(datasets.begin(), datasets.end(), [](platform::Query *d) { return d->Editing(); });
    };
    for (platform::Query *dataset : datasets) {
        if (written(dataset))
            continue;
        if (refused)
            refused();
        if (!anyEditing())
            return Outcome::GivenUp;
        if (!platform::Ask(window, kLeaveUnwritten, platform::titles::Atencao, platform::Preset::No))
            return Outcome::Stay;
        for (platform::Query *typed : datasets) {
            if (typed->Editing())
                typed->Cancel();
        }
        return Outcome::GivenUp;
    }
    return Outcome::Written;
}

} // namespace leaving
