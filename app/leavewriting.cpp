#include "app/leavewriting.h"

#include "app/helddocument.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace leaving {

namespace {

const QString kLeaveUnwritten =
    QStringLiteral("As alterações não puderam ser gravadas. Deseja sair sem gravá-las?");

// What another workstation made of the row the dataset edits, column by
// column, as the window shows its figures. A column this edit has not
// assigned still holds the row as read, so a stored value apart from it is
// the other desk's; of a column the clerk typed the value read is no longer
// at hand, and it is not named. Empty when nothing can be named (the row is
// as shown, or the refusal was of something else).
QString changedElsewhere(platform::Query *dataset)
{
    const QString table = dataset->updateTable();
    const QString key = dataset->keyField();
    if (table.isEmpty() || key.isEmpty() || !dataset->Editing())
        return {};
    const platform::Field *keyField = dataset->FindField(key);
    if (!keyField || keyField->IsNull())
        return {};
    platform::Connection *connection = dataset->connection();
    // After a lost link the read below opens the connection again: the
    // columns are taken once it has run, a list of their own.
    const auto stored = platform::sql::rows(
        QStringLiteral("select * from %1 where %2 = :chave")
            .arg(platform::datasetvalues::quoteIdentifier(table), platform::datasetvalues::quoteIdentifier(key)),
        {{"chave", keyField->value()}}, connection);
    const QList<platform::ColumnInfo> columns = connection->columns(table);
    if (stored->IsEmpty())
        return QStringLiteral("O registro foi excluído em outra estação.");
    const auto shown = [](const platform::Field *field, const QVariant &value) {
        const QString text = field->displayTextOf(value).trimmed();
        return text.isEmpty() ? QStringLiteral("vazio") : text;
    };
    QStringList changed;
    for (const platform::Field *field : dataset->fields()) {
        if (field->tableName().compare(table, Qt::CaseInsensitive) != 0 || field->editState().assigned)
            continue;
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const platform::ColumnInfo &c) {
            return c.name.compare(field->fieldName(), Qt::CaseInsensitive) == 0;
        });
        const platform::Field *now = stored->FindField(field->fieldName());
        // A figure the program keeps for itself moves while others work.
        if (column == columns.end() || !now || column->generated || platform::isKeptColumn(table, column->name) ||
            platform::sameStored(field->value(), now->value(), *column))
            continue;
        changed << QStringLiteral("%1 (%2 na tela, %3 agora)")
                       .arg(field->displayLabel(), shown(field, field->value()), shown(field, now->value()));
    }
    if (changed.isEmpty())
        return {};
    return QStringLiteral("Outra estação alterou este registro: %1.").arg(changed.join(QStringLiteral("; ")));
}

} // namespace

bool givenUpAfterLostLink(QWidget *window)
{
    platform::Connection *connection = platform::Connection::defaultConnection();
    if (!connection || connection->isOpen())
        return false;
    if (!platform::Ask(window, kLeaveUnwritten, platform::titles::Atencao, platform::Preset::No))
        return false;
    for (platform::Query *dataset : window->findChildren<platform::Query *>()) {
        if (dataset->Editing())
            dataset->Cancel();
    }
    return true;
}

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
        // Deleted elsewhere, the row is no longer there to write, nor to
        // stay for: its refusal said so, and the typing goes with it.
        bool gone = false;
        try {
            gone = helddocument::editedRowGone(dataset);
        } catch (const platform::DatabaseError &) {
            // Its box has been shown; the question is asked all the same.
        }
        if (gone) {
            for (platform::Query *typed : datasets) {
                if (typed->Editing())
                    typed->Cancel();
            }
            return Outcome::GivenUp;
        }
        // The question names what stood in the way, when another desk did:
        // as the refusal found it, a figure typed over among it, else as the
        // row now stands.
        QString changed = dataset->changedAtRefusal();
        if (!changed.isEmpty())
            changed = QStringLiteral("Outra estação alterou este registro: %1.").arg(changed);
        try {
            if (changed.isEmpty() && dataset->Editing())
                changed = changedElsewhere(dataset);
        } catch (const platform::DatabaseError &) {
            // Its box has been shown; the question is asked all the same.
        }
        const QString question = changed.isEmpty() ? kLeaveUnwritten : changed + QLatin1Char(' ') + kLeaveUnwritten;
        if (!platform::Ask(window, question, platform::titles::Atencao, platform::Preset::No))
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
