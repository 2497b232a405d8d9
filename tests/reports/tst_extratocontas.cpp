/*
 * Checks the account statements against sums and lines worked out in plain SQL from the same small
 * data set. The tables are emptied and refilled before each test, so a test may change titles and
 * registers freely. A test then sets the dates, searches through the form as a user would, and
 * compares its figures, grid rows or printed page with fixed amounts or with the SQL count. Two
 * rules shape the numbers: a title counts once however many parties it names, and a receipt needs
 * an account that exists while a payment does not.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/format.h"
#include "reports/finance/tfrmextratoconta.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// Accounts 1 VENDAS, 2 ALUGUEL, 3 SALARIOS; customer 10, employee 20,
// supplier 30; cash box 1 and bank 2. March 2026 is the period.
// Receipts: 100 (customer, cash), 50 (customer and employee, bank), 30 in
// February, 70 of a customer no one has, 40 on an account no one has, 25 of
// the employee on SALARIOS. Payments: 60 to the supplier, 80 to the supplier
// who is also the employee (not marked paid), 200 to the employee, -15 to
// the customer (a reversal), 45 in February, 999 open, 35 on an account no
// one has. A cheque deposit of 10 + 20, a cash deposit of 12, own cheques of
// 9 in March and 5 in February.
void seed()
{
    // The tables emptied here are the ones filled below. Rows left by another test would enter the
    // sums, and the inserts use fixed codes that the tests name later, such as codrec 7 or
    // coddebito 6.
    tests::truncate({u"cadcontagerencial"_s, u"cadcliente"_s, u"cadfunc"_s, u"cadfornec"_s, u"cadbanco"_s,
                     u"bancos"_s, u"contasreceber"_s, u"contaspagar"_s, u"deposito"_s, u"depositoitens"_s,
                     u"depositodinheiro"_s, u"cadchequeproprio"_s});
    // The printed pages carry this login, as in "Impresso por: MARIA", so the expected papers
    // depend on it.
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values "
                u"(1, 'VENDAS', 'N'), (2, 'ALUGUEL', 'S'), (3, 'SALARIOS', 'S')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA LIMA')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (20, 'JOAO SOUZA')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (30, 'DISTRIBUIDORA SUL')"_s);
    // Two bank registers use the same numbers for different things. The codbanco of a title points
    // here, where 1 is the cash box and 2 the bank; deposits and own cheques join bancos below,
    // where 1 is BANCO DO BRASIL.
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA LOJA', 'S'), (2, 'BANCO BB', 'N')"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL')"_s);
    // Customer 999 and account 99 were deleted after their titles were written.
    tests::writtenBeforeGone({{tests::Register::Customer, 999}, {tests::Register::Account, 99}}, [] {
        // Receipt 2 has no historico, so its line falls back on the account's description, VENDAS.
        // Receipt 6 names an employee and no customer. Receipt 7 has no settlement date, and a
        // null date matches neither the period nor the days before it, so its 500 stays out until
        // a test settles it.
        tests::exec(u"insert into contasreceber (codrec, codcli, codfunc, codconta, codbanco, dtquitacao, vlliq, historico) "
                    u"values (1, 10, null, 1, 1, '2026-03-05', 100, 'VENDA 1'), (2, 10, 20, 1, 2, '2026-03-06', 50, null), "
                    u"(3, 10, null, 1, 1, '2026-02-10', 30, 'VENDA ANTIGA'), (4, 999, null, 1, 1, '2026-03-07', 70, 'X'), "
                    u"(5, 10, null, 99, 1, '2026-03-08', 40, 'Y'), (6, null, 20, 3, 1, '2026-03-09', 25, 'DEVOLVEU VALE'), "
                    u"(7, 10, null, 1, 1, null, 500, 'EM ABERTO')"_s);
        // Payment 2 carries a payment date but quitado 'N', and still counts: the sums go by
        // dtpagamento and not by the mark. Payment 6 has neither date nor value, so it is in no
        // sum until a test pays it. Payment 7 counts although account 99 is gone.
        tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, codcli, codconta, codbanco, dtpagamento, "
                    u"vlpago, quitado, historico) values "
                    u"(1, 30, null, null, 2, 1, '2026-03-10', 60, 'S', 'ALUGUEL MARCO'), "
                    u"(2, 30, 20, null, 2, 2, '2026-03-11', 80, 'N', 'ALUGUEL GARAGEM'), "
                    u"(3, null, 20, null, 3, 1, '2026-03-12', 200, 'S', 'SALARIO'), "
                    u"(4, null, null, 10, 1, 1, '2026-03-13', -15, 'S', 'ESTORNO'), "
                    u"(5, 30, null, null, 2, 1, '2026-02-20', 45, 'S', 'ALUGUEL FEV'), "
                    u"(6, 30, null, null, 2, 1, null, null, 'N', 'EM ABERTO'), "
                    u"(7, 30, null, null, 99, 1, '2026-03-14', 35, 'S', 'SEM CONTA')"_s);
    });
    // The two items of this deposit make one statement line of 30, because the definition groups
    // them by CodDeposito. Its date is on the header row, not on the items.
    tests::exec(u"insert into deposito (CodDeposito, NumBanco, Agencia, ContaCorrente, DtReal) "
                u"values (1, 1, '0001', '5555', '2026-03-15')"_s);
    tests::exec(u"insert into depositoitens (CodDeposito, CodRec, Valor) values (1, 101, 10), (1, 102, 20)"_s);
    tests::exec(u"insert into depositodinheiro (NumBanco, Agencia, ContaCorrente, DtReal, Valor) "
                u"values (1, '0001', '5555', '2026-03-16', 12)"_s);
    // Own cheques enter the statement of every account as money in: 9 in the period and 5 in the
    // previous balance. They name a bank but no account, so the statement of a single account
    // leaves them out.
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Favorecido, Historico) "
                u"values (1, 1, 9, '2026-03-17', 'PAPELARIA', 'MATERIAL'), (1, 2, 5, '2026-02-01', 'PAPELARIA', 'ANTIGO')"_s);
}

// Some callers sum without ifnull, and a sum over no rows is null; it has to come out as zero
// here, for instance once every title has been deleted. The conversion to Money lets amounts be
// compared exactly with the form's figures.
Money money(const QString &sql)
{
    return Money::fromDouble(tests::scalar(sql).toDouble());
}

// Every movement once, counted the plain way, title by title: a receipt of
// an account that exists from a customer or an employee that exists, a
// payment to any supplier, employee or customer that exists.
constexpr auto kReceipts = "select ifnull(sum(vlliq), 0) from contasreceber r "
                           "where r.dtquitacao %1 and r.codconta in (select codconta from cadcontagerencial) "
                           "and (r.codcli in (select codcli from cadcliente) or r.codfunc in (select codfunc from cadfunc)) %2";
// Unlike kReceipts, this does not ask for an existing account: payment 7 adds its 35 although
// account 99 is gone, while receipt 5 on the same account adds nothing. The parties are tested
// with "or" and not joined, so payment 2, which names a supplier and an employee, adds 80 once. %1
// takes the date condition and %2 an optional narrowing by account and bank.
constexpr auto kPayments = "select ifnull(sum(vlpago), 0) from contaspagar p where p.dtpagamento %1 "
                           "and (p.codfornec in (select codfornec from cadfornec) or p.codfunc in (select codfunc from cadfunc) "
                           "or p.codcli in (select codcli from cadcliente)) %2";
// Both ends count as part of the period. kBefore stops short of the first day, so a title of 01/03
// is in the period and never also in the previous balance.
const QString kPeriod = u"between '2026-03-01' and '2026-03-31'"_s;
const QString kBefore = u"< '2026-03-01'"_s;

// The lines of every account's statement as they have always been read:
// each title joined to its parties' registers, in date order, payments
// before receipts before deposits and own cheques.
constexpr auto kLinesDefinition = R"sql(
select concat_ws('|', lanc, data, ifnull(codigo, ''), ifnull(origem_destino, ''), ifnull(historico, ''),
                 cast(entrada as decimal(20, 2)), cast(saida as decimal(20, 2)), ifnull(conta, ''))
from (select cp.coddebito lanc, cp.dtpagamento data,
             case when f.codfornec is not null then f.codfornec when fu.codfunc is not null then fu.codfunc
                  else c.codcli end codigo,
             case when f.codfornec is not null then f.fornecedor when fu.codfunc is not null then fu.nome
                  else c.cliente end origem_destino,
             cp.historico historico, 0.00 entrada, ifnull(cp.vlpago, 0) saida, cg.descricao conta, 1 ordem
      from contaspagar cp
      left join cadcontagerencial cg on cg.codconta = cp.codconta
      left join cadfornec f on f.codfornec = cp.codfornec
      left join cadfunc fu on fu.codfunc = cp.codfunc
      left join cadcliente c on c.codcli = cp.codcli
      where cp.dtpagamento between '2026-03-01' and '2026-03-31'
        and (f.codfornec is not null or fu.codfunc is not null or c.codcli is not null)
      union all
      select cr.codrec, cr.dtquitacao,
             case when fu.codfunc is not null then fu.codfunc else c.codcli end,
             case when fu.codfunc is not null then fu.nome else c.cliente end,
             ifnull(cr.historico, cg.descricao), ifnull(cr.vlliq, 0), 0.00, cg.descricao, 2
      from contasreceber cr
      join cadcontagerencial cg on cg.codconta = cr.codconta
      left join cadfunc fu on fu.codfunc = cr.codfunc
      left join cadcliente c on c.codcli = cr.codcli
      where cr.dtquitacao between '2026-03-01' and '2026-03-31' and (fu.codfunc is not null or c.codcli is not null)
      union all
      select d.CodDeposito, d.DtReal, d.NumBanco, b.banco,
             concat('Depósito feito em Cheque em: ', ifnull(b.banco, ''), ' - Agencia: ', ifnull(d.Agencia, ''),
                    ' Conta: ', ifnull(d.ContaCorrente, '')),
             0.00, ifnull(sum(i.Valor), 0), 'Depósito em Cheque', 3
      from deposito d join bancos b on b.codbanco = d.NumBanco join depositoitens i on i.CodDeposito = d.CodDeposito
      where d.DtReal between '2026-03-01' and '2026-03-31'
      group by d.CodDeposito
      union all
      select dd.CodDeposito, dd.DtReal, dd.NumBanco, b.banco,
             concat('Depósito feito em Dinheiro em: ', ifnull(b.banco, ''), ' - Agencia: ', ifnull(dd.Agencia, ''),
                    ' Conta: ', ifnull(dd.ContaCorrente, '')),
             0.00, ifnull(dd.Valor, 0), 'Depósito em Dinheiro', 4
      from depositodinheiro dd join bancos b on b.codbanco = dd.NumBanco
      where dd.DtReal between '2026-03-01' and '2026-03-31'
      union all
      select q.CodCheque, q.DtPagamento, q.CodBanco, q.Favorecido, q.Historico, ifnull(q.Valor, 0), 0.00,
             'Crédito de Cheque Próprios', 5
      from cadchequeproprio q join bancos b on b.codbanco = q.CodBanco
      where q.DtPagamento between '2026-03-01' and '2026-03-31') m
order by data, ordem, lanc
)sql";

// Runs kLinesDefinition and returns one string per line, fields parted by "|". The definition
// wraps fields that may be null in ifnull because concat_ws drops nulls, which would shift the
// later fields to the left. Receipt 2 gives "2|2026-03-06|20|JOAO SOUZA|VENDAS|50.00|0.00|VENDAS":
// the employee comes before the customer, and the account's description stands in for the missing
// history.
QStringList definedLines()
{
    QStringList lines;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    // A failed query stops the run with the database's message. Returning an empty list would look
    // like a statement without lines.
    if (!q.exec(QString::fromUtf8(kLinesDefinition)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next())
        lines << q.value(0).toString();
    return lines;
}

// Writes the form's lines in the format of definedLines(), so the two lists can be compared as
// text, order included. Fields are fetched by name, so the column order of the form's query does
// not matter.
QStringList shownLines(const platform::Query &lines)
{
    QStringList shown;
    const platform::QueryRows rows(lines);
    for (int row = 0; row < rows.count(); ++row) {
        QStringList fields;
        for (const char *name : {"lanc", "data", "codigo", "origem_destino", "historico", "entrada", "saida", "conta"}) {
            const QVariant v = rows.value(row, QString::fromLatin1(name));
            const QString field = QString::fromLatin1(name);
            // The null test has to come first, because a null amount would otherwise turn into
            // "0.00". As it stands, a null entrada or saida gives an empty field and differs from
            // the definition, which always has a number there. Dates become ISO text and amounts
            // get two decimals, as the SQL writes them.
            fields << (v.isNull()                     ? QString()
                       : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                       : field == u"entrada"_s || field == u"saida"_s ? QString::number(v.toDouble(), 'f', 2)
                                                                     : v.toString());
        }
        shown << fields.join(u'|');
    }
    return shown;
}

// Sets March 2026 in the form's dates, the same days as kPeriod. The two must change together, or
// form and SQL would count different titles.
void period(platform::DateEdit *first, platform::DateEdit *second)
{
    first->setText(u"01/03/2026"_s);
    second->setText(u"31/03/2026"_s);
}

} // namespace

// QtTest runs the private slots as tests, takes the rows of a test from the slot of the same name
// ending in _data, and calls init() before each test and each of its rows. Changes made for one
// row are therefore gone when the next one starts.
class tst_ExtratoContas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void totalsAreTheMovementsOnceAtEveryLevel_data();
    void totalsAreTheMovementsOnceAtEveryLevel();
    void theAccountsThatMovedOpenTheirStatement();
    void theAccountsThatMovedAreThoseWithADateInThePeriod();
    void aReceiptOfAnEmployeeNoLongerRegisteredCountsUnderItsCustomer();
    void theFiguresFollowEveryChangeOfTitlesAndRegisters_data();
    void theFiguresFollowEveryChangeOfTitlesAndRegisters();
    void theFiguresHoldWhenTwoWorkstationsChangeAPartyAndItsTitle_data();
    void theFiguresHoldWhenTwoWorkstationsChangeAPartyAndItsTitle();
    void printsEveryMovementWithTheBalances();
    void printsOneAccountWithItsRunningBalance();
};

// This init() takes the place of the base class's, so the base has to be called by name. Its
// preparation comes first, then the data.
void tst_ExtratoContas::init()
{
    TestCase::init();
    seed();
}

// Each row names an account and a bank, either of which may be left out, and the three amounts as
// the form writes them. An invalid QVariant means no narrowing.
void tst_ExtratoContas::totalsAreTheMovementsOnceAtEveryLevel_data()
{
    QTest::addColumn<QVariant>("conta");
    QTest::addColumn<QVariant>("banco");
    QTest::addColumn<QString>("entradas");
    QTest::addColumn<QString>("saidas");
    QTest::addColumn<QString>("anterior");
    // Every account: the receipts 100 + 50 + 25, the own cheque 9; the
    // payments 60 + 80 + 35 + 200 - 15, the deposits 30 + 12; before: 30 + 5 - 45.
    QTest::newRow("todas") << QVariant() << QVariant() << u"184,00"_s << u"402,00"_s << u"-10,00"_s;
    // For VENDAS the receipts are 100 in the cash box and 50 in the bank. The reversal of -15
    // stays a negative amount on the payments' side and is not moved to the receipts. The previous
    // balance is the 30 received in February.
    QTest::newRow("VENDAS") << QVariant(1) << QVariant() << u"150,00"_s << u"-15,00"_s << u"30,00"_s;
    QTest::newRow("VENDAS, caixa") << QVariant(1) << QVariant(1) << u"100,00"_s << u"-15,00"_s << u"30,00"_s;
    // Only receipt 2 is on account 1 and bank 2. The reversal and the February receipt went
    // through the cash box, so the other two amounts are zero.
    QTest::newRow("VENDAS, banco") << QVariant(1) << QVariant(2) << u"50,00"_s << u"0,00"_s << u"0,00"_s;
    QTest::newRow("ALUGUEL") << QVariant(2) << QVariant() << u"0,00"_s << u"140,00"_s << u"-45,00"_s;
    QTest::newRow("SALARIOS") << QVariant(3) << QVariant() << u"25,00"_s << u"200,00"_s << u"0,00"_s;
}

// Compares three independent answers: the amounts of the data row, the figures of the form, and
// the titles summed in SQL. A row without an account checks the statement of every account; the
// others open the statement of one account and also check its labels and grid lines.
void tst_ExtratoContas::totalsAreTheMovementsOnceAtEveryLevel()
{
    QFETCH(QVariant, conta);
    QFETCH(QVariant, banco);
    QFETCH(QString, entradas);
    QFETCH(QString, saidas);
    QFETCH(QString, anterior);
    TfrmExtratoContasGerenciais all;
    period(all.d1, all.d2);
    all.btnPesquisarClick();
    accountstatement::Figures f = all.figures();
    QString narrowed;
    if (conta.isValid()) {
        TfrmExtratoConta one;
        // prepare() is enough to have the figures ready, since without a bank they are read with
        // no further search.
        one.prepare({conta, u"CONTA"_s, u"01/03/2026"_s, u"31/03/2026"_s});
        if (banco.isValid()) {
            // The bank is narrowed in the order a user would do it: tick the box, choose the bank,
            // search again. The bank is found by its code, so its place in the list does not
            // matter.
            one.CheckBox2->click();
            one.DBLookupComboBox1->setCurrentIndex(one.DBLookupComboBox1->findData(banco));
            one.btnPesquisarClick();
        }
        f = one.figures();
        QCOMPARE(one.lblEntradas->text(), entradas);
        QCOMPARE(one.lblSaidas->text(), saidas);
        QCOMPARE(one.lblSaldoAnterior->text(), anterior);
        // The grid's lines add up to the footer.
        Money in, out;
        // Lines and footer are filled separately, so adding the lines up shows a title that is
        // missing from one or counted twice in the other. For VENDAS the lines give 100 + 50 in
        // and -15 out.
        for (one.qryLivro->First(); !one.qryLivro->Eof(); one.qryLivro->Next()) {
            in += one.qryLivro->FieldByName(u"entrada"_s).AsMoney();
            out += one.qryLivro->FieldByName(u"saida"_s).AsMoney();
        }
        QCOMPARE(in, f.totalEntradas());
        QCOMPARE(out, f.totalSaidas());
        // Becomes the %2 of the two sums, for example " and codconta = 1 and codbanco = 2". It
        // stays empty for the statement of every account, which removes the placeholder without
        // narrowing anything.
        narrowed = u" and codconta = "_s + conta.toString() +
                   (banco.isValid() ? u" and codbanco = "_s + banco.toString() : QString());
    }
    QCOMPARE(platform::FormatFloat(u"##,##0.00"_s, f.totalEntradas()), entradas);
    QCOMPARE(platform::FormatFloat(u"##,##0.00"_s, f.totalSaidas()), saidas);
    QCOMPARE(platform::FormatFloat(u"##,##0.00"_s, f.anterior), anterior);
    QCOMPARE(f.saldoAtual(), f.anterior + f.totalEntradas() - f.totalSaidas());

    // The same movements summed title by title.
    const auto receipts = [&](const QString &when) {
        return money(QString::fromLatin1(kReceipts).arg(when, narrowed));
    };
    const auto payments = [&](const QString &when) {
        return money(QString::fromLatin1(kPayments).arg(when, narrowed));
    };
    // The previous balance is what was received less what was paid before the first day. With no
    // account given that is 30 - 45 = -15, and the own cheque of February added below brings it to
    // -10.
    Money in = receipts(kPeriod), out = payments(kPeriod), before = receipts(kBefore) - payments(kBefore);
    // Own cheques and deposits have no account, so they belong to the statement of every account
    // alone. They bring money in from 175 to 184 and money out from 360 to 402.
    if (!conta.isValid()) {
        in += money(u"select sum(Valor) from cadchequeproprio where DtPagamento "_s + kPeriod);
        before += money(u"select sum(Valor) from cadchequeproprio where DtPagamento "_s + kBefore);
        // No date condition here: both seeded deposits fall within March. A deposit seeded outside
        // the period would need one.
        out += money(u"select sum(Valor) from depositoitens"_s) + money(u"select sum(Valor) from depositodinheiro"_s);
    }
    QCOMPARE(f.totalEntradas(), in);
    QCOMPARE(f.totalSaidas(), out);
    QCOMPARE(f.anterior, before);
}

// Follows the user's path from the list of accounts to the statement of one of them, and checks on
// the way how the figures are split by party and what an inverted period gives.
void tst_ExtratoContas::theAccountsThatMovedOpenTheirStatement()
{
    TfrmExtratoContasGerenciais w;
    period(w.d1, w.d2);
    w.btnPesquisar->click();
    // Account 99 is no account: its titles name no row of the list.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"2|ALUGUEL"_s, u"3|SALARIOS"_s, u"1|VENDAS"_s}));
    // Each account's statement counts a receipt from a customer who is also
    // an employee once, under the employee; by party, the sums of the
    // accounts' statements are the statement of every account less its own
    // cheques, deposits and payments without an account.
    const accountstatement::Figures all = w.figures();
    // The customers' 109 is receipt 1 with its 100 plus the own cheque of 9, which is counted with
    // them. The employees' 75 is 50 from receipt 2, which also names a customer, and 25 from
    // receipt 6. The suppliers' 175 is 60 + 80 + 35, the 80 being under the supplier although the
    // payment also names an employee.
    QCOMPARE(all.entradaClientes, Money::fromDouble(109));
    QCOMPARE(all.entradaFuncionarios, Money::fromDouble(75));
    QCOMPARE(all.saidaFornecedores, Money::fromDouble(175));
    QCOMPARE(all.saidaFuncionarios, Money::fromDouble(200));
    QCOMPARE(all.saidaClientes, Money::fromDouble(-15));

    // A first date after the second: nothing in the period, everything
    // before the first date in the previous balance.
    w.d1->setText(u"01/04/2026"_s);
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(w.figures().totalEntradas(), Money());
    QCOMPARE(w.figures().totalSaidas(), Money());
    // The whole of March now lies before the first date, so the previous balance equals the
    // closing balance of March: -10 + 184 - 402 = -228.
    QCOMPARE(w.figures().anterior, Money::fromDouble(-228));
    // Also when the second date lies before the movements between the two:
    // the payments from 11/03 on are before the first date all the same.
    w.d2->setText(u"10/03/2026"_s);
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(w.figures().totalEntradas(), Money());
    QCOMPARE(w.figures().totalSaidas(), Money());
    QCOMPARE(w.figures().anterior, Money::fromDouble(-228));
    // Back to March, so the list has rows again and one of them can be opened.
    period(w.d1, w.d2);
    w.btnPesquisar->click();

    w.d1->setText(u"01/01/2026"_s); // changed after the search: the statement takes it as typed
    QStringList seen;
    // The handler is set before Return is pressed because the statement opens during that key
    // press. It reads what the dialog shows and returns at once, and the comparison comes after
    // the dialog is done.
    tests::dialogs().onModal(u"TfrmExtratoConta"_s, [&](QDialog *d) {
        auto *one = static_cast<TfrmExtratoConta *>(d);
        seen << one->lblConta->text() + u' ' + one->dt1->typed() + u' ' + one->dt2->typed();
        seen << gridRows(one->DBGrid1);
        seen << one->lblSaldoAnterior->text() + u'|' + one->lblEntradas->text() + u'|' + one->lblSaidas->text() +
                    u'|' + one->lblSaldoAtual->text();
        return 0;
    });
    // Row 2 is VENDAS, the third account in order of description. A seeded account that sorts
    // before it would move it.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(2, 0));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    // Starting in January brings the receipt of February into the lines and leaves nothing for the
    // previous balance: in is 30 + 100 + 50 = 180, out is -15, and the closing balance is 0 + 180
    // + 15 = 195.
    QCOMPARE(seen, (QStringList{u"VENDAS 01/01/2026 31/03/2026"_s,
                                u"10/02/2026|10|ANA LIMA|VENDA ANTIGA|30,00|0,00"_s,
                                u"05/03/2026|10|ANA LIMA|VENDA 1|100,00|0,00"_s,
                                u"06/03/2026|20|JOAO SOUZA|VENDAS|50,00|0,00"_s,
                                u"13/03/2026|10|ANA LIMA|ESTORNO|0,00|-15,00"_s,
                                u"0,00|180,00|-15,00|195,00"_s}));
}

// Each account is found by its first receipt or payment within the period,
// whatever it moved before or after: the period's first and last days count.
void tst_ExtratoContas::theAccountsThatMovedAreThoseWithADateInThePeriod()
{
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values (4, 'CAIXINHA', 'N'), "
                u"(5, 'PERMUTA', 'S')"_s);
    // Account 4 moves on 10/01, 15/02 and 01/04 and so has dates on both sides of March but none
    // in it. Account 5 has a single payment, on the last day of March. A search that looked at
    // just an account's earliest or latest date would get one of the periods below wrong.
    tests::exec(u"insert into contasreceber (codrec, codcli, codconta, codbanco, dtquitacao, vlliq) values "
                u"(40, 10, 4, 1, '2026-02-15', 5), (41, 10, 4, 1, '2026-04-01', 6)"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, codbanco, dtpagamento, vlpago, quitado) "
                u"values (40, 30, 4, 1, '2026-01-10', 7, 'S'), (41, 30, 5, 1, '2026-03-31', 8, 'S')"_s);
    TfrmExtratoContasGerenciais w;
    // Searches again on the same form with other dates and returns the accounts listed, so each
    // call also shows that nothing of the previous list remains.
    const auto accounts = [&](const QString &first, const QString &last) {
        w.d1->setText(first);
        w.d2->setText(last);
        w.btnPesquisar->click();
        return gridRows(w.DBGrid1);
    };
    // PERMUTA is listed for its payment on 31/03, the last day of the period, and CAIXINHA is left
    // out.
    QCOMPARE(accounts(u"01/03/2026"_s, u"31/03/2026"_s),
             (QStringList{u"2|ALUGUEL"_s, u"5|PERMUTA"_s, u"3|SALARIOS"_s, u"1|VENDAS"_s}));
    QCOMPARE(accounts(u"01/02/2026"_s, u"28/02/2026"_s),
             (QStringList{u"2|ALUGUEL"_s, u"4|CAIXINHA"_s, u"1|VENDAS"_s}));
    // Periods of a single day find CAIXINHA both by a receipt, on 01/04, and by a payment, on
    // 10/01. One day after its last movement the list is empty.
    QCOMPARE(accounts(u"01/04/2026"_s, u"01/04/2026"_s), QStringList{u"4|CAIXINHA"_s});
    QCOMPARE(accounts(u"10/01/2026"_s, u"10/01/2026"_s), QStringList{u"4|CAIXINHA"_s});
    QCOMPARE(accounts(u"02/04/2026"_s, u"31/12/2026"_s), QStringList());
}

// Covers receipts that name an employee who is gone next to a customer. The employee's code being
// filled in is not enough to claim the receipt: the employee has to be registered.
void tst_ExtratoContas::aReceiptOfAnEmployeeNoLongerRegisteredCountsUnderItsCustomer()
{
    // The kept figures follow a party's row deleted under the money that
    // names it, as a database from before the schema kept such rows allows.
    const tests::DeleteGuardsDropped older({u"cadcliente"_s, u"cadfunc"_s, u"cadfornec"_s, u"cadcontagerencial"_s});
    // Employee 77 is no longer registered: his receipts count under their
    // customer when the customer and the account exist, and not at all
    // otherwise, in the period and before it alike.
    tests::writtenBeforeGone({{tests::Register::Employee, 77}, {tests::Register::Customer, 999},
                              {tests::Register::Account, 99}}, [] {
        // Receipts 11 and 15 count in March, 12 in the previous balance. Receipt 13 has no
        // registered party left and 14 no account; their large values, 1000 and 2000, would stand
        // out in a wrong sum.
        tests::exec(u"insert into contasreceber (codrec, codcli, codfunc, codconta, codbanco, dtquitacao, vlliq, "
                    u"historico) values (11, 10, 77, 1, 1, '2026-03-20', 11, 'A'), (12, 10, 77, 1, 1, '2026-01-20', 7, "
                    u"'B'), (13, 999, 77, 1, 1, '2026-03-21', 1000, 'C'), (14, 10, 77, 99, 1, '2026-03-22', 2000, 'D'), "
                    u"(15, 10, 77, 3, 1, '2026-03-23', 13, 'E')"_s);
    });
    TfrmExtratoContasGerenciais w;
    period(w.d1, w.d2);
    w.btnPesquisar->click();
    const accountstatement::Figures all = w.figures();
    QCOMPARE(all.entradaClientes, Money::fromDouble(109 + 11 + 13));
    QCOMPARE(all.entradaFuncionarios, Money::fromDouble(75));
    QCOMPARE(all.anterior, Money::fromDouble(-10 + 7));

    // The statements of the accounts say the same.
    const auto one = [](int conta) {
        // A new form for each account, apart from the outer w, so no figure is carried over from
        // one to the other.
        TfrmExtratoConta w;
        w.prepare({conta, u"CONTA"_s, u"01/03/2026"_s, u"31/03/2026"_s});
        return w.figures();
    };
    const accountstatement::Figures vendas = one(1), salarios = one(3);
    // No own cheque here, unlike the 109 + 11 + 13 above: the statement of one account leaves out
    // the 9.
    QCOMPARE(vendas.entradaClientes, Money::fromDouble(100 + 11));
    QCOMPARE(vendas.anterior, Money::fromDouble(30 + 7));
    QCOMPARE(salarios.entradaClientes, Money::fromDouble(13));
    QCOMPARE(salarios.entradaFuncionarios, Money::fromDouble(25));

    // With no employee registered at all, every receipt of a customer counts
    // under the customer.
    tests::exec(u"delete from cadfunc"_s);
    // Receipt 2 moves its 50 from the employee to customer 10. Receipt 6 named the employee alone,
    // so its 25 leaves the statement altogether.
    w.btnPesquisar->click();
    QCOMPARE(w.figures().entradaClientes, Money::fromDouble(100 + 50 + 11 + 13 + 9)); // and the own cheque
    QCOMPARE(w.figures().entradaFuncionarios, Money());
    QCOMPARE(w.figures().anterior, Money::fromDouble(-10 + 7));
}

// Each row is a list of statements applied one after the other to the same data, so a statement
// builds on the state left by those before it.
void tst_ExtratoContas::theFiguresFollowEveryChangeOfTitlesAndRegisters_data()
{
    QTest::addColumn<QStringList>("changes");
    // Money in goes from 184 to 684 when receipt 7 is settled, to 584 when receipt 1 is reopened,
    // and to 534 when receipt 2 loses its value. Moving receipt 6 to February takes out its 25,
    // leaving 509, and brings the previous balance from -10 to 23.33.
    QTest::newRow("recebido, estornado, revalorizado") << QStringList{
        u"update contasreceber set dtquitacao = '2026-03-25' where codrec = 7"_s,
        u"update contasreceber set dtquitacao = null where codrec = 1"_s,
        u"update contasreceber set vlliq = null where codrec = 2"_s,
        u"update contasreceber set dtquitacao = '2026-02-28', vlliq = 33.33 where codrec = 6"_s};
    // Receipt 2 stays under the employee when its customer is changed to 999, and drops out when
    // the employee is removed as well. Receipt 4 takes the opposite way and enters with 70 once it
    // names employee 20. Money in ends at 184 - 100 + 40 - 50 + 70 = 144.
    QTest::newRow("título muda de conta, de cliente, de funcionário") << QStringList{
        u"update contasreceber set codconta = 99 where codrec = 1"_s,
        u"update contasreceber set codconta = 2 where codrec = 5"_s,
        u"update contasreceber set codconta = null where codrec = 3"_s,
        u"update contasreceber set codcli = 999 where codrec = 2"_s,
        u"update contasreceber set codfunc = null where codrec = 2"_s,
        u"update contasreceber set codfunc = 20, codcli = 999 where codrec = 4"_s};
    // Removing the supplier from payment 2 moves its 80 to the employee, and payment 3 moves its
    // 200 from the employee to the customer; both change the split and not the total. Money out
    // ends at 402 + 999 - 60 + 15 = 1356, the last step being the deleted reversal of -15.
    QTest::newRow("pagamentos pagos, estornados, de outra parte") << QStringList{
        u"update contaspagar set dtpagamento = '2026-03-02', vlpago = 999 where coddebito = 6"_s,
        u"update contaspagar set dtpagamento = null where coddebito = 1"_s,
        u"update contaspagar set codfornec = null where coddebito = 2"_s,
        u"update contaspagar set codfunc = null, codcli = 10 where coddebito = 3"_s,
        u"update contaspagar set codconta = null, vlpago = null where coddebito = 5"_s,
        u"delete from contaspagar where coddebito = 4"_s};
    // Receipt 21 and payment 20 lie on the last and first day of the period and both count.
    // Receipt 22 comes a day later and is in neither period nor previous balance. Payment 21 names
    // supplier 31, who is gone, so its 7 goes to customer 10.
    QTest::newRow("títulos novos e apagados") << QStringList{
        u"insert into contasreceber (codrec, codcli, codfunc, codconta, dtquitacao, vlliq) "
        u"values (20, 10, null, 1, '2026-01-15', 12.5), (21, null, 20, 2, '2026-03-31', 4), "
        u"(22, 999, 20, 3, '2026-04-01', 8)"_s,
        u"insert into contaspagar (coddebito, codfornec, codfunc, codcli, codconta, dtpagamento, vlpago) "
        u"values (20, 30, 20, 10, null, '2026-03-01', 3), (21, 31, null, 10, 1, '2026-02-01', 7)"_s,
        u"delete from contasreceber where codrec in (2, 3)"_s};
    // With the employee gone, receipt 2 passes to its customer while receipt 6 and payment 3 drop
    // out: money in falls to 159 and money out to 202. Registering the employee again brings both
    // back, without any title being touched.
    QTest::newRow("funcionário sai, volta, muda de código") << QStringList{
        u"delete from cadfunc where codfunc = 20"_s,
        u"insert into cadfunc (codfunc, nome) values (20, 'JOAO SOUZA')"_s,
        u"update cadfunc set codfunc = 21 where codfunc = 20"_s,
        u"update cadfunc set nome = 'JOAO S.' where codfunc = 21"_s};
    // Deleting customer 10 takes out receipts 1 and 3 and the reversal, but not receipt 2, which
    // has an employee. Registering 999 then makes receipt 4 count, and money in goes from 84 to
    // 154.
    QTest::newRow("cliente sai, entra, muda de código") << QStringList{
        u"delete from cadcliente where codcli = 10"_s,
        u"insert into cadcliente (codcli, cliente) values (999, 'NOVO')"_s,
        u"update cadcliente set codcli = 10 where codcli = 999"_s};
    // Without supplier 30, payment 2 passes to the employee with its 80 while the 60 and the 35
    // drop out, so money out falls to 307. The payment of 45 also leaves the previous balance.
    QTest::newRow("fornecedor sai, entra, muda de código") << QStringList{
        u"delete from cadfornec where codfornec = 30"_s,
        u"insert into cadfornec (codfornec, fornecedor) values (30, 'DISTRIBUIDORA SUL')"_s,
        u"update cadfornec set codfornec = 31 where codfornec = 30"_s};
    // Deleting account 1 removes its receipts but not its payment, so money in falls to 34 and
    // money out stays at 402. Creating account 99 then lets receipt 5 in with its 40.
    QTest::newRow("conta apagada e criada") << QStringList{
        u"delete from cadcontagerencial where codconta = 1"_s,
        u"insert into cadcontagerencial (codconta, descricao, despesa) values (99, 'NOVA', 'N')"_s};
    // At the end the own cheques and deposits are what remains: 9 in, 42 out and 5 before the
    // period.
    QTest::newRow("todos os cadastros e títulos apagados") << QStringList{
        u"delete from cadfunc"_s, u"delete from contasreceber"_s, u"delete from cadfornec"_s,
        u"delete from contaspagar"_s};
}

// Applies the row's changes one at a time and repeats the full comparison after each: kept
// balances, lines, totals, and the split by party.
void tst_ExtratoContas::theFiguresFollowEveryChangeOfTitlesAndRegisters()
{
    // The kept figures follow a party's row deleted under the money that
    // names it, as a database from before the schema kept such rows allows.
    const tests::DeleteGuardsDropped older({u"cadcliente"_s, u"cadfunc"_s, u"cadfornec"_s, u"cadcontagerencial"_s});
    // After each change the statement of every account still says what the
    // titles say counted one by one, before the period and in it.
    QFETCH(QStringList, changes);
    // The same form is searched again after every change, so figures or lines held over from the
    // previous search would fail the next comparison.
    TfrmExtratoContasGerenciais w;
    period(w.d1, w.d2);
    for (const QString &change : std::as_const(changes)) {
        // A title may be put on a customer, supplier or account that is gone
        // by the time the figures are read.
        if (change.contains(u"contasreceber"_s) || change.contains(u"contaspagar"_s))
            tests::writtenBeforeGone({{tests::Register::Customer, 999}, {tests::Register::Supplier, 31},
                                      {tests::Register::Account, 99}},
                                     [&] { tests::exec(change); });
        else
            tests::exec(change);
        // The stored balances are checked first and without the form, so a failure here is told
        // apart from one in how the form reads them.
        QCOMPARE(tests::accountBalancesDifference(), QString());
        // The search fills the figures; readLines() then loads the lines that qryLivro is read
        // for.
        w.btnPesquisarClick();
        w.readLines();
        QCOMPARE(shownLines(*w.qryLivro), definedLines());
        const accountstatement::Figures f = w.figures();
        const Money cheques = money(u"select sum(Valor) from cadchequeproprio where DtPagamento "_s + kPeriod);
        const Money chequesBefore = money(u"select sum(Valor) from cadchequeproprio where DtPagamento "_s + kBefore);
        const Money deposits =
            money(u"select sum(Valor) from depositoitens"_s) + money(u"select sum(Valor) from depositodinheiro"_s);
        QCOMPARE(f.totalEntradas(), money(QString::fromLatin1(kReceipts).arg(kPeriod, QString())) + cheques);
        QCOMPARE(f.totalSaidas(), money(QString::fromLatin1(kPayments).arg(kPeriod, QString())) + deposits);
        QCOMPARE(f.anterior, money(QString::fromLatin1(kReceipts).arg(kBefore, QString())) -
                                 money(QString::fromLatin1(kPayments).arg(kBefore, QString())) + chequesBefore);
        // Each kind as the statement has always split them: a receipt under
        // its registered employee, else its customer; a payment under its
        // registered supplier, else employee, else customer.
        const QString noEmployee = u"not exists (select 1 from cadfunc fu where fu.codfunc = t.codfunc)"_s;
        const QString noSupplier = u"not exists (select 1 from cadfornec f where f.codfornec = t.codfornec)"_s;
        const QString employee = u"t.codfunc in (select codfunc from cadfunc)"_s;
        const QString customer = u"t.codcli in (select codcli from cadcliente)"_s;
        const QString receipts = u"select sum(vlliq) from contasreceber t where t.dtquitacao "_s + kPeriod +
                                 u" and t.codconta in (select codconta from cadcontagerencial) and "_s;
        const QString payments = u"select sum(vlpago) from contaspagar t where t.dtpagamento "_s + kPeriod + u" and "_s;
        QCOMPARE(f.entradaFuncionarios, money(receipts + employee));
        QCOMPARE(f.entradaClientes, money(receipts + noEmployee + u" and "_s + customer) + cheques);
        // The two negations cancel out: payments whose supplier is registered. The next two sums
        // each exclude the parties ranked before them, so a payment falls under one kind and the
        // three add up to kPayments.
        QCOMPARE(f.saidaFornecedores, money(payments + u"not "_s + noSupplier));
        QCOMPARE(f.saidaFuncionarios, money(payments + noSupplier + u" and "_s + employee));
        QCOMPARE(f.saidaClientes,
                 money(payments + noSupplier + u" and "_s + noEmployee + u" and "_s + customer));
    }
}

// Each pair of statements touches the same title from two sides, its party and its own row, and
// runs in both orders. The result has to be the same: receipt 7 and payment 6 end without a
// registered party, and receipt 2 ends with 60 under customer 10.
void tst_ExtratoContas::theFiguresHoldWhenTwoWorkstationsChangeAPartyAndItsTitle_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QString customerLeaves = u"delete from cadcliente where codcli = 10"_s;
    const QString customersTitleSettled = u"update contasreceber set dtquitacao = '2026-03-26' where codrec = 7"_s;
    const QString employeeLeaves = u"delete from cadfunc where codfunc = 20"_s;
    const QString employeesTitleChanged = u"update contasreceber set vlliq = 60 where codrec = 2"_s;
    const QString supplierLeaves = u"delete from cadfornec where codfornec = 30"_s;
    const QString suppliersPaymentMade =
        u"update contaspagar set dtpagamento = '2026-03-03', vlpago = 999 where coddebito = 6"_s;
    QTest::newRow("cliente sai, depois o título é recebido") << customerLeaves << customersTitleSettled;
    QTest::newRow("título recebido, depois o cliente sai") << customersTitleSettled << customerLeaves;
    QTest::newRow("funcionário sai, depois o título muda") << employeeLeaves << employeesTitleChanged;
    QTest::newRow("título muda, depois o funcionário sai") << employeesTitleChanged << employeeLeaves;
    QTest::newRow("fornecedor sai, depois o pagamento") << supplierLeaves << suppliersPaymentMade;
    QTest::newRow("pagamento, depois o fornecedor sai") << suppliersPaymentMade << supplierLeaves;
}

void tst_ExtratoContas::theFiguresHoldWhenTwoWorkstationsChangeAPartyAndItsTitle()
{
    // The kept figures follow a party's row deleted under the money that
    // names it, as a database from before the schema kept such rows allows.
    const tests::DeleteGuardsDropped older({u"cadcliente"_s, u"cadfunc"_s, u"cadfornec"_s, u"cadcontagerencial"_s});
    // One workstation changes a party or its title and holds its transaction
    // open; another changes the other one meanwhile. Whichever commits first,
    // the kept figures end as the titles and the registers say.
    QFETCH(QString, first);
    QFETCH(QString, second);
    {
        // The order of these steps makes the two changes overlap. The first statement runs inside
        // the open transaction and keeps its locks; the second starts on another connection and
        // has to be seen waiting for a lock before the commit lets it go on. Without that wait the
        // second might start after the commit, and the test would pass without any overlap.
        platform::Transaction held;
        tests::exec(first);
        tests::OtherWorkstation other([&](platform::Connection &connection, tests::OtherWorkstation &) {
            connection.execute(second, {});
        });
        tests::waitForLockWait(tests::TestDatabase::connection());
        held.commit();
        // Has to come after the commit, since the other statement cannot end while it waits for
        // the held transaction. An error on that connection, such as a deadlock, comes back as
        // text and fails the test.
        QCOMPARE(other.finish(), QString());
    }
    QCOMPARE(tests::accountBalancesDifference(), QString());
}

// Prints the statement of every account and checks the whole page, so a change in wording, column,
// order or amount shows up here.
void tst_ExtratoContas::printsEveryMovementWithTheBalances()
{
    TfrmExtratoContasGerenciais w;
    period(w.d1, w.d2);
    // The answer is given before the click because the box with the count appears during printing
    // and would otherwise have nobody to close it.
    tests::dialogs().answer(platform::Button::Ok);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    const auto boxes = tests::dialogs().take();
    // The count of the lines first, then the preview; the line without an
    // account prints no account, and each payment is on one line only.
    QCOMPARE(boxes.first().text, u"11"_s);
    QCOMPARE(boxes.first().buttons, platform::Buttons(platform::Button::Ok));
    // Lines come in order of date, and texts longer than their column are cut, as in "Credito de
    // Cheque Pro". The four amounts at the foot fit together: -10 + 184 - 402 = -228.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  14+9..81+1       8  Extrato de Contas Gerenciais\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 31/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..2+8          64  Data\n"
        u"04  10..12+5        64  Conta\n"
        u"04  25..33+8        64  Origem/Destino\n"
        u"04  50..55+3        64  Historico\n"
        u"04  80..84+6        64  Entradas\n"
        u"04  90..93+2        64  Saidas\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  05/03/2026\n"
        u"06  10..13+2        64  VENDAS\n"
        u"06  25..29+6        64  ANA LIMA\n"
        u"06  50..53+9        64  VENDA 1\n"
        u"06  82+1..85+3      64  100,00\n"
        u"06  93+5..95+3      64  0,00\n"
        u"07  1..7            64  06/03/2026\n"
        u"07  10..13+2        64  VENDAS\n"
        u"07  25..31          64  JOAO SOUZA\n"
        u"07  50..53+2        64  VENDAS\n"
        u"07  82+8..85+3      64  50,00\n"
        u"07  93+5..95+3      64  0,00\n"
        u"08  1..7            64  09/03/2026\n"
        u"08  10..14+6        64  SALARIOS\n"
        u"08  25..31          64  JOAO SOUZA\n"
        u"08  50..58+1        64  DEVOLVEU VALE\n"
        u"08  82+8..85+3      64  25,00\n"
        u"08  93+5..95+3      64  0,00\n"
        u"09  1..7            64  10/03/2026\n"
        u"09  10..13+9        64  ALUGUEL\n"
        u"09  25..35+9        64  DISTRIBUIDORA SUL\n"
        u"09  50..58+1        64  ALUGUEL MARCO\n"
        u"09  83+5..85+3      64  0,00\n"
        u"09  92+8..95+3      64  60,00\n"
        u"10  1..7            64  11/03/2026\n"
        u"10  10..13+9        64  ALUGUEL\n"
        u"10  25..35+9        64  DISTRIBUIDORA SUL\n"
        u"10  50..59+5        64  ALUGUEL GARAGEM\n"
        u"10  83+5..85+3      64  0,00\n"
        u"10  92+8..95+3      64  80,00\n"
        u"11  1..7            64  12/03/2026\n"
        u"11  10..14+6        64  SALARIOS\n"
        u"11  25..31          64  JOAO SOUZA\n"
        u"11  50..53+9        64  SALARIO\n"
        u"11  83+5..85+3      64  0,00\n"
        u"11  92+1..95+3      64  200,00\n"
        u"12  1..7            64  13/03/2026\n"
        u"12  10..13+2        64  VENDAS\n"
        u"12  25..29+6        64  ANA LIMA\n"
        u"12  50..53+9        64  ESTORNO\n"
        u"12  83+5..85+3      64  0,00\n"
        u"12  92+1..95+3      64  -15,00\n"
        u"13  1..7            64  14/03/2026\n"
        u"13  25..35+9        64  DISTRIBUIDORA SUL\n"
        u"13  50..55+3        64  SEM CONTA\n"
        u"13  83+5..85+3      64  0,00\n"
        u"13  92+8..95+3      64  35,00\n"
        u"14  1..7            64  15/03/2026\n"
        u"14  10..21+6        64  Deposito em Cheque\n"
        u"14  25..34+5        64  BANCO DO BRASIL\n"
        u"14  50..70          64  Deposito feito em Cheque em: B\n"
        u"14  83+5..85+3      64  0,00\n"
        u"14  92+8..95+3      64  30,00\n"
        u"15  1..7            64  16/03/2026\n"
        u"15  10..23          64  Deposito em Dinheiro\n"
        u"15  25..34+5        64  BANCO DO BRASIL\n"
        u"15  50..70          64  Deposito feito em Dinheiro em:\n"
        u"15  83+5..85+3      64  0,00\n"
        u"15  92+8..95+3      64  12,00\n"
        u"16  1..7            64  17/03/2026\n"
        u"16  10..23+7        64  Credito de Cheque Pro\n"
        u"16  25..30+3        64  PAPELARIA\n"
        u"16  50..54+6        64  MATERIAL\n"
        u"16  83+5..85+3      64  9,00\n"
        u"16  93+5..95+3      64  0,00\n"
        u"17  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"19  1..10+5         64  Saldo Anterior:\n"
        u"19  22+1..25+3      64  -10,00\n"
        u"20  1..10+5         64  Entradas      :\n"
        u"20  22+1..25+3      64  184,00\n"
        u"21  1..10+5         64  Saidas        :\n"
        u"21  22+1..25+3      64  402,00\n"
        u"22  1..10+5         64  Saldo Atual   :\n"
        u"22  21+4..25+3      64  -228,00\n"));
}

// The page of one account has a balance column that the page of every account lacks. It starts
// from the previous balance and is carried from line to line: 30, then 130 after the receipt of
// 100, then 180 after the one of 50.
void tst_ExtratoContas::printsOneAccountWithItsRunningBalance()
{
    TfrmExtratoConta w;
    // The name given here is what the page prints after "Conta:", and the two dates make up its
    // "Periodo" line.
    w.prepare({1, u"VENDAS"_s, u"01/03/2026"_s, u"31/03/2026"_s});
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The reversal of -15 leaves the running balance and the printed totals
    // as they were; the footer's figures come from the sums, these from the lines.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  29+3..66+7       8  Extrato de Conta\n"
        u"01  83+2..90       128  Pagina 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 31/03/2026\n"
        u"02  71+8..90       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  42..54          33  Conta: VENDAS\n"
        u"03  79+6..90       128  Impresso por: MARIA\n"
        u"04  1..2+8          64  Data\n"
        u"04  10..13+2        64  Codigo\n"
        u"04  20..28+8        64  Origem/Destino\n"
        u"04  40..45+3        64  Historico\n"
        u"04  70..73+9        64  Entrada\n"
        u"04  80..82+5        64  Saida\n"
        u"04  90..92+5        64  Saldo\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  40..48+8        65  Saldo Anterior\n"
        u"06  92+8..95+3      65  30,00\n"
        u"07  1..7            64  05/03/2026\n"
        u"07  10..10+4        64  10\n"
        u"07  20..24+6        64  ANA LIMA\n"
        u"07  40..43+9        64  VENDA 1\n"
        u"07  72+1..75+3      64  100,00\n"
        u"07  83+5..85+3      64  0,00\n"
        u"07  92+1..95+3      64  130,00\n"
        u"08  1..7            64  06/03/2026\n"
        u"08  10..10+4        64  20\n"
        u"08  20..26          64  JOAO SOUZA\n"
        u"08  40..43+2        64  VENDAS\n"
        u"08  72+8..75+3      64  50,00\n"
        u"08  83+5..85+3      64  0,00\n"
        u"08  92+1..95+3      64  180,00\n"
        u"09  1..7            64  13/03/2026\n"
        u"09  10..10+4        64  10\n"
        u"09  20..24+6        64  ANA LIMA\n"
        u"09  40..43+9        64  ESTORNO\n"
        u"09  73+5..75+3      64  0,00\n"
        u"09  82+1..85+3      64  -15,00\n"
        u"09  92+1..95+3      64  180,00\n"
        u"10  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"11  1..11+2         64  Saldo Anterior :\n"
        u"11  27+8..30+3      65  30,00\n"
        u"12  1..11+2         64  Total Entradas :\n"
        u"12  27+1..30+3      65  150,00\n"
        u"13  1..11+2         64  Total de Saidas:\n"
        u"13  28+5..30+3      65  0,00\n"
        u"14  1..11+2         64  Saldo Atual    :\n"
        u"14  27+1..30+3      65  180,00\n"));
}

// The moc file has to be included below, because the class with Q_OBJECT is declared in this
// source file and not in a header.
TARVELO_TEST_MAIN(tst_ExtratoContas)
#include "tst_extratocontas.moc"
