/*
 * Builds the rows and the login that commission tests start from. Clearing comes first, since it
 * empties the tables and points the parameters at account 44. Salespeople and customers then go in
 * before the orders and lines that name them, unless a test wants one that no longer exists. Only
 * the shared numped ties a line to its order.
 */
#pragma once

#include "tests/support/widgets.h"

#include "app/logincontext.h"

#include <QDate>

using namespace Qt::StringLiterals;

// Salespeople, customers and orders with their commission, for the commission
// windows. The test's day is 16/03/2026.
namespace commissionfixture {

inline void clear()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"contaspagar"_s, u"cadfunc"_s,
                     u"cadcliente"_s, u"cadprod"_s, u"cadempresa"_s});
    // Deleted before it is inserted because this table is not truncated above: a repeated call
    // still leaves one account 44, and other accounts stay.
    tests::exec(u"delete from cadcontagerencial where codconta = 44"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (44, 'COMISSOES')"_s);
    tests::exec(u"update cadparametos set contacomissao = 44"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

inline void salesperson(int codfunc, const QVariant &apelido, const QString &nome,
                        const QString &cpf = {})
{
    // A default QVariant as apelido is written as null, and the settlement list then shows nome,
    // as it does for BRUNO COSTA.
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, cpf, recebecomissao) "
                u"values (?, ?, ?, ?, 'S')"_s,
                {codfunc, nome, apelido, cpf});
}

// Tests fill this by position, so the field order matters: {104, 6, u"C"_s, 80, 3.25} is a
// confirmed order of salesperson 6 with 80,00 net and 3,25 commission.
struct Order
{
    qint64 numped;
    int codfunc;
    QString situacao = u"C"_s; // 'P' pending, 'C' confirmed
    double vlliquido = 0;
    double vlcomissao = 0;
    QDate dtfatura = {};
    // The default, an invalid date, is stored as null: the order is not settled yet.
    QDate settled = {}; // DtPagComissInicialVendedor
    QDate dtpedido = QDate(2026, 3, 10);
    int codcli = 10;
    QString estatistica = u"S"_s;
};

// A salesperson or customer not registered when the order is written
// stands for one deleted since.
inline void order(const Order &o)
{
    tests::writtenBeforeGone({{tests::Register::Employee, o.codfunc}, {tests::Register::Customer, o.codcli}}, [&] {
        // PercComiss is derived from the two amounts: 5.5 on 200 stores 2.75. A net value of zero
        // stores 0 instead of dividing by it.
        tests::exec(u"insert into pedido (numped, codfunc, situacao, vlliquido, vlcomissao, "
                    u"PercComiss, dtfatura, DtPagComissInicialVendedor, dtpedido, codcli, "
                    u"Estatistica, tipopedido, status) "
                    u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'V', 'V')"_s,
                    {o.numped, o.codfunc, o.situacao, o.vlliquido, o.vlcomissao,
                     o.vlliquido ? o.vlcomissao * 100 / o.vlliquido : 0.0, o.dtfatura, o.settled,
                     o.dtpedido, o.codcli, o.estatistica});
    });
}

struct Line
{
    qint64 numped;
    // May differ from the order's salesperson: seedSettlement() puts a line of salesperson 5 on
    // order 104, which belongs to 6.
    int codfunc;
    double vlcomissao;
    QDate paid = {}; // dtpagcomissao
    double vlliq = 100;
    int codprod = 1;
    double qt = 1;
    double punit = 100;
    double ptabela = 100;
};

inline qint64 line(const Line &l)
{
    tests::writtenBeforeGone({{tests::Register::Employee, l.codfunc}, {tests::Register::Product, l.codprod}}, [&] {
        tests::exec(u"insert into pedidoitens (numped, codfunc, vlcomissao, dtpagcomissao, vlliq, "
                    u"codprod, qt, punit, ptabela) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {l.numped, l.codfunc, l.vlcomissao, l.paid, l.vlliq, l.codprod, l.qt, l.punit,
                     l.ptabela});
    });
    // Taking the highest coditem as the new row's relies on keys that grow with each insert and on
    // no other insert in between.
    return tests::scalar(u"select max(coditem) from pedidoitens"_s).toLongLong();
}

inline void customers()
{
    // Customer 10 is the default of Order::codcli; 11 has a null fantasia.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia) values "
                u"(10, 'JOSE DAS COUVES', 'ZE'), (11, 'MARIA PEREIRA', null)"_s);
}

} // namespace commissionfixture
