#include "registers/products/massprice.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <cmath>

namespace massprice {

namespace {

// What each choice changes: the reference prefixes of its family (fixed
// texts of the program, never typed), the price, the margin over its cost
// and the history columns of the previous purchase and sale prices.
struct Family
{
    const char *prefixes;
    const char *price;
    const char *cost;
    const char *margin;
    const char *historyPurchase;
    const char *historyPrice;
};

Family familyOf(Choice choice)
{
    switch (choice) {
    case Choice::Gross:
        return {"'BR','AN','PG','BC','TE','CO','BH','CJ','PU','GP'", "PRBRUTO", "PRCUSTOBRUTO",
                "MARGELUCROBRUTO", "BrutoCompra", "Bruto"};
    case Choice::Sundry:
        return {"'DV'", "punit", "pcusto", "perlucro", "AcessorioCompra", "Acessorio"};
    case Choice::Accessory:
        break;
    }
    return {"'AC','PB','FV','KT','PQ'", "punit", "pcusto", "perlucro", "AcessorioCompra",
            "Acessorio"};
}

constexpr auto kKeys = R"(
select codprod, descricao
from cadprod
where left(Referencia, 2) in (%1)
order by codprod
for update)";

constexpr auto kHistory = R"(
insert into LogPrecos (%2, %3, DtPreco, HrPreco, CodUsur, Usuario, CodProd)
select pcompra, %4, :dia, :hora, :codusur, :usuario, codprod
from cadprod
where left(Referencia, 2) in (%1)
  and codprod between :de and :ate)";

// The margin is worked out from the new price before the price is assigned,
// so it reads the same whichever order the server assigns in; a cost of 0
// gives no margin.
constexpr auto kPrice = R"(
update cadprod
set %3 = round(((round(%2 * (1 + (:percentual / 100)), 2) - %4) * 100) / nullif(%4, 0), 2),
    %2 = round(%2 * (1 + (:percentual / 100)), 2)
where left(Referencia, 2) in (%1)
  and codprod between :de and :ate)";


QString sql(const char *text, const Family &f)
{
    return QString::fromLatin1(text).arg(QString::fromLatin1(f.prefixes));
}

struct Product
{
    int code = 0;
    QString description;
};

QList<Product> products(platform::Connection &connection, Choice choice)
{
    platform::Query q(nullptr, &connection);
    q.setSql(sql(kKeys, familyOf(choice)));
    q.Open();
    QList<Product> out;
    out.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next())
        out.append({int(q.FieldByName(QStringLiteral("codprod")).AsInteger()),
                    q.FieldByName(QStringLiteral("descricao")).AsString()});
    return out;
}

} // namespace

int apply(platform::Connection &connection, const Change &change,
          const std::function<void(const Progress &)> &progress)
{
    const Family f = familyOf(change.choice);
    platform::Query history(nullptr, &connection);
    history.setSql(sql(kHistory, f)
                       .arg(QString::fromLatin1(f.historyPurchase),
                            QString::fromLatin1(f.historyPrice), QString::fromLatin1(f.price)));
    history.bind(QStringLiteral("codusur"), change.userCode);
    history.bind(QStringLiteral("usuario"), change.login);
    platform::Query price(nullptr, &connection);
    price.setSql(sql(kPrice, f).arg(QString::fromLatin1(f.price), QString::fromLatin1(f.margin),
                                    QString::fromLatin1(f.cost)));
    // The figure as typed, with two decimals.
    price.bind(QStringLiteral("percentual"), std::round(change.percent * 100) / 100);

    // A conflict the server reports, at any statement or at the commit, runs
    // the whole change again from a fresh read of the family: the prices are
    // raised once, never twice and never for half the family.
    return platform::retryOnConflict(&connection, [&] {
        platform::Transaction transaction(&connection);
        // Every history row of the change carries one moment of the server's clock.
        const QDateTime when = platform::ServerClock::now(&connection);
        history.bind(QStringLiteral("dia"), when.date());
        history.bind(QStringLiteral("hora"), when.time());
        const QList<Product> family = products(connection, change.choice);
        const int total = int(family.size());
        for (int first = 0; first < total; first += kProductsPerStep) {
            const int last = std::min(total, first + kProductsPerStep) - 1;
            if (progress)
                progress({first, total, family[first].description});
            for (platform::Query *q : {&history, &price}) {
                q->bind(QStringLiteral("de"), family[first].code);
                q->bind(QStringLiteral("ate"), family[last].code);
                q->ExecSQL();
            }
        }
        if (progress)
            progress({total, total, total > 0 ? family.last().description : QString()});
        transaction.commit();
        return total;
    });
}

} // namespace massprice
