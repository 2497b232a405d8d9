#include "app/rowrefusal.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"

#include <QScopeGuard>

namespace rowrefusal {

bool changedMeanwhile(const std::exception &error)
{
    // A figure named by the comparison of the row as read.
    if (dynamic_cast<const platform::sql::RowChanged *>(&error))
        return true;
    const auto *refusal = dynamic_cast<const platform::DatabaseError *>(&error);
    if (!refusal)
        return false;
    // The dataset's own words (platform/data/query.h).
    const QString text = refusal->message();
    return text.startsWith(QStringLiteral("O registro foi alterado por outro usuário")) ||
           text.startsWith(QStringLiteral("O registro foi excluído por outro usuário"));
}

bool post(platform::Query *dataset, const std::function<void()> &showAgain)
{
    // The refusal's words say the row is shown as it now is, as it is here.
    const platform::Query::AfterChange way = dataset->afterChange();
    dataset->setAfterChange(platform::Query::AfterChange::ShownAsNow);
    const auto restored = qScopeGuard([&] { dataset->setAfterChange(way); });
    try {
        return dataset->Post();
    } catch (const std::exception &error) {
        if (changedMeanwhile(error) && dataset->Editing()) {
            dataset->Cancel();
            if (showAgain)
                showAgain();
        }
        throw;
    }
}

} // namespace rowrefusal
