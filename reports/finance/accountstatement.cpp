/*
 * Builds the SQL for a statement of accounts and turns the figures it returns into totals.
 * linesSql() lists the movements of the period, while figuresSql() sums the same kinds of movement
 * before the period and in it, one row per two-letter part, which figuresOf() folds into a
 * Figures. Both statements take :d1 and :d2, the scopes of one account also :conta, and the scope
 * of one bank :banco. The rules for which movements count are written separately for lines and
 * figures, so a change to one needs the same change in the other.
 */
#include "reports/finance/accountstatement.h"

#include "platform/data/query.h"
#include "platform/print/printdata.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace accountstatement {

namespace {

// The party of a payable: its supplier, else its employee, else its customer.
constexpr auto kPayableParty = R"sql(
case when f.codfornec is not null then f.codfornec when fu.codfunc is not null then fu.codfunc
     else c.codcli end codigo,
case when f.codfornec is not null then f.fornecedor when fu.codfunc is not null then fu.nome
     else c.cliente end origem_destino)sql";
// Left joins, so that a payable survives whichever of the three parties it names; kPayableFound
// then drops one for which no registered party was found.
constexpr auto kPayableJoins = R"sql(
left join cadfornec f on f.codfornec = cp.codfornec
left join cadfunc fu on fu.codfunc = cp.codfunc
left join cadcliente c on c.codcli = cp.codcli)sql";
// Tests the joined tables, not the codes in the payable: a code that is filled in but no longer
// registered does not count as a party.
constexpr auto kPayableFound = "(f.codfornec is not null or fu.codfunc is not null or c.codcli is not null)";

// The party of a receivable: its employee, else its customer. The customer
// is looked up only for a title no registered employee names (most of a
// month's receipts are an employee's, or a few customers' again and again).
constexpr auto kReceivableParty = R"sql(
case when fu.codfunc is not null then fu.codfunc else cr.codcli end codigo,
case when fu.codfunc is not null then fu.nome
     else (select c.cliente from cadcliente c where c.codcli = cr.codcli) end origem_destino)sql";
// Joins only the employee; the customer is reached by the subqueries in the party and in
// kReceivableFound.
constexpr auto kReceivableJoins = R"sql(
left join cadfunc fu on fu.codfunc = cr.codfunc)sql";
// Without this test a title whose employee and customer are both unregistered would be listed with
// no name.
constexpr auto kReceivableFound =
    "(fu.codfunc is not null or exists (select 1 from cadcliente c where c.codcli = cr.codcli))";

// Deposits and own cheques, in the statement of every account only.
constexpr auto kDepositLines = R"sql(
union all
select d.CodDeposito lanc, d.DtReal data, d.NumBanco codigo, b.banco origem_destino,
       concat('Depósito feito em Cheque em: ', ifnull(b.banco, ''), ' - Agencia: ', ifnull(d.Agencia, ''),
              ' Conta: ', ifnull(d.ContaCorrente, '')) historico,
       0.00 entrada, ifnull(sum(i.Valor), 0) saida, 'Depósito em Cheque' conta, 3 ordem
from deposito d
join bancos b on b.codbanco = d.NumBanco
join depositoitens i on i.CodDeposito = d.CodDeposito
where d.DtReal between :d1 and :d2
group by d.CodDeposito
union all
select dd.CodDeposito, dd.DtReal, dd.NumBanco, b.banco,
       concat('Depósito feito em Dinheiro em: ', ifnull(b.banco, ''), ' - Agencia: ', ifnull(dd.Agencia, ''),
              ' Conta: ', ifnull(dd.ContaCorrente, '')),
       0.00, ifnull(dd.Valor, 0), 'Depósito em Dinheiro', 4
from depositodinheiro dd
join bancos b on b.codbanco = dd.NumBanco
where dd.DtReal between :d1 and :d2
union all
select q.CodCheque, q.DtPagamento, q.CodBanco, q.Favorecido, q.Historico,
       ifnull(q.Valor, 0), 0.00, 'Crédito de Cheque Próprios', 5
from cadchequeproprio q
join bancos b on b.codbanco = q.CodBanco
where q.DtPagamento between :d1 and :d2)sql";

// What a movement dated `date` moved before :d1 and in the period.
QString sums(const char *date, const char *amount)
{
    // Both ends of the period count. With :d1 on 1 March and :d2 on 31 March, a movement of 28
    // February goes to antes, one of 31 March to periodo and one of 1 April to neither. ifnull
    // keeps a missing amount at zero.
    return u"sum(if(%1 < :d1, ifnull(%2, 0), 0)) antes, "
           u"sum(if(%1 between :d1 and :d2, ifnull(%2, 0), 0)) periodo"_s.arg(QLatin1StringView(date),
                                                                           QLatin1StringView(amount));
}
QString dated(const char *date)
{
    // Limits the rows read to those that sums() can count. If :d1 is later than :d2 the between
    // matches nothing and just the earlier movements remain; a movement without a date is left
    // out.
    return u"(%1 < :d1 or %1 between :d1 and :d2)"_s.arg(QLatin1StringView(date));
}

// One account's titles, narrowed to a bank when asked.
QString accountOf(const char *table, Scope scope)
{
    // The name given is the alias used in the statement, cp or cr, not the table's own name.
    QString where = u"%1.codconta = :conta"_s.arg(QLatin1StringView(table));
    if (scope == Scope::OneAccountOneBank)
        where += u" and %1.codbanco = :banco"_s.arg(QLatin1StringView(table));
    return where;
}

// One account's receipts over its whole history, read through its titles by
// account and date (narrowed to a bank when asked) and summed per customer,
// those of an employee apart; each customer is then looked up once, not once
// per title.
QString oneAccountReceivables(Scope scope)
{
    // Sums the titles that meet a date condition and either have a registered employee ("not",
    // giving "is not null") or have none ("", giving "is null"). Together the two halves cover
    // each title exactly once.
    const auto split = [](const char *when, const char *employee) {
        return u"sum(if(%1 and fu.codfunc is %2 null, ifnull(cr.vlliq, 0), 0))"_s.arg(QLatin1StringView(when),
                                                                                   QLatin1StringView(employee));
    };
    QString accounts = u" and cg.codconta = :conta"_s;
    if (scope == Scope::OneAccountOneBank)
        accounts += u" and cr.codbanco = :banco"_s;
    // Works from the inside out: k has one row per customer code with four sums, r adds them into
    // a single row, and the cross join with x splits that row into an RF and an RC row. An
    // employee's sums count whatever the customer, the others only if the customer is registered.
    // If customer 7 is not, with 100 in titles of an employee and 50 in others, the 100 goes to RF
    // and the 50 is dropped.
    return
        u"select if(x.f, 'RF', 'RC') parte, if(x.f, r.af, r.ac) antes, if(x.f, r.pf, r.pc) periodo"
        u" from (select sum(k.antes_f) af, sum(if(c.codcli is not null, k.antes_c, 0)) ac,"
        u" sum(k.periodo_f) pf, sum(if(c.codcli is not null, k.periodo_c, 0)) pc"
        u" from (select cr.codcli, "_s +
        split("cr.dtquitacao < :d1", "not") + u" antes_f, "_s + split("cr.dtquitacao < :d1", "") +
        u" antes_c, "_s + split("cr.dtquitacao between :d1 and :d2", "not") + u" periodo_f, "_s +
        split("cr.dtquitacao between :d1 and :d2", "") +
        u" periodo_c"
        u" from cadcontagerencial cg"
        u" straight_join contasreceber cr force index (ix_contasreceber_conta_quitacao)"
        u" on cr.codconta = cg.codconta"
        u" left join cadfunc fu on fu.codfunc = cr.codfunc"
        u" where "_s + dated("cr.dtquitacao") + accounts +
        u" group by cr.codcli) k"
        u" left join cadcliente c on c.codcli = k.codcli) r"
        u" cross join (select 1 f union all select 0) x"_s;
}

// Every account's receipts and payments, before the period and in it, from
// the totals kept per day, kind and account (saldocontas): a receipt counts
// while its account exists; a payment whatever its account. The days read
// end with the later of the two dates: a first date after the second still
// takes everything before it into the previous balance.
constexpr auto kKeptFigures = R"sql(
select s.parte, sum(if(s.data < :d1, s.valor, 0)) antes, sum(if(s.data between :d1 and :d2, s.valor, 0)) periodo
from saldocontas s
where (s.data < :d1 or s.data <= :d2) and (s.parte like 'P%' or s.codconta in (select cg.codconta from cadcontagerencial cg))
group by s.parte)sql";

} // namespace

// The parts of the union must keep the same columns in the same order, since a union matches them
// by position and takes their names from the first select.
QString linesSql(Scope scope)
{
    const bool all = scope == Scope::AllAccounts;
    QString payables = u"select cp.coddebito lanc, cp.dtpagamento data,"_s + QLatin1StringView(kPayableParty) +
                       u", cp.historico historico, 0.00 entrada, ifnull(cp.vlpago, 0) saida"_s;
    // A receipt without a history shows its account's description, which is why cadcontagerencial
    // is joined even when a single account is asked for.
    QString receivables = u"select cr.codrec lanc, cr.dtquitacao data,"_s +
                          QLatin1StringView(kReceivableParty) +
                          u", ifnull(cr.historico, cg.descricao) historico, ifnull(cr.vlliq, 0) entrada,"
                          u" 0.00 saida"_s;
    // The conta column exists only in this scope, where lines of several accounts mix; the deposit
    // lines carry it too.
    if (all) {
        // The account is left-joined, so a payment whose account no longer exists is still listed.
        // Receipts below use an inner join and vanish with their account, the same rule
        // kKeptFigures applies.
        payables += u", cg.descricao conta, 1 ordem"
                    u" from contaspagar cp force index (ix_contaspagar_pagamento_lista)"
                    u" left join cadcontagerencial cg on cg.codconta = cp.codconta"_s +
                    QLatin1StringView(kPayableJoins) + u" where cp.dtpagamento between :d1 and :d2"_s;
        receivables += u", cg.descricao conta, 2 ordem"
                       u" from contasreceber cr force index (ix_contasreceber_caixa)"
                       u" straight_join cadcontagerencial cg on cg.codconta = cr.codconta"_s +
                       QLatin1StringView(kReceivableJoins) + u" where cr.dtquitacao between :d1 and :d2"_s;
    } else {
        // Both selects leave out conta here, so their column counts still agree.
        payables += u", 1 ordem from contaspagar cp force index (ix_contaspagar_conta_pagamento)"_s +
                    QLatin1StringView(kPayableJoins) + u" where "_s + accountOf("cp", scope) +
                    u" and cp.dtpagamento between :d1 and :d2"_s;
        receivables += u", 2 ordem from contasreceber cr force index (ix_contasreceber_conta_quitacao)"
                       u" straight_join cadcontagerencial cg on cg.codconta = cr.codconta"_s +
                       QLatin1StringView(kReceivableJoins) + u" where "_s + accountOf("cr", scope) +
                       u" and cr.dtquitacao between :d1 and :d2"_s;
    }
    // Appended as a further condition, so each statement must still end in its where clause at
    // this point.
    payables += u" and "_s + QLatin1StringView(kPayableFound);
    receivables += u" and "_s + QLatin1StringView(kReceivableFound);
    // Wrapped in a derived table so that the sorting below applies to the whole union and can use
    // its column names.
    QString sql = u"select * from ("_s + payables + u"\nunion all\n"_s + receivables;
    if (all)
        sql += QString::fromUtf8(kDepositLines);
    // Within a day, ordem puts payments first, then receipts, cheque deposits, cash deposits and
    // own cheques; lanc settles the rest.
    return sql + u"\n) m order by data, ordem, lanc"_s;
}

// Returns rows of parte, antes and periodo, in no fixed order. The names come from the first
// select of each union, so the later ones need no aliases for parte.
QString figuresSql(Scope scope)
{
    QString sql;
    if (scope == Scope::AllAccounts) {
        sql = QString::fromUtf8(kKeptFigures);
        // Own cheques are money coming in, as in the lines, so their part must not begin with P or
        // D.
        sql += u"\nunion all\nselect 'CP', "_s + sums("q.DtPagamento", "q.Valor") +
               u" from cadchequeproprio q join bancos b on b.codbanco = q.CodBanco where "_s +
               dated("q.DtPagamento");
        // Summed over the items of the deposits, as the lines do. The join with bancos leaves out
        // a deposit whose bank is not registered, again as in the lines.
        sql += u"\nunion all\nselect 'DC', "_s + sums("d.DtReal", "i.Valor") +
               u" from deposito d join depositoitens i on i.CodDeposito = d.CodDeposito"
               u" join bancos b on b.codbanco = d.NumBanco where "_s +
               dated("d.DtReal");
        sql += u"\nunion all\nselect 'DD', "_s + sums("dd.DtReal", "dd.Valor") +
               u" from depositodinheiro dd join bancos b on b.codbanco = dd.NumBanco where "_s +
               dated("dd.DtReal");
        return sql;
    }
    // Sums per combination of the three codes first, so that each party is looked up once per
    // combination and not once per title. The case follows the order of kPayableParty: a payable
    // naming a registered supplier and a registered employee is PF, but PU if that supplier is not
    // registered.
    const QString payables =
        u"select case when f.codfornec is not null then 'PF' when fu.codfunc is not null then 'PU'"
        u" else 'PC' end parte, sum(k.antes), sum(k.periodo)"
        u" from (select cp.codfornec, cp.codfunc, cp.codcli, "_s +
        sums("cp.dtpagamento", "cp.vlpago") +
        u" from contaspagar cp force index (ix_contaspagar_conta_pagamento) where "_s + accountOf("cp", scope) +
        u" and "_s + dated("cp.dtpagamento") +
        u" group by cp.codfornec, cp.codfunc, cp.codcli) k"
        u" left join cadfornec f on f.codfornec = k.codfornec"
        u" left join cadfunc fu on fu.codfunc = k.codfunc"
        u" left join cadcliente c on c.codcli = k.codcli"
        u" where f.codfornec is not null or fu.codfunc is not null or c.codcli is not null group by parte"_s;
    // The receipts must come first, since they name the columns antes and periodo that figuresOf()
    // reads; the sums of the payables have no such aliases.
    return oneAccountReceivables(scope) + u"\nunion all\n"_s + payables;
}

// Goes by the part code alone, so the rows may come in any order, and several rows of one part add
// up.
Figures figuresOf(const Query &rows)
{
    Figures f;
    const QueryRows all(rows);
    for (int row = 0; row < all.count(); ++row) {
        const QString part = all.value(row, u"parte"_s).toString();
        const Money before = Money::fromDouble(all.value(row, u"antes"_s).toDouble());
        const Money period = Money::fromDouble(all.value(row, u"periodo"_s).toDouble());
        // Payments (P) and deposits (D) lower the previous balance, receipts (R) and own cheques
        // (C) raise it. With antes of 500 for RC, 200 for PF and 100 for DC, they contribute 500 -
        // 200 - 100 = 200. A new part code must keep to these first letters.
        const bool out = part.startsWith(u'P') || part.startsWith(u'D');
        if (out)
            f.anterior -= before;
        else
            f.anterior += before;
        // The period's sums are kept unsigned, one total per kind, with own cheques sharing that
        // of the customers' receipts. A new part needs its own branch here.
        if (part == u"RC"_s || part == u"CP"_s)
            f.entradaClientes += period;
        else if (part == u"RF"_s)
            f.entradaFuncionarios += period;
        else if (part == u"PF"_s)
            f.saidaFornecedores += period;
        else if (part == u"PU"_s)
            f.saidaFuncionarios += period;
        else if (part == u"PC"_s)
            f.saidaClientes += period;
        else if (part == u"DC"_s)
            f.depositosCheque += period;
        else if (part == u"DD"_s)
            f.depositosDinheiro += period;
    }
    return f;
}

} // namespace accountstatement
