// A random walk over every document that moves the stock, under both values
// of the stock option: receipts updated at their Save or later and
// cancelled; invoices typed, "notas a negociar" edited, returned in part and
// cancelled; series D notes, some rebuilt while typed; returns to the supplier; counts, production
// orders, production sheets, withdrawals; sales to employees; sales orders
// saved (or kept open, no Save run), changed and saved again, billed (a
// billed order holding its lines), reversed (and billed again),
// cancelled, invoiced and withdrawn, exchanged (some exchanges left being
// typed), returned under warranty, with
// lines put in and taken out by the order edit window, left by "Sair" (a
// billed order still holds exactly its lines after it); earrings and repairs
// turned out of resale and into it between them. After every step each
// product's physical stock is what its documents account for, no order has
// taken a quantity more than once nor given back what it never took, a
// product not for resale has moved only by its counts, both rebuilds
// (physical and fiscal) find every figure as it stands, and an order saved
// again with nothing changed moves nothing.
//
// The walk is the same on every run: its seed is fixed. Another seed runs
// with TARVELO_PASSEIO_SEMENTE=<number>, another length with
// TARVELO_PASSEIO_PASSOS=<steps>; a failure names the seed and the steps.
#include "tests/stock/stocksequence.h"

#include "fiscal/invoices/seried.h"
#include "fiscal/invoices/supplierreturn.h"
#include "sales/entry/employeesale.h"
#include "sales/entry/productsaleorder.h"
#include "sales/entry/productsalerules.h"
#include "sales/entry/tfrmedicaopedidovenda.h"
#include "stock/production/productionrules.h"
#include "stock/withdrawals/withdrawal.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

using namespace stocksequence;
using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kSeed = 20260316;
constexpr int kSteps = 300;

// The customer of the walk's sales orders: the typed documents' own orders
// are the company's (10).
constexpr qint64 kCustomer = 11;

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Every row the statement reads, with all its columns.
QList<QVariantList> rowsOf(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(tests::TestDatabase::connection().database_());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<QVariantList> rows;
    if (!query.exec()) {
        QTest::qFail(qPrintable(sql + u": "_s + query.lastError().text()), __FILE__, __LINE__);
        return rows;
    }
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.record().count(); ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}

// The keys a statement reads as its column k, in order.
QList<qint64> keys(const QString &sql, const QVariantList &values = {})
{
    QList<qint64> found;
    for (const QVariantList &row : rowsOf(sql + u" order by k"_s, values))
        found << row.first().toLongLong();
    return found;
}

QString text(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

bool stockAtSave()
{
    return text(u"select VerEstoque from cadparametos"_s) == u"S"_s;
}

// What every figure and every movement row stand at.
QString snapshot()
{
    return figures() + u" | "_s
        + text(u"select concat(count(*), ':', ifnull(sum(qt), 0)) from extratoitens"_s);
}

// QCOMPARE and QVERIFY2 for the steps, which give what they did: a failure
// is recorded and the step gives nothing.
#define WALK_COMPARE(actual, expected)                                                             \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                \
    return QString()
#define WALK_VERIFY(condition, message)                                                            \
    if (!QTest::qVerify(static_cast<bool>(condition), #condition, message, __FILE__, __LINE__))     \
    return QString()

class Walk
{
public:
    explicit Walk(quint32 seed) : m_random(seed) {}

    // One step chosen at random among those the shop's state allows; gives
    // what it did.
    QString step()
    {
        for (;;) {
            const QString done = attempt(int(m_random.bounded(kKinds)));
            if (QTest::currentTestFailed() || !done.isEmpty())
                return done;
        }
    }

private:
    static constexpr int kKinds = 31;

    int pick(int n) { return int(m_random.bounded(n)); }
    template<typename T>
    T pickFrom(const QList<T> &list)
    {
        return list.at(pick(int(list.size())));
    }
    bool chance(int percent) { return pick(100) < percent; }

    static QString kindOf(qint64 numped) { return text(u"select tipopedido from pedido where numped = ?"_s, {numped}); }

    // The Save's stock step as the order screens run it: the product sales
    // form lowers an external order's stock at its Save whatever the option.
    static void save(qint64 numped)
    {
        platform::Transaction transaction;
        if (productsale::lockOrder(numped).closed())
            return;
        ordersave::settleStock(numped, kCustomer, productsale::saveLowersStock(kindOf(numped), stockAtSave() ? u"S"_s : u"N"_s,
                                                                        u"S"_s));
        transaction.commit();
    }

    // Orders of the walk that a Save or the edit window may still change.
    QList<qint64> openOrders()
    {
        QList<qint64> open;
        for (const qint64 numped : keys(u"select numped k from pedido where codcli = ?"_s, {kCustomer})) {
            platform::Transaction transaction;
            if (!productsale::lockOrder(numped).closed())
                open << numped;
        }
        return open;
    }

    QList<qint64> billedOrders()
    {
        return keys(u"select numped k from pedido where codcli = ? and dtfatura is not null and Estatistica = 'S'"_s,
                    {kCustomer});
    }

    void addLine(qint64 numped)
    {
        const int codprod = pickFrom(QList<int>{1, 1, 2, 2, 40, 50});
        const double qt = codprod == 2 && chance(30) ? 0.5 : 1 + pick(3);
        tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) values (?, ?, ?, ?, 10, ?)"_s,
                    {numped, kCustomer, codprod, qt, qt * 10});
    }

    static void writeNet(qint64 numped)
    {
        tests::exec(u"update pedido set vlliquido = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = ?) "
                    u"where numped = ?"_s,
                    {numped, numped});
    }

    // Orders of the product sales form: most closed by their Save, some kept
    // open (their closing question answered No, or their window gone
    // mid-entry), their lines stored and no Save run, to be billed, changed,
    // saved or cancelled later like any other.
    QString newOrder()
    {
        const QString kind = chance(25) ? u"E"_s : u"I"_s;
        const bool keptOpen = chance(25);
        tests::exec(u"insert into pedido (codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                    u"values (?, '2026-03-16', 0, 'S', 'V', ?)"_s,
                    {kCustomer, kind});
        const qint64 numped = tests::scalar(u"select max(numped) from pedido where codcli = ?"_s, {kCustomer}).toLongLong();
        const int lines = 1 + pick(3);
        for (int i = 0; i < lines; ++i)
            addLine(numped);
        writeNet(numped);
        if (keptOpen)
            return u"pedido %1 %2 em aberto: %3"_s.arg(numped).arg(kind, linesOf(numped));
        save(numped);
        // An external sale is billed at its Save, its title left to split.
        if (kind == u"E") {
            tests::exec(u"update pedido set dtfatura = '2026-03-16' where numped = ?"_s, {numped});
            tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, dtvencimento, "
                        u"acertado) select numped, codcli, '0', vlliquido, dtfatura, dtfatura, 'N' from pedido "
                        u"where numped = ?"_s,
                        {numped});
        }
        return u"pedido %1 %2: %3"_s.arg(numped).arg(kind, linesOf(numped));
    }

    static QString linesOf(qint64 numped)
    {
        return text(u"select group_concat(concat(codprod, 'x', qt + 0) order by coditem) from pedidoitens "
                    u"where numped = ?"_s,
                    {numped});
    }

    // Saved as it stands, and saved again: the second Save, with nothing
    // changed since the first, moves nothing. (The first may: the stock
    // option may have changed since the order's last Save, or the order been
    // billed or edited.)
    QString saveUnchanged()
    {
        const QList<qint64> open = openOrders();
        if (open.isEmpty())
            return {};
        const qint64 numped = pickFrom(open);
        save(numped);
        const QString before = snapshot();
        save(numped);
        WALK_COMPARE(snapshot(), before);
        return u"pedido %1 salvo duas vezes"_s.arg(numped);
    }

    // What a step that gives goods back from an order does to a Save after
    // it: the order saved as it stands before, then the step, then a Save
    // with nothing else changed, which moves nothing.
    template<typename Step>
    QString savedAround(qint64 numped, Step returnGoods)
    {
        save(numped);
        const QString done = returnGoods();
        if (done.isEmpty())
            return {};
        const QString before = snapshot();
        save(numped);
        WALK_COMPARE(snapshot(), before);
        return done + u", salvo de novo"_s;
    }

    QString changeOrder()
    {
        const QList<qint64> open = openOrders();
        if (open.isEmpty())
            return {};
        const qint64 numped = pickFrom(open);
        const QList<qint64> lines = keys(u"select coditem k from pedidoitens where numped = ?"_s, {numped});
        const int how = lines.isEmpty() ? 0 : pick(3);
        if (how == 0)
            addLine(numped);
        else if (how == 1)
            tests::exec(u"update pedidoitens set qt = ?, vlliq = 10 * ? where coditem = ?"_s,
                        {1 + pick(3), 1 + pick(3), pickFrom(lines)});
        else
            tests::exec(u"delete from pedidoitens where coditem = ?"_s, {pickFrom(lines)});
        writeNet(numped);
        save(numped);
        return u"pedido %1 alterado e salvo: %2"_s.arg(numped).arg(linesOf(numped));
    }

    QString bill()
    {
        const QList<qint64> unbilled =
            keys(u"select numped k from pedido where codcli = ? and dtfatura is null and Estatistica = 'S'"_s,
                 {kCustomer});
        if (unbilled.isEmpty())
            return {};
        const qint64 numped = pickFrom(unbilled);
        const auto outcome = finance::cashdesk::billOrder(numped);
        // Whatever took its goods before, and whatever the option, a billed
        // order holds its lines, and a Save right after moves nothing.
        if (outcome == finance::cashdesk::BillingOutcome::Billed) {
            WALK_COMPARE(linesNotHeld(numped), QString());
            const QString before = snapshot();
            save(numped);
            WALK_COMPARE(snapshot(), before);
        }
        return u"pedido %1 (%2) faturado (%3)"_s.arg(numped).arg(kindOf(numped)).arg(int(outcome));
    }

    QString reverse()
    {
        const QList<qint64> billed = billedOrders();
        if (billed.isEmpty())
            return {};
        const qint64 numped = pickFrom(billed);
        const auto outcome = finance::cashdesk::reverseBilling(numped);
        return u"faturamento do pedido %1 estornado (%2)"_s.arg(numped).arg(int(outcome));
    }

    // A billing reversed and made again at once, as a cashier mends a
    // billing: an order its Save took (an external sale, a Save while the
    // Save lowered the stock) is taken no second time.
    QString rebill()
    {
        const QList<qint64> billed = billedOrders();
        if (billed.isEmpty())
            return {};
        const qint64 numped = pickFrom(billed);
        const auto reversed = finance::cashdesk::reverseBilling(numped);
        const auto outcome = finance::cashdesk::billOrder(numped);
        return u"pedido %1 (%2) estornado (%3) e faturado de novo (%4)"_s.arg(numped)
            .arg(kindOf(numped))
            .arg(int(reversed))
            .arg(int(outcome));
    }

    QString cancel()
    {
        const QList<qint64> orders =
            keys(u"select numped k from pedido where codcli = ? and Estatistica = 'S'"_s, {kCustomer});
        if (orders.isEmpty())
            return {};
        const qint64 numped = pickFrom(orders);
        const bool invoiced = !tests::scalar(u"select emissaonf from pedido where numped = ?"_s, {numped}).isNull();
        const auto outcome = ordercancellation::cancelOrder(numped, invoiced);
        return u"pedido %1 cancelado (%2)"_s.arg(numped).arg(int(outcome));
    }

    QString invoice()
    {
        const QList<qint64> orders =
            keys(u"select numped k from pedido where codcli = ? and dtfatura is not null and Estatistica = 'S' "
                 u"and emissaonf is null and exists (select 1 from pedidoitens i where i.numped = pedido.numped "
                 u"and i.qt > 0)"_s,
                 {kCustomer});
        if (orders.isEmpty())
            return {};
        const qint64 numped = pickFrom(orders);
        m_desk.invoice = invoicing::fromorder::generate(numped, true).numtranssaida;
        return u"nota do pedido %1"_s.arg(numped);
    }

    // A line of a billed order, with what is left of it after returns.
    QString exchange()
    {
        const QList<qint64> lines = keys(
            u"select i.coditem k from pedidoitens i join pedido p on p.numped = i.numped "
            u"where p.codcli = ? and p.dtfatura is not null and p.Estatistica = 'S' and i.qt > 0 "
            u"and not exists (select 1 from trocaitens t where t.CodItem = i.coditem)"_s,
            {kCustomer});
        if (lines.isEmpty())
            return {};
        const qint64 coditem = pickFrom(lines);
        const qint64 numped = tests::scalar(u"select numped from pedidoitens where coditem = ?"_s, {coditem}).toLongLong();
        const double sold = tests::scalar(u"select qt from pedidoitens where coditem = ?"_s, {coditem}).toDouble();
        const double qt = chance(50) ? sold : qMin(sold, 1.0);
        // Some exchanges are left being typed, their header on order 0: they
        // have given nothing back, to this Save or to any later step.
        const bool saved = chance(70);
        return savedAround(numped, [&]() -> QString {
            const qint64 codtroca = goodsreturn::open();
            WALK_COMPARE(goodsreturn::exchangeLine({codtroca, coditem, qt}), goodsreturn::Refusal::None);
            if (!saved)
                return u"troca de %1 da linha %2 do pedido %3 em digitação"_s.arg(qt).arg(coditem).arg(numped);
            WALK_COMPARE(goodsreturn::saveExchange(codtroca, {platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, numped), {}}), goodsreturn::SaveResult::Saved);
            return u"troca de %1 da linha %2 do pedido %3"_s.arg(qt).arg(coditem).arg(numped);
        });
    }

    QString warranty()
    {
        const QList<qint64> lines = keys(
            u"select i.coditem k from pedidoitens i where i.codcli = ? and i.qt >= 1 "
            u"and i.qt >= 1 + (select ifnull(sum(t.Qtde), 0) from trocaitens t where t.CodItem = i.coditem)"_s,
            {kCustomer});
        if (lines.isEmpty())
            return {};
        const qint64 coditem = pickFrom(lines);
        const qint64 numped = tests::scalar(u"select numped from pedidoitens where coditem = ?"_s, {coditem}).toLongLong();
        return savedAround(numped, [&]() -> QString {
            const qint64 codtroca = goodsreturn::open();
            WALK_COMPARE(goodsreturn::warrantyLine({codtroca, coditem, 1}), goodsreturn::Refusal::None);
            return u"garantia de 1 da linha %1 do pedido %2"_s.arg(coditem).arg(numped);
        });
    }

    // The orders the edit window works on: a billed one half the time
    // there is one.
    QList<qint64> ordersToEdit()
    {
        const QList<qint64> open = openOrders();
        QList<qint64> billed;
        for (const qint64 numped : billedOrders()) {
            if (open.contains(numped))
                billed << numped;
        }
        return !billed.isEmpty() && chance(50) ? billed : open;
    }

    // A billed order whose goods were taken and whose rows stand at its
    // lines: the edit window, left by "Sair" without a Save, leaves it
    // standing at its lines, whatever the stock option.
    static bool holdsItsLines(qint64 numped)
    {
        return !tests::scalar(u"select dtfatura from pedido where numped = ?"_s, {numped}).isNull()
            && tests::scalar(u"select count(*) from extratoitens where numped = ? and tipo in ('PN', 'SP')"_s, {numped})
                       .toInt()
                   > 0
            && linesNotHeld(numped).isEmpty();
    }

    QString editInsert()
    {
        const QList<qint64> open = ordersToEdit();
        if (open.isEmpty())
            return {};
        const qint64 numped = pickFrom(open);
        const int codprod = pickFrom(QList<int>{1, 2, 40, 50});
        const int qt = 1 + pick(2);
        const bool held = holdsItsLines(numped);
        Desk::editInsert(numped, kCustomer, codprod, qt);
        if (held)
            WALK_COMPARE(linesNotHeld(numped), QString());
        return u"edição do pedido %1 (%2%3): insere %4x%5 e sai"_s.arg(numped)
            .arg(kindOf(numped), held ? u", faturado"_s : QString())
            .arg(codprod)
            .arg(qt);
    }

    QString editDelete()
    {
        QList<qint64> lines;
        for (const qint64 numped : ordersToEdit())
            lines += keys(u"select coditem k from pedidoitens where numped = ?"_s, {numped});
        if (lines.isEmpty())
            return {};
        const qint64 coditem = pickFrom(lines);
        const qint64 numped = tests::scalar(u"select numped from pedidoitens where coditem = ?"_s, {coditem}).toLongLong();
        const bool held = holdsItsLines(numped);
        Desk::editDelete(numped, kCustomer, coditem);
        if (held)
            WALK_COMPARE(linesNotHeld(numped), QString());
        return u"edição do pedido %1 (%2%3): exclui a linha %4 e sai"_s.arg(numped)
            .arg(kindOf(numped), held ? u", faturado"_s : QString())
            .arg(coditem);
    }

    QString switchOption()
    {
        tests::exec(u"update cadparametos set VerEstoque = if(VerEstoque = 'S', 'N', 'S')"_s);
        return u"VerEstoque "_s + text(u"select VerEstoque from cadparametos"_s);
    }

    // The product register turns the earrings out of resale or back, and
    // the repair into resale or back: what every document moved stays as it
    // moved.
    QString switchResale()
    {
        const int codprod = pickFrom(QList<int>{2, 40});
        tests::exec(u"update cadprod set revenda = if(revenda = 'S', 'N', 'S') where codprod = ?"_s, {codprod});
        return u"produto %1 com revenda %2"_s.arg(codprod).arg(
            text(u"select revenda from cadprod where codprod = ?"_s, {codprod}));
    }

    QString usedGoods()
    {
        tests::exec(u"insert into pedidotroca (codcli, NumPedUsado, valor) values (?, ?, 5)"_s,
                    {kCustomer, m_nextUsed});
        tests::exec(u"insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values (?, ?, 1)"_s,
                    {m_nextUsed, pickFrom(QList<int>{1, 2, 40})});
        return u"pedido usado %1 do cliente"_s.arg(m_nextUsed++);
    }

    // ---- Documents of the stock and the fiscal side.

    // What the receipt window takes (for resale, or a fixed asset) of the
    // rings, earrings and counters.
    static QList<int> received()
    {
        QList<int> products;
        for (const QVariantList &row :
             rowsOf(u"select codprod from cadprod where codprod in (1, 2, 50) and revenda in ('S', 'I') order by codprod"_s))
            products << row.first().toInt();
        return products;
    }

    QString receipt()
    {
        // 'A', 'B' or 'AB'.
        const int tipo = pick(3);
        m_desk.openEntry(QString::number(m_nextNote++), tipo);
        const int lines = 1 + pick(2);
        QStringList typed;
        for (int i = 0; i < lines; ++i) {
            const int codprod = pickFrom(received());
            const int qt = 1 + pick(5);
            m_desk.typeLine(QString::number(codprod), QString::number(qt), QString::number(5 + pick(5)));
            typed << u"%1x%2"_s.arg(codprod).arg(qt);
        }
        const bool update = chance(60);
        m_desk.saveEntry(update);
        tests::dialogs().take();
        m_desk.typing.reset();
        return u"entrada tipo %1 %2 %3"_s.arg(tipo).arg(typed.join(u' '), update ? u"atualizada"_s : u"sem atualizar"_s);
    }

    QString laterUpdate()
    {
        const QList<qint64> entries = keys(u"select numtransent k from nfentradas where dtatualizacao is null "
                                           u"and QtItens > 0"_s);
        if (entries.isEmpty())
            return {};
        m_desk.entry = pickFrom(entries);
        m_desk.step(u"atualiza_outra_estacao"_s);
        return u"entrada %1 atualizada depois"_s.arg(m_desk.entry);
    }

    QString cancelReceipt()
    {
        const QList<qint64> entries = keys(u"select numtransent k from nfentradas where QtItens > 0"_s);
        if (entries.isEmpty())
            return {};
        const qint64 entry = pickFrom(entries);
        const auto outcome = receipt::cancel(entry);
        return u"entrada %1 cancelada (%2)"_s.arg(entry).arg(int(outcome));
    }

    QString typedInvoice()
    {
        const int codprod = pickFrom(QList<int>{1, 2});
        const double qt = 1 + pick(3);
        const QString cfop = chance(50) ? u"5000"_s : u"1102"_s;
        m_desk.invoice = invoicing::typed::build(m_desk.typedOrder(codprod, qt), 10, invoicing::typed::Kind::Outras,
                                                 cfop)
                             .numtranssaida;
        return u"nota digitada %1 de %2x%3"_s.arg(cfop).arg(codprod).arg(qt);
    }

    QString cancelInvoice()
    {
        const QList<qint64> invoices = keys(u"select numtranssaida k from nfsaidas where dtcancel is null"_s);
        if (invoices.isEmpty())
            return {};
        const qint64 invoice = pickFrom(invoices);
        const auto outcome = invoicing::cancellation::cancel(invoice);
        return u"nota %1 cancelada (%2)"_s.arg(invoice).arg(int(outcome));
    }

    // Only what the fiscal stock holds above the physical one goes out on a
    // "nota a negociar".
    QString negotiated()
    {
        const int codprod = pickFrom(QList<int>{1, 2});
        const double room = number(u"select quota - qtestoque from cadprod where codprod = ?"_s, {codprod});
        if (room < 1)
            return {};
        const double qt = 1 + pick(int(qMin(room, 3.0)));
        m_desk.invoice = invoicing::negotiated::build({m_desk.typedOrder(codprod, qt), 10, true, false}).numtranssaida;
        return u"nota a negociar %1 de %2x%3"_s.arg(m_desk.invoice).arg(codprod).arg(qt);
    }

    QList<qint64> negotiatedNotReturned()
    {
        return keys(u"select n.numtranssaida k from nfsaidas n where n.EstoqueFisico = 'S' and n.dtcancel is null "
                    u"and not exists (select 1 from nfentradas e where e.NumTransSaidaNfNegociar = n.numtranssaida)"_s);
    }

    QString editNegotiated()
    {
        const QList<qint64> notes = negotiatedNotReturned();
        if (notes.isEmpty())
            return {};
        m_desk.invoice = pickFrom(notes);
        // Another quantity than the first line's: typing the same one is no change.
        const double current = number(u"select qtsaida from nfsaidasitens where numtranssaida = ? "
                                      u"order by numsaidas limit 1"_s,
                                      {m_desk.invoice});
        QList<int> others{1, 2, 3};
        others.removeAll(int(current));
        const QString qt = QString::number(pickFrom(others));
        m_desk.editNote({{u"qtsaida"_s, qt}});
        return u"nota a negociar %1 editada para %2"_s.arg(m_desk.invoice).arg(qt);
    }

    // Some of the first line's goods come back, the stock updated at the
    // Save or left for the later update.
    QString returnNegotiated()
    {
        const QList<qint64> notes = negotiatedNotReturned();
        if (notes.isEmpty())
            return {};
        m_desk.invoice = pickFrom(notes);
        const auto lines = rowsOf(
            u"select codprod, qtsaida from nfsaidasitens where numtranssaida = ? order by numsaidas limit 1"_s,
            {m_desk.invoice});
        if (lines.isEmpty() || lines.first().value(1).toDouble() < 1)
            return {};
        const QVariantList &line = lines.first();
        // The receipt window takes only what it may receive.
        if (!received().contains(line.value(0).toInt()))
            return {};
        const QString codprod = line.value(0).toString();
        const int qt = 1 + pick(int(line.value(1).toDouble()));
        const bool update = chance(50);
        m_desk.returnNegotiated(codprod, QString::number(qt), update);
        tests::dialogs().take();
        m_desk.typing.reset();
        return u"retorno da nota a negociar %1: %2x%3 %4"_s.arg(m_desk.invoice)
            .arg(codprod)
            .arg(qt)
            .arg(update ? u"atualizado"_s : u"sem atualizar"_s);
    }

    QString supplierReturn()
    {
        const int codprod = pickFrom(QList<int>{1, 2, 50});
        const double qt = 1 + pick(2);
        const bool total = chance(50);
        const qint64 numped = invoicing::supplierreturn::create();
        invoicing::typedorder::addLine(numped, 20, {codprod, qt, platform::Money(10), platform::Money(10) * qt});
        m_desk.invoice = invoicing::supplierreturn::save({numped, 20, 4321, total}).numtranssaida;
        return u"devolução %1 ao fornecedor de %2x%3"_s.arg(total ? u"total"_s : u"parcial"_s).arg(codprod).arg(qt);
    }

    // The header of a series D note as its window's Save writes it (the
    // window's dataset, over the row as read: here nobody else changes it),
    // unless it was cancelled.
    static bool saveSeriesDHeader(qint64 note, qint64 numnota, double value)
    {
        const auto written = platform::Connection::defaultConnection()->execute(
            u"update nfsaidas set codcli = 10, dtemissao = '2026-03-16', numnota = ?, cfop = '5102', "
            u"vlprod = ?, vlnota = ? where numtranssaida = ? and dtcancel is null"_s,
            {numnota, value, value, note});
        return written.numRowsAffected() == 1;
    }

    // A series D note typed from its block: each line takes the fiscal stock
    // as it is typed, the header, with the customer and the number, is
    // written at the Save. Some notes wait for their Save over later steps,
    // and some are saved with another number than their lines were typed
    // with.
    QString seriesD()
    {
        if (m_openNote != 0 && chance(50)) {
            const qint64 note = std::exchange(m_openNote, 0);
            const qint64 numnota = chance(50) ? m_nextNote++ : m_openNumber;
            // Cancelled meanwhile as an outgoing invoice, it no longer changes.
            const bool saved = saveSeriesDHeader(note, numnota, 0);
            return u"nota série D %1 salva com o número %2 (%3)"_s.arg(note).arg(numnota).arg(saved);
        }
        const qint64 note = invoicing::seried::create(invoicing::seried::kSerieCupom);
        const int codprod = pickFrom(QList<int>{1, 2});
        const double qt = 1 + pick(2);
        const qint64 numnota = m_nextNote++;
        WALK_COMPARE(invoicing::seried::addLine(note, {codprod, qt, platform::Money(10), 0, 0, 0, qt * 10,
                                                       QDate(2026, 3, 16), numnota, u"D"_s, u"5102"_s, 10}),
                     invoicing::seried::Outcome::Done);
        m_desk.invoice = note;
        if (m_openNote == 0 && chance(40)) {
            m_openNote = note;
            m_openNumber = numnota;
            return u"nota série D %1 em digitação: %2x%3"_s.arg(numnota).arg(codprod).arg(qt);
        }
        WALK_COMPARE(saveSeriesDHeader(note, numnota, qt * 10), true);
        return u"nota série D %1 de %2x%3"_s.arg(numnota).arg(codprod).arg(qt);
    }

    // A sale to an employee, closed with its voucher: its lines taken as a
    // sales order's Save takes them.
    QString employeeSale()
    {
        const qint64 numped = employeesale::openOrder();
        const int codprod = pickFrom(QList<int>{1, 2, 40});
        const int qt = 1 + pick(2);
        employeesale::insertLine({numped, 7, codprod, platform::Money(10), platform::Money(qt), platform::Money()});
        WALK_COMPARE(employeesale::closeOrder(numped, 7, u"MARIA CONTADORA"_s), employeesale::Outcome::Done);
        return u"venda ao funcionário %1: %2x%3"_s.arg(numped).arg(codprod).arg(qt);
    }

    QString count()
    {
        const int codprod = pickFrom(QList<int>{1, 2, 20, 30, 40, 50});
        const double qt = pick(12);
        const auto &family = inventory::physicalCounts();
        const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
        WALK_COMPARE(inventory::addLine(family, count, codprod, qt, 7), inventory::Line::Inserted);
        WALK_COMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
        return u"contagem de %1: %2"_s.arg(codprod).arg(qt);
    }

    // The lots' production orders, each generated, started and finished in
    // turn, the two lots interleaved.
    QString production()
    {
        QStringList possible;
        for (const int lot : {1, 2}) {
            const int stage = m_lotStage.value(lot);
            if (stage < 3)
                possible << (stage == 0 ? u"lote_%1"_s : stage == 1 ? u"inicia_%1"_s : u"finaliza_%1"_s).arg(lot);
        }
        if (possible.isEmpty())
            return {};
        const QString name = pickFrom(possible);
        m_desk.step(name);
        ++m_lotStage[name.section(u'_', 1).toInt()];
        return name;
    }

    QString sheet()
    {
        const qint64 sheet = production::openSheet();
        production::addSheetLine(sheet, 10, 1);
        const bool physical = chance(50);
        WALK_COMPARE(production::saveSheet(sheet, production::Model::New, physical, {}).outcome,
                 production::SaveOutcome::Saved);
        return u"ficha de produção de uma mesa %1"_s.arg(physical ? u"com estoque físico"_s : u"só fiscal"_s);
    }

    QString withdrawal()
    {
        const int qt = 1 + pick(3);
        const bool damaged = chance(30);
        WALK_COMPARE(withdrawals::withdraw({.codprod = 30,
                                        .qt = platform::Money(qt),
                                        .qtTyped = QString::number(qt),
                                        .damaged = damaged},
                                       {.codcliEmpresa = 10, .moedaDinheiro = 1, .contaAvaria = 50, .contaVendas = 50}),
                 withdrawals::Outcome::Done);
        return u"retirada de %1 de madeira%2"_s.arg(qt).arg(damaged ? u" avariada"_s : QString());
    }

    QString attempt(int kind)
    {
        switch (kind) {
        case 0:
        case 1:
        case 2:
            return newOrder();
        case 3:
        case 4:
            return saveUnchanged();
        case 5:
            return changeOrder();
        case 6:
        case 7:
            return bill();
        case 8:
            return chance(50) ? reverse() : rebill();
        case 9:
            return cancel();
        case 10:
        case 11:
            return exchange();
        case 12:
            return warranty();
        case 13:
        case 27:
            return editInsert();
        case 14:
        case 28:
            return editDelete();
        case 29:
            return chance(50) ? switchResale() : QString();
        case 15:
            return switchOption();
        case 16:
            return chance(20) ? usedGoods() : QString();
        case 17:
            return receipt();
        case 18:
            return laterUpdate();
        case 19:
            return chance(40) ? cancelReceipt() : QString();
        case 20:
            return chance(50) ? typedInvoice() : invoice();
        case 21:
            return chance(40) ? cancelInvoice() : QString();
        case 22:
            return chance(50) ? negotiated() : editNegotiated();
        case 23:
            return returnNegotiated();
        case 24:
            return chance(50) ? supplierReturn() : count();
        case 25:
            return chance(50) ? production() : sheet();
        case 26:
            return withdrawal();
        default:
            return chance(50) ? seriesD() : employeeSale();
        }
    }

    QRandomGenerator m_random;
    Desk m_desk;
    qint64 m_nextUsed = 900;
    int m_nextNote = 1000;
    qint64 m_openNote = 0;   // a series D note still being typed
    qint64 m_openNumber = 0; // the number its lines were typed with
    QHash<int, int> m_lotStage;
};

} // namespace

class TestPasseioEstoque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        CurrentLogin.clear();
        CurrentUserCode.clear();
        tests::TestCase::cleanup();
    }
    void passeio();
};

void TestPasseioEstoque::passeio()
{
    const quint32 seed = quint32(fromEnvironment("TARVELO_PASSEIO_SEMENTE", int(kSeed)));
    const int steps = fromEnvironment("TARVELO_PASSEIO_PASSOS", kSteps);
    stocksequence::seed();
    // A supplier the returns go to, the returns' CFOPs, the damages' account.
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cpf, fornecedor, PercICMS) values "
                u"(11, 'ANA COMPRADORA', 'SP', '111.222.333-44', 'N', 0), (20, 'DISTRIBUIDORA SUL', 'SP', null, 'S', 12)"_s);
    tests::exec(u"update cadparametos set CFOPDevInterno = 5202, CFOPDevExterno = 6202"_s);
    tests::exec(u"update cadprod set pcusto = 2 where codprod = 30"_s);
    if (QTest::currentTestFailed())
        return;
    Walk walk(seed);
    QStringList done;
    for (int i = 1; i <= steps; ++i) {
        const QString what = walk.step();
        done << u"%1: %2"_s.arg(i).arg(what);
        const auto where = [&] {
            return u"semente %1, passo %2\n%3"_s.arg(seed).arg(i).arg(done.join(u'\n'));
        };
        if (QTest::currentTestFailed()) {
            qWarning("%s", qPrintable(where()));
            return;
        }
        for (const int p : kProducts) {
            const double stock = number(u"select qtestoque from cadprod where codprod = ?"_s, {p});
            if (!qFuzzyCompare(1 + stock, 1 + accounted(p)))
                QFAIL(qPrintable(u"produto %1: estoque %2, documentos %3; "_s.arg(p).arg(stock).arg(accounted(p))
                                 + where()));
        }
        if (const QString outside = ordersOutOfBounds(); !outside.isEmpty())
            QFAIL(qPrintable(u"pedido fora do que suas linhas tomam: %1; "_s.arg(outside) + where()));
        const QString before = figures();
        if (recalculation::rebuildPhysical() != 0 || recalculation::rebuildFiscal() != 0)
            QFAIL(qPrintable(u"recálculo: %1 -> %2; "_s.arg(before, figures()) + where()));
    }
}

TARVELO_TEST_MAIN(TestPasseioEstoque)
#include "tst_passeioestoque.moc"
