/*
 * Helpers for the sales lists, independent of one another: they read a typed period, add popup
 * items to a grid, prepare the salespeople query and write the print time.
 */
#include "sales/reportfields.h"

#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/print/bands.h"

#include <QAction>


namespace sales {

namespace {

// A nickname of blanks only trims to '', which nullif turns into null, so coalesce takes nome.
// Sorting by column 2 follows the name actually shown.
constexpr auto kSalespeople = R"(
select codfunc, coalesce(nullif(trim(Apelido), ''), nome) nome
from cadfunc
where recebecomissao = 'S'
order by 2)";

} // namespace

std::optional<Period> typedPeriod(platform::DateEdit *first, platform::DateEdit *last)
{
    Period period;
    // The first field is read first and the loop stops at the first bad date, so the user gets one
    // warning at a time. The dates are not compared with each other.
    for (platform::DateEdit *field : {first, last}) {
        const std::optional<QDate> date = platform::TryStrToDate(field->typed());
        if (!date) {
            platform::Warn(nullptr, QStringLiteral("'%1' não é uma data válida. Informe o período no formato "
                               "DD/MM/AAAA.")
                    .arg(field->typed()), platform::titles::Atencao);
            field->setFocus();
            return std::nullopt;
        }
        (field == first ? period.first : period.last) = *date;
    }
    return period;
}

ListCombo::ListCombo(QWidget *parent) : RefreshingCombo(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(20);
}

QAction *popupItem(platform::DBGrid *grid, const char *name, const QString &caption,
                   std::function<void()> handler)
{
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *item = new QAction(caption, grid);
    item->setObjectName(QString::fromLatin1(name));
    grid->addAction(item);
    // The grid is the connection's context, so the handler is no longer called once the grid is
    // destroyed.
    QObject::connect(item, &QAction::triggered, grid,
                     [handler = std::move(handler)] { platform::guarded(handler); });
    return item;
}

platform::Query *salespeopleList(QObject *owner)
{
    // Returned without being opened: that is left to the caller.
    auto *list = new platform::Query(owner);
    list->setObjectName(QStringLiteral("qryVendedor"));
    list->setSql(QString::fromLatin1(kSalespeople));
    list->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    return list;
}

QString printedAt(const platform::PrintContext &c)
{
    return QStringLiteral("Impresso em: ") + platform::DateToStr(c.now.date()) + u' ' +
           c.now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace sales
