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
        return {"BR,AN,PG,BC,TE,CO,BH,CJ,PU,GP", "PRBRUTO", "PRCUSTOBRUTO",
                "MARGELUCROBRUTO", "BrutoCompra", "Bruto"};
    case Choice::Sundry:
        return {"DV", "punit", "pcusto", "perlucro", "AcessorioCompra", "Acessorio"};
    case Choice::Accessory:
        break;
    }
    return {"AC,PB,FV,KT,PQ", "punit", "pcusto", "perlucro", "AcessorioCompra",
            "Acessorio"};
}

// The family's rows are found, and locked, through the reference's index:
// read through anything else the lock would take every product, and the
// sales of any product would wait for the change. A reference that begins
// with one of the family's prefixes is one whose first two letters are it.
constexpr auto kKeys = R"(
select codprod, descricao
from cadprod force index (ix_cadprod_referencia)
where %1
order by codprod
for update)";

// The rows of a slice of the family, already locked, by their keys.
constexpr auto kHistory = R"(
insert into LogPrecos (%2, %3, DtPreco, HrPreco, CodUsur, Usuario, CodProd)
select pcompra, %4, :dia, :hora, :codusur, :usuario, codprod
from cadprod force index (primary)
where codprod in (%1))";

// The margin is worked out from the new price before the price is assigned,
// so it reads the same whichever order the server assigns in; a cost of 0
// gives no margin. Prices and rates are rounded as the decimals they are:
// 2,01 raised by 50 % is 3,02, never 3,01 from 3,01499...
constexpr auto kPrice = R"(
update cadprod force index (primary)
set %3 = round(((round(cast(%2 as decimal(20, 6)) * (1 + cast(:percentual as decimal(20, 6)) / 100), 2)
                 - cast(%4 as decimal(20, 6))) * 100) / nullif(cast(%4 as decimal(20, 6)), 0), 2),
    %2 = round(cast(%2 as decimal(20, 6)) * (1 + cast(:percentual as decimal(20, 6)) / 100), 2)
where codprod in (%1))";

// "Referencia like 'AC%' or Referencia like 'PB%' ...": the prefixes are
// the program's own, never typed.
QString familyCondition(const Family &f)
{
    QStringList terms;
    for (const QString &prefix : QString::fromLatin1(f.prefixes).split(u','))
        terms << QStringLiteral("Referencia like '%1%'").arg(prefix);
    return terms.join(QStringLiteral(" or "));
}

// ":c0, :c1, ..." for a slice of `count` products.
QString slicePlaceholders(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":c%1").arg(i);
    return names.join(QStringLiteral(", "));
}

struct Product
{
    int code = 0;
    QString description;
};

QList<Product> products(platform::Connection &connection, Choice choice)
{
    platform::Query q(nullptr, &connection);
    q.setSql(QString::fromLatin1(kKeys).arg(familyCondition(familyOf(choice))));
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
    platform::Query price(nullptr, &connection);
    // The statements for a slice of `count` products, with the values every
    // slice shares.
    const auto prepare = [&](int count) {
        const QString codes = slicePlaceholders(count);
        history.setSql(QString::fromLatin1(kHistory).arg(codes, QString::fromLatin1(f.historyPurchase),
                                                         QString::fromLatin1(f.historyPrice),
                                                         QString::fromLatin1(f.price)));
        history.bind(QStringLiteral("codusur"), change.userCode);
        history.bind(QStringLiteral("usuario"), change.login);
        price.setSql(QString::fromLatin1(kPrice).arg(codes, QString::fromLatin1(f.price),
                                                     QString::fromLatin1(f.margin), QString::fromLatin1(f.cost)));
        // The rate as typed, with two decimals: not a money figure.
        price.bind(QStringLiteral("percentual"), std::round(change.percent * 100) / 100);
    };

    // A conflict the server reports, at any statement or at the commit, runs
    // the whole change again from a fresh read of the family: the prices are
    // raised once, never twice and never for half the family.
    return platform::retryOnConflict(&connection, [&] {
        platform::Transaction transaction(&connection);
        // Every history row of the change carries one moment of the server's clock.
        const QDateTime when = platform::ServerClock::now(&connection);
        const QList<Product> family = products(connection, change.choice);
        const int total = int(family.size());
        for (int first = 0; first < total; first += kProductsPerStep) {
            const int count = std::min(total - first, kProductsPerStep);
            if (progress)
                progress({first, total, family[first].description});
            prepare(count);
            history.bind(QStringLiteral("dia"), when.date());
            history.bind(QStringLiteral("hora"), when.time());
            for (platform::Query *q : {&history, &price}) {
                for (int i = 0; i < count; ++i)
                    q->bind(QStringLiteral("c%1").arg(i), family[first + i].code);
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
