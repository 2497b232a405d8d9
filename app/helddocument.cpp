#include "app/helddocument.h"

#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
#include "platform/data/statement.h"

#include <QAction>
#include <QObject>
#include <QWidget>

namespace helddocument {

namespace {

// The window's check, kept as a child of the window, so it goes with it.
class Held : public QObject
{
public:
    Held(QWidget *window, std::function<bool()> check) : QObject(window), check(std::move(check)) {}
    std::function<bool()> check;
};

Held *heldBy(QWidget *window)
{
    if (!window)
        return nullptr;
    for (QObject *child : window->children())
        if (auto *held = dynamic_cast<Held *>(child))
            return held;
    return nullptr;
}

} // namespace

void hold(QWidget *window, std::function<bool()> leftWhenLost)
{
    if (Held *held = heldBy(window))
        held->check = std::move(leftWhenLost);
    else
        new Held(window, std::move(leftWhenLost));
}

bool leftWhenLost(QWidget *window)
{
    Held *held = heldBy(window);
    // The check may close the window: it is copied out first.
    const std::function<bool()> check = held ? held->check : nullptr;
    return check && check();
}

void onChoose(QWidget *window, QAction *item, std::function<void()> handler)
{
    QObject::connect(item, &QAction::triggered, window, [window, handler = std::move(handler)] {
        const platform::ClerkAction action;
        // A check the lost link failed said why: the choice is spent on it.
        bool left = true;
        platform::guarded([&] { left = leftWhenLost(window); });
        if (!left)
            platform::guarded(handler);
    });
}

bool editedRowGone(platform::Query *dataset)
{
    if (dataset->State() != platform::DatasetState::Edit)
        return false;
    const QString table = dataset->updateTable();
    const platform::Field *key = dataset->FindField(dataset->keyField());
    if (table.isEmpty() || !key || key->IsNull())
        return false;
    return platform::sql::rows(QStringLiteral("select 1 from %1 where %2 = :chave")
                                   .arg(platform::datasetvalues::quoteIdentifier(table),
                                        platform::datasetvalues::quoteIdentifier(key->fieldName())),
                               {{"chave", key->value()}}, dataset->connection())
        ->IsEmpty();
}

} // namespace helddocument
