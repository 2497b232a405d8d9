/*
 * Fills the database with a small shop and drives the quote form through a sale. Seeding comes
 * first, because it sets both the rows and the global login that the rest builds on. A test then
 * starts a quote, types or inserts lines, saves, and reads the stored order back as one string.
 * The helpers mix real button clicks with direct calls to the form's handlers, so the order of
 * calls inside them stands in for the user moving from field to field.
 */
#pragma once

#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "services/quotes/tfrmorcamentonq.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

// The shop the quote tests sell in: a gold value of 285,50 a gram, products
// of every class, customers with and without credit, and the administrator
// logged in with the employee 7.
namespace quotefixture {

inline void seed()
{
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadmoeda"),
                     QStringLiteral("liberacoes")});
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome) values (7, 'MARIA BALCAO'), (9, 'JOAO CARGA'))"));
    // cadusuario is not truncated, so user 1 must already exist; without that row the update
    // changes nothing and no user is linked to employee 7.
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    // Customers 12 and 13 each fail on one flag alone, Bloqueado and Ativo. Only 11 has a credit
    // limit and only 10 has discounts. The doubled quote is SQL escaping: the stored name is JOSÉ
    // D'ÁVILA.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, limcred, descontomiudeza,
                                descontocorrente, Bloqueado, Ativo)
        values (1, 'CONSUMIDOR', 'CONSUMIDOR', 0, 0, 0, 'N', 'S'),
               (10, 'JOSÉ D''ÁVILA', 'ZE', 0, 5, 5, 'N', 'S'),
               (11, 'ANA LIMA', 'ANA', 1000, 0, 0, 'N', 'S'),
               (12, 'BLOQUEADO', 'B', 0, 0, 0, 'S', 'S'),
               (13, 'INATIVO', 'I', 0, 0, 0, 'N', 'N'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadmoeda (codmoeda, moeda, tipo)
        values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH'), (3, 'PROMISSORIA', 'PR'),
               (4, 'CARTAO', 'CC'))"));
    // The products differ in the columns a pricing or stock rule can branch on. Products 2 and 5
    // have vendaemouro 'S', while 3 has an indouro but 'N' there. Only 6 has gross values (12
    // price, 11 cost), only 7 is 'MEIA', only 9 is out of line, and only 10 has a single unit in
    // stock. Products 8 and 11 cost 30 against a price of 10. Changing a row can take away the one
    // case a test depends on.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza,
                             vendaemouro, punit, PRBRUTO, VlKit, pcusto, PRCUSTOBRUTO, indouro,
                             TipoFracionamento, excluido, foradelinha, ean13, materiaprima,
                             OfertaBruto, OfertaAcessorio, OfertaKit)
        values (1, 'AN0001', 'ANEL', 'UN', 'S', 10, 'M', 'N', 50, 0, 5, 20, 0, 0, 'INTEIRO',
                'N', 'N', '789123456789', 'N', 'N', 'S', 'N'),
               (2, 'OU0002', 'ANEL DE OURO', 'GR', 'S', 10, 'M', 'S', 100, 0, 0, 10, 0, 2.5,
                'INTEIRO', 'N', 'N', null, 'N', 'N', 'N', 'N'),
               (3, 'PU0003', 'PULSEIRA', 'UN', 'S', 10, 'C', 'N', 40, 0, 30, 10, 0, 1.2,
                'INTEIRO', 'N', 'N', null, 'N', 'N', 'N', 'N'),
               (4, 'CR0004', 'CORRENTE', 'UN', 'S', 10, 'C', 'N', 40, 0, 25, 10, 0, 0,
                'INTEIRO', 'N', 'N', null, 'N', 'N', 'N', 'N'),
               (5, 'CG0005', 'CORDAO DE OURO', 'GR', 'S', 10, 'C', 'S', 0, 0, 300, 10, 0, 3,
                'INTEIRO', 'N', 'N', null, 'N', 'N', 'N', 'N'),
               (6, 'BR0006', 'BRINCO', 'PR', 'S', 10, 'M', 'N', 10, 12, 0, 5, 11, 0, 'INTEIRO',
                'N', 'N', null, 'N', 'N', 'N', 'N'),
               (7, 'MD0007', 'MEIA ARGOLA', 'PR', 'S', 10, 'M', 'N', 10, 0, 0, 1, 0, 0, 'MEIA',
                'N', 'N', null, 'N', 'N', 'N', 'N'),
               (8, 'DV0008', 'DEVOLVIDO', 'UN', 'S', 10, 'M', 'N', 10, 0, 0, 30, 0, 0, 'INTEIRO',
                'N', 'N', null, 'N', 'N', 'N', 'N'),
               (9, 'FL0009', 'FORA DE LINHA', 'UN', 'S', 10, 'M', 'N', 10, 0, 0, 1, 0, 0,
                'INTEIRO', 'N', 'S', null, 'N', 'N', 'N', 'N'),
               (10, 'PC0010', 'PINGENTE', 'UN', 'S', 1, 'M', 'N', 10, 0, 0, 1, 0, 0, 'INTEIRO',
                'N', 'N', null, 'N', 'N', 'N', 'N'),
               (11, 'CA0011', 'CARO DEMAIS', 'UN', 'S', 10, 'M', 'N', 10, 0, 0, 30, 0, 0,
                'INTEIRO', 'N', 'N', null, 'N', 'N', 'N', 'N'))"));
    // There is no where clause, so every row of cadparametos changes. Seeding again restores the
    // columns named here, but not others that setParameter() has changed.
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set VerEstoque = 'N', VendeCliAtraso = 'S', UsaLimCred = 'S', CodCliConsumidor = 1,
            vlourocompra = 285.5, fotos = '')"));
    CurrentLogin = QStringLiteral("JOAO");
    // The same user that was given employee 7 above; the two must change together.
    CurrentUserCode = QStringLiteral("1");
    CurrentAlteraJuros = QStringLiteral("S");
    CurrentProfileCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

// Resets global state only: seeded rows and changed parameters stay in the database until the next
// seed().
inline void clear()
{
    ClearLoginContext();
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

inline void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// A receivable title of the customer in a species, due some days ago.
inline void title(int codcli, int moeda, double vlliq, int daysAgo, bool settled = false)
{
    // Counted from the tests' own clock, not the machine's. Zero makes the title due that day and
    // a negative number puts it in the future.
    const QDate due = tests::kNow.date().addDays(-daysAgo);
    // A settled title gets its due date as dtquitacao, so it was paid on the day it fell due; an
    // open one gets null there.
    tests::exec(QStringLiteral("insert into contasreceber (codcli, parcela, vlliq, dtvencimento, "
                               "dtquitacao, moeda) values (?, '1', ?, ?, ?, ?)"),
                {codcli, vlliq, due, settled ? QVariant(due) : QVariant(), moeda});
}

// New, in a sale mode (0 BRUTO, 1 FOLHEADO/ACESSÓRIO, 2 ATACADO), and the customer typed.
inline void newQuote(TfrmOrcamentoNQ &w, const QString &codcli = {}, int mode = 1)
{
    w.sbNovo->click();
    // Mode 1 clicks nothing and relies on the form already having it selected after sbNovo. Any
    // other mode is chosen before the customer is typed.
    if (mode != 1)
        w.rgBrutoItems->button(mode)->click();
    // An empty codcli skips the lookup as well as the typing, so the customer stays as sbNovo left
    // it.
    if (!codcli.isEmpty()) {
        type(w.dbedtCodCli, codcli);
        w.LookUpCustomer();
    }
}

// A line typed as the user types it: the reference and Enter, the quantity
// entered and left, then a discount typed.
inline void typeLine(TfrmOrcamentoNQ &w, const QString &reference, const QString &quantity,
                     const QString &discount = {})
{
    type(w.edtCodProd, reference);
    w.LookUpProduct();
    // The enter handler runs before the quantity is typed and the exit handler after it, as with
    // real focus; calling the exit handler earlier would make it work on the old text.
    w.edtQtEnter();
    type(w.edtQt, quantity);
    w.edtQtExit();
    // An empty discount also skips edtDescExit(), so this helper cannot play a user who clears the
    // discount and leaves the field.
    if (!discount.isEmpty()) {
        type(w.edtDesc, discount);
        w.edtDescExit();
    }
}

inline void insertLine(TfrmOrcamentoNQ &w, const QString &reference, const QString &quantity,
                       const QString &discount = {})
{
    // typeLine() stops with the line still in the edit fields; call it alone to check them before
    // anything is inserted.
    typeLine(w, reference, quantity, discount);
    w.sbInserirClick();
}

// Save, whose printout opens in its preview; the preview is closed unprinted.
inline void expectPreview()
{
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
}

inline void save(TfrmOrcamentoNQ &w)
{
    // Registered before saving because a modal preview opens inside sbSalvarClick(), which would
    // not return in time for a handler set afterwards.
    expectPreview();
    w.sbSalvarClick();
}

inline QString header(qint64 numped)
{
    // concat_ws skips nulls, so nullable columns become '-' to keep each value in its place:
    // total, net, discount, status, customer, employee, note. codcli and codfunc are not wrapped,
    // so a null in either would shorten the string by one field.
    return tests::scalar(QStringLiteral(R"(
        select concat_ws('|', ifnull(vltotal, '-'), ifnull(vlliquido, '-'),
                         ifnull(vldesconto, '-'), ifnull(status, '-'), codcli, codfunc,
                         ifnull(obs1, '-'))
        from pedido where numped = ?)"),
                         {numped})
        .toString();
}

} // namespace quotefixture
