// Printouts whose texts come from registers filled to their columns' full
// width and from figures of the largest size a shop reaches: each text keeps
// to the room its place on the paper has. The paper of every job is read for
// letters struck over other letters, bars or boxes and for texts cut at the
// paper's edge (tests/support/paper.h); each case checks besides that what
// the neighbouring field prints can still be read, and that a figure prints
// whole or, where it cannot fit, plainly as no figure.

#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include "app/reportwindow.h"
#include "core/session/logincontext.h"
#include "finance/financing/servicereceipt.h"
#include "finance/payroll/voucherreceipt.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"
#include "registers/customers/creditanalysisprint.h"
#include "reports/customers/customerlistprints.h"
#include "reports/sales/salespersonprint.h"
#include "sales/commission/commissionprint.h"
#include "sales/prints/productsaleprint.h"
#include "sales/warranty/warrantyprint.h"
#include "services/commissions/commissionprints.h"
#include "services/quotes/quoteprint.h"
#include "stock/production/lotprint.h"
#include "stock/production/materialsprint.h"
#include "stock/purchases/purchaseprint.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::TableRows;

namespace {

// A text of the column's full width: `start`, then W up to the width the
// schema gives the column.
QString full(const QString &table, const QString &column, const QString &start = {})
{
    // The widths come from the schema of the connected database, so a column that is made wider
    // lengthens the test's text by itself and the printout is tried at the new width without a
    // change here.
    const int width = tests::scalar(u"select character_maximum_length from information_schema.columns "
                                    u"where table_schema = database() and table_name = ? and column_name = ?"_s,
                                    {table, column})
                          .toInt();
    // A null or absent result turns into 0, which covers a misspelt table or column and also
    // numeric and date columns, since those have no character length. The run is aborted there,
    // because a width of 0 would give back just the short start and the printout would pass
    // without being tried at full width.
    if (width == 0)
        qFatal("no column %s.%s", qPrintable(table), qPrintable(column));
    // A column of 10 with the start "ANEL " gives "ANEL WWWWW". A start longer than the column
    // comes back whole, as leftJustified does not cut unless told to.
    return start.leftJustified(width, u'W');
}

// Number-like texts (codes, phones, documents) at their full width too.
QString digits(const QString &table, const QString &column)
{
    // With no start given, the text is nothing but W, so each letter turns into a 9: a column of 5
    // gives 99999. A start could not be passed through here without losing its own W's.
    return full(table, column).replace(u'W', u'9');
}

// The largest money figure the printouts are read for: 9.999.999,99.
const double kLargest = 9999999.99;

// Fields and values are paired by position, so both lists must keep the same order and there must
// be a value for each field. Keys keep their case and QVariantMap looks them up by case, so
// "Referencia" and "referencia" would be two entries.
QVariantMap mapOf(const QStringList &fields, const QVariantList &values)
{
    QVariantMap map;
    for (qsizetype i = 0; i < fields.size(); ++i)
        map.insert(fields.at(i), values.at(i));
    return map;
}

// Where a paper's run ends, in columns of the page (paperText's "..96" or
// "..95+3"); a run ending past column 96 reaches into the paper's margin.
QStringList runsPastColumn(const QString &paper, int column)
{
    // The first group takes the column after the two dots and the second the part after a plus
    // sign, if there is one: "..95+3" gives 95 and 3, "..96" gives 96 and an empty second group.
    // The lazy match before the dots stops at the first pair that fits.
    static const QRegularExpression run(u"^\\d+\\s+\\S+?\\.\\.(\\d+)(?:\\+(\\d+))?\\s"_s);
    QStringList past;
    for (const QString &row : paper.split(u'\n')) {
        // A row that does not have the form of a run, such as an empty one, is passed over. The
        // pattern therefore has to follow the form in which paperText writes its rows.
        const QRegularExpressionMatch m = run.match(row);
        // With 96 as the limit, "..96" and "..95+3" stay within it, while "..96+1" and "..97" are
        // collected. The whole row is kept, so the text that ran over can be told from the list.
        if (m.hasMatch() && (m.captured(1).toInt() > column ||
                             (m.captured(1).toInt() == column && !m.captured(2).isEmpty())))
            past << row;
    }
    return past;
}

} // namespace

// Each test slot builds its rows in memory, prints them through the real print function and reads
// the paper back as text. The database is asked for column widths alone. The slots share no data
// except the login that init() sets, so they can run singly or in any order.
class tst_TextosNoLugar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pedidoDeCompra();
    void orcamento();
    void reciboDeServico();
    void analiseDeCredito();
    void detalhamentoDaComissao();
    void renovacaoDeGarantia();
    void cupomNaoFiscal();
    void clientesPorVendedor();
    void vendasPorVendedor();
    void reciboDeVale();
    void reciboDeComissaoDoServico();
    void controleDeMateriais();
    void listaDoCarregamento();

private:
    // The login found by init(), held so that cleanup() can put it back once the test has used the
    // long one.
    QString m_login;
};

// Qt Test calls this before each slot, so each printout that shows the login gets it at full
// length. The base class goes first, so what is saved is the login as it stands after the common
// setup.
void tst_TextosNoLugar::init()
{
    TestCase::init();
    m_login = CurrentLogin;
    // A login of the full 20 letters a user may have.
    CurrentLogin = u"ADMINISTRADORWWWWWWW"_s;
}

// Called after each slot, also when one of its checks failed, so the long login does not stay
// behind in the global. It undoes init() in reverse order: the login first, the common setup last.
void tst_TextosNoLugar::cleanup()
{
    CurrentLogin = m_login;
    TestCase::cleanup();
}

// Two lines go on one order, alike except for their prices, so that the usual price and the
// largest one are tried in the same table and on the same paper.
void tst_TextosNoLugar::pedidoDeCompra()
{
    purchases::OrderPaper paper;
    paper.company = {{u"razaosocial"_s, full(u"cadempresa"_s, u"razaosocial"_s, u"JOIAS CENTRAL "_s)},
                     {u"cnpj"_s, digits(u"cadempresa"_s, u"cnpj"_s)},
                     {u"ie"_s, digits(u"cadempresa"_s, u"ie"_s)},
                     {u"endereco"_s, full(u"cadempresa"_s, u"endereco"_s, u"RUA A "_s)},
                     {u"bairro"_s, full(u"cadempresa"_s, u"bairro"_s, u"CENTRO "_s)},
                     {u"cidade"_s, full(u"cadempresa"_s, u"cidade"_s, u"LIMEIRA "_s)},
                     {u"uf"_s, u"SP"_s},
                     {u"cep"_s, u"13480-000"_s},
                     {u"telefone"_s, digits(u"cadempresa"_s, u"telefone"_s)},
                     {u"email"_s, full(u"cadempresa"_s, u"email"_s, u"LOJA@"_s)}};
    // The order and its supplier come in one map. The obs text is padded to a fixed 300 letters
    // instead of a schema width, and the order number and supplier code are given as many digits
    // as the checks below look for.
    paper.order = {{u"fornecedor"_s, full(u"cadfornec"_s, u"fornecedor"_s, u"DISTRIBUIDORA SUL "_s)},
                   {u"CodFornec"_s, 9999999},
                   {u"endereco"_s, full(u"cadfornec"_s, u"endereco"_s, u"RUA B "_s)},
                   {u"numero"_s, digits(u"cadfornec"_s, u"numero"_s)},
                   {u"NumPed"_s, 123456789},
                   {u"cidade"_s, full(u"cadfornec"_s, u"cidade"_s, u"CAMPINAS "_s)},
                   {u"DtPedido"_s, QDate(2026, 3, 16)},
                   {u"bairro"_s, full(u"cadfornec"_s, u"bairro"_s, u"JARDIM "_s)},
                   {u"tel1"_s, digits(u"cadfornec"_s, u"tel1"_s)},
                   {u"cpf"_s, QString()},
                   {u"cgc"_s, digits(u"cadfornec"_s, u"cgc"_s)},
                   {u"cep"_s, digits(u"cadfornec"_s, u"cep"_s)},
                   {u"obs"_s, u"ENTREGAR "_s.leftJustified(300, u'W')},
                   {u"ie"_s, digits(u"cadfornec"_s, u"ie"_s)}};
    // These eight names and the values of the line below go together by position. Positions 5 and
    // 7, vlunit and vlliq, are the ones replaced for the second line, so a field added before them
    // means changing those indexes too.
    const QStringList fields{u"Referencia"_s, u"codfabricante"_s, u"descricao"_s, u"qtde"_s, u"und"_s,
                             u"vlunit"_s,     u"desconto"_s,      u"vlliq"_s};
    const QVariantList line{full(u"cadprod"_s, u"Referencia"_s, u"AN"_s),
                            digits(u"cadprod"_s, u"codfabricante"_s),
                            full(u"cadprod"_s, u"descricao"_s, u"ANEL "_s),
                            1,
                            full(u"pedidocompraitens"_s, u"und"_s, u"UN"_s),
                            999999.99,
                            0.0,
                            999999.99};
    // The map takes its own copy of the values, so the later change of prices leaves this first
    // line at 999.999,99.
    paper.lines = {mapOf(fields, line)};
    // A price of 9.999.999,99 has no room between its bars at the line's
    // pitch: it prints whole in the same room at a smaller one.
    QVariantList largest = line;
    // Both amounts of the line grow from ten printed characters, 999.999,99, to twelve,
    // 9.999.999,99. The copy of the list is changed and the original is left alone.
    largest[5] = largest[7] = kLargest;
    paper.lines.append(mapOf(fields, largest));
    paper.login = CurrentLogin;
    platform::PrintJob job(MatrixPrintProfile(u"Pedido de Compra"_s));
    purchases::printPurchaseOrder(job, paper);
    // The paper becomes a list of separate texts, and contains() on a list compares whole entries.
    // A text that was cut short, or printed as one with its neighbour, therefore does not match,
    // which is what makes these checks strict.
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    // The order's number and the supplier's code stay readable beside the
    // supplier's name and address.
    QVERIFY(printed.contains(u"Pedido.....: 123456789"_s));
    QVERIFY(printed.contains(u"Cod. Fornec: 9999999"_s));
    // The padding counts the label as well: 13 characters of "Fornecedor.: " and 54 of the name
    // make the 67 expected here. If the room for the name changes, this number changes with it.
    QVERIFY(printed.contains(u"Fornecedor.: DISTRIBUIDORA SUL "_s.leftJustified(67, u'W')));
    // This figure comes from the first line of the order and the next one from the second, so each
    // price size is looked for by itself.
    QVERIFY(printed.contains(u"999.999,99"_s));
    QVERIFY(printed.contains(u"9.999.999,99"_s));
    // A row of eleven asterisks must not stand as a text of its own. With the check before it,
    // this shows that the largest price came out as a figure.
    QVERIFY(!printed.contains(QString(11, u'*')));
}

// One row carries the order, the customer and the item together, in the shape of a joined query.
// Texts of the frame, the item table and the signature can thus all be tried at full width from a
// single line.
void tst_TextosNoLugar::orcamento()
{
    const QStringList fields{u"numped"_s, u"dtpedido"_s, u"HrPedido"_s, u"usuariodig"_s, u"obs1"_s,
                             u"codcli"_s, u"cliente"_s, u"endereco"_s, u"numero"_s, u"bairro"_s,
                             u"cidade"_s, u"cep"_s, u"tel1"_s, u"qt"_s, u"punit"_s, u"vldesc"_s,
                             u"vlliq"_s, u"obs"_s, u"indiceDoPedido"_s, u"indouroPI"_s, u"referencia"_s,
                             u"descricao"_s, u"und"_s, u"cormiudeza"_s, u"indouro"_s};
    const QString cliente = full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s);
    // The values follow the 25 field names in order. obs1 is padded to 200 letters and obs to 40.
    // Of obs just the first eight letters, "GRAVAR N", are looked for further down, since 36
    // letters of description and three of separator come before them, 47 in all.
    const QVariantList row{123456789, QDate(2026, 3, 16), QTime(10, 30), full(u"pedido"_s, u"usuariodig"_s, u"MARIA"_s),
                           u"OBS "_s.leftJustified(200, u'W'), 9999999, cliente,
                           full(u"cadcliente"_s, u"endereco"_s, u"RUA C "_s), digits(u"cadcliente"_s, u"numero"_s),
                           full(u"cadcliente"_s, u"bairro"_s, u"CENTRO "_s),
                           full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s), digits(u"cadcliente"_s, u"cep"_s),
                           digits(u"cadcliente"_s, u"tel1"_s), 1, 99999.999, 0.0, 999999.99,
                           u"GRAVAR NOME "_s.leftJustified(40, u'W'), 1.5, 0.0,
                           full(u"cadprod"_s, u"Referencia"_s, u"AN"_s), full(u"cadprod"_s, u"descricao"_s, u"ANEL "_s),
                           full(u"cadprod"_s, u"und"_s, u"UN"_s), QString(), 0.0};
    TableRows rows(fields, {row});
    // The totals are set apart from the row, at 9.999.999,99 against the row's 999.999,99, so they
    // do not add up and are not meant to. The quote holds the address of the rows, which must stay
    // alive until printQuote has returned.
    QuotePrint quote{.lines = &rows, .pieces = Money(1), .gross = Money::fromDouble(kLargest),
                     .net = Money::fromDouble(kLargest), .printedBy = CurrentLogin};
    platform::PrintJob job(MatrixPrintProfile(u"Orçamento"_s));
    printQuote(job, quote);
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    QVERIFY(printed.contains(u"Cod. Cli...: 9999999"_s));
    QVERIFY(printed.contains(u"Pedido.....: 123456789"_s));
    // Again the label is part of the 67 characters: 13 for "Cliente....: " and 54 for the name.
    QVERIFY(printed.contains(u"Cliente....: JOSE DA SILVA "_s.leftJustified(67, u'W')));
    // The description and the observation share their column up to the bar.
    QVERIFY(printed.contains(u"ANEL "_s.leftJustified(36, u'W') + u" | GRAVAR N"_s));
    // The signing name keeps to the page, beside the frame's bar.
    QVERIFY(printed.contains(u'|' + cliente.left(48)));
    // The unit price is expected with three decimals and the net amount after it with two, so
    // 99999.999 must not be rounded up to 100.000,00.
    QVERIFY(printed.contains(u"99.999,999"_s));
    QVERIFY(printed.contains(u"999.999,99"_s));
}

// The receipt is filled field by field, with each register text at its column's width, and holds a
// single service line.
void tst_TextosNoLugar::reciboDeServico()
{
    finance::ServiceReceipt r;
    r.number = 123;
    r.date = QDate(2026, 3, 16);
    r.customer = full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s);
    r.customerCity = full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s);
    r.customerState = u"SP"_s;
    r.customerCnpj = digits(u"cadcliente"_s, u"cnpj"_s);
    r.tradeName = full(u"cadempresa"_s, u"fantasia"_s, u"JOIAS CENTRAL "_s);
    r.companyName = full(u"cadempresa"_s, u"razaosocial"_s, u"JOIAS CENTRAL LTDA "_s);
    r.message = full(u"cadempresa"_s, u"mensagem"_s, u"OBRIGADO "_s);
    r.companyCnpj = digits(u"cadempresa"_s, u"cnpj"_s);
    r.companyIe = digits(u"cadempresa"_s, u"ie"_s);
    r.companyCity = full(u"cadempresa"_s, u"cidade"_s, u"LIMEIRA "_s);
    r.companyState = u"SP"_s;
    // The total is given and not multiplied out: 999 times 9999.99 would be 9.989.990,01, while
    // the figure looked for below is that of kLargest. Description and unit have fixed lengths,
    // 100 and 10 letters.
    r.lines = {{.description = u"CONSERTO "_s.leftJustified(100, u'W'), .unit = u"UNWWWWWWWW"_s, .quantity = 999,
                .unitPrice = Money::fromDouble(9999.99), .total = Money::fromDouble(kLargest)}};
    platform::PrintJob job(platform::PrintProfile{.title = u"Recibo"_s});
    finance::printServiceReceipt(job, r);
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    // Matching the number as a whole text shows that no letter of the long trade name was printed
    // into it.
    QVERIFY(printed.contains(u"Recibo No: 123"_s));
    // The expanded trade name, centred, keeps clear of the number.
    QVERIFY(printed.contains(u"JOIAS CENTRAL "_s.leftJustified(27, u'W')));
    // The total within the page's 96 columns: smaller, without its dots.
    QVERIFY(printed.contains(u"9999999,99"_s));
}

// The customer has both a cpf and a cnpj, two phones and the largest amounts at once, a fuller row
// than most customers would give, so that each place on the paper is filled.
void tst_TextosNoLugar::analiseDeCredito()
{
    TableRows customer({u"cliente"_s, u"cpf"_s, u"cnpj"_s, u"endereco"_s, u"numero"_s, u"tel1"_s, u"tel2"_s,
                        u"bairro"_s, u"cidade"_s, u"uf"_s},
                       {{full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s), digits(u"cadcliente"_s, u"cpf"_s),
                         digits(u"cadcliente"_s, u"cnpj"_s), full(u"cadcliente"_s, u"endereco"_s, u"RUA C "_s),
                         digits(u"cadcliente"_s, u"numero"_s), digits(u"cadcliente"_s, u"tel1"_s),
                         digits(u"cadcliente"_s, u"tel2"_s), full(u"cadcliente"_s, u"bairro"_s, u"CENTRO "_s),
                         full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s), u"SP"_s}});
    TableRows titles({u"moeda"_s, u"dtfaturamento"_s, u"dtvencimento"_s, u"dias"_s, u"vlliq"_s},
                     {{full(u"cadmoeda"_s, u"moeda"_s, u"CHEQUE "_s), QDate(2026, 1, 5), QDate(2026, 2, 5), 9999,
                       kLargest}});
    TableRows figures({u"compras"_s, u"aberto"_s, u"atraso"_s, u"quitado"_s, u"maxatraso"_s, u"qtatrasados"_s,
                       u"limcred"_s, u"disponivel"_s},
                      {{kLargest, kLargest, kLargest, kLargest, 9999, 9999, kLargest, kLargest}});
    // The same one-row table serves as open and as settled titles, so its amount is due on paper
    // once in each list. The tables are handed over by address and have to outlive the printing.
    CreditAnalysisPrint data{.customer = platform::PrintContext(customer, 0), .open = &titles, .settled = &titles,
                             .figures = &figures};
    platform::PrintJob job(MatrixPrintProfile(u"Análise de Crédito"_s));
    printCreditAnalysis(job, data);
    const QString paper = tests::paperText(job);
    const QStringList printed = tests::printedTexts(paper);
    QVERIFY(printed.contains(u"CPF.....: "_s + digits(u"cadcliente"_s, u"cpf"_s)));
    // Both phones are expected in one text, joined by a slash, so the second must come out whole
    // behind a first one of full width.
    QVERIFY(printed.contains(u"Telefone: "_s + digits(u"cadcliente"_s, u"tel1"_s) + u'/' +
                             digits(u"cadcliente"_s, u"tel2"_s)));
    QVERIFY(printed.contains(u"05/01/2026"_s));
    // Six of the summary's fields hold the largest amount, and the shared title adds one in each
    // of its two lists, which makes eight. The count is a lower bound, so further totals on the
    // paper do not break it.
    QVERIFY(printed.count(u"9.999.999,99"_s) >= 8);
    // Every amount ends within the page's 96 columns.
    QCOMPARE(runsPastColumn(paper, 96), QStringList());
}

void tst_TextosNoLugar::detalhamentoDaComissao()
{
    TableRows titles({u"dtquitacao"_s, u"codcli"_s, u"cliente"_s, u"moeda"_s, u"Valor"_s, u"perc"_s, u"comissao"_s},
                     {{QDate(2026, 3, 16), 9999999, full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s),
                       full(u"cadmoeda"_s, u"moeda"_s, u"CHEQUE "_s), 999999.99, 99.99, 99999.99}});
    // The totals of the summary are larger than the one title's amounts, so the foot of the report
    // is tried with wider figures than its lines.
    sales::CommissionTitles summary{.nome = full(u"cadfunc"_s, u"nome"_s, u"MARIA VENDEDORA "_s),
                                    .period = {u"01/03/2026"_s, u"31/03/2026"_s},
                                    .venda = Money::fromDouble(kLargest),
                                    .comissao = Money::fromDouble(kLargest)};
    // This print function takes no job from the caller, so it is run inside previewedPaper, which
    // gives back the paper in the form that printedTexts reads. The lambda refers to the local
    // rows and summary, which must be alive while it runs.
    const QString paper = tests::previewedPaper([&] { sales::printCommissionTitles(nullptr, titles, summary); });
    const QStringList printed = tests::printedTexts(paper);
    QVERIFY(printed.contains(u"Impresso por: "_s + CurrentLogin));
    // Label and name must form one text, so the name at its full width has to follow the label
    // uncut.
    QVERIFY(printed.contains(u"Vendedor(a): "_s + summary.nome));
    QVERIFY(printed.contains(u"999.999,99"_s));
    QVERIFY(printed.contains(u"99,99 %"_s));
}

void tst_TextosNoLugar::renovacaoDeGarantia()
{
    // One phone serves for both fields, so the expected line can be put together from the same
    // value twice.
    const QString tel1 = digits(u"cadcliente"_s, u"tel1"_s);
    // The address arrives with its number already joined, so it is ten characters longer than the
    // column it comes from. The days in vencimento are negative, which adds a sign to the four
    // digits.
    TableRows rows({u"dtvencimento"_s, u"dtpedido"_s, u"DiasGarantia"_s, u"codcliente"_s, u"cliente"_s, u"cnpj"_s,
                    u"cpf"_s, u"vencimento"_s, u"endereco"_s, u"bairro"_s, u"cidade"_s, u"descricao"_s, u"qt"_s,
                    u"punit"_s, u"tel1"_s, u"tel2"_s},
                   {{QDate(2026, 3, 16), QDate(2025, 3, 16), 365, 9999999,
                     full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s), digits(u"cadcliente"_s, u"cnpj"_s),
                     digits(u"cadcliente"_s, u"cpf"_s), -9999,
                     full(u"cadcliente"_s, u"endereco"_s, u"RUA C "_s).append(u", 99999999"_s),
                     full(u"cadcliente"_s, u"bairro"_s, u"CENTRO "_s), full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s),
                     full(u"cadprod"_s, u"descricao"_s, u"ANEL "_s), 9999, kLargest, tel1, tel1}});
    const QString paper = tests::previewedPaper(
        [&] { sales::printWarrantyRenewals(nullptr, rows, u"01/03/2026 a 31/03/2026"_s, QString()); });
    const QStringList printed = tests::printedTexts(paper);
    // The phones read whole beside a description of full width.
    QVERIFY(printed.contains(u"Fone(s) : "_s + tel1 + u' ' + tel1));
    QVERIFY(printed.contains(u"CNPJ    : "_s + digits(u"cadcliente"_s, u"cnpj"_s)));
    // Quantity and unit price share one text, and the price is not multiplied: 9999 pieces still
    // show 9.999.999,99.
    QVERIFY(printed.contains(u"Qt./Pr. : 9999 R$ 9.999.999,99"_s));
}

// The coupon goes on a narrow roll, so the full-width names are longer than a line, and the checks
// look for their first 48 letters instead of the whole text.
void tst_TextosNoLugar::cupomNaoFiscal()
{
    const QString cliente = full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s);
    TableRows lines({u"numped"_s, u"dtpedido"_s, u"tipopedido"_s, u"vlliquido"_s, u"codcli"_s, u"cliente"_s,
                     u"fantasia"_s, u"endereco"_s, u"numero"_s, u"bairro"_s, u"cidade"_s, u"uf"_s, u"cep"_s,
                     u"tel1"_s, u"cpf"_s, u"cnpj"_s, u"ie"_s, u"codprod"_s, u"referencia"_s, u"descricao"_s,
                     u"und"_s, u"qt"_s, u"punit"_s, u"vlliq"_s},
                    {{123456789, QDate(2026, 3, 16), 1, kLargest, 9999999, cliente,
                      full(u"cadcliente"_s, u"fantasia"_s, u"ANA JOIAS "_s),
                      full(u"cadcliente"_s, u"endereco"_s, u"RUA C "_s), digits(u"cadcliente"_s, u"numero"_s),
                      full(u"cadcliente"_s, u"bairro"_s, u"CENTRO "_s), full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s),
                      u"SP"_s, digits(u"cadcliente"_s, u"cep"_s), digits(u"cadcliente"_s, u"tel1"_s),
                      digits(u"cadcliente"_s, u"cpf"_s), digits(u"cadcliente"_s, u"cnpj"_s),
                      digits(u"cadcliente"_s, u"ie"_s), 9999999, full(u"cadprod"_s, u"Referencia"_s, u"AN"_s),
                      full(u"cadprod"_s, u"descricao"_s, u"ANEL "_s), full(u"cadprod"_s, u"und"_s, u"UN"_s), 1,
                      kLargest, kLargest}});
    TableRows company({u"fantasia"_s, u"razaosocial"_s, u"cnpj"_s, u"endereco"_s, u"bairro"_s, u"cep"_s,
                       u"cidade"_s, u"uf"_s, u"telefone"_s},
                      {{full(u"cadempresa"_s, u"fantasia"_s, u"JOIAS CENTRAL "_s),
                        full(u"cadempresa"_s, u"razaosocial"_s, u"JOIAS CENTRAL LTDA "_s),
                        digits(u"cadempresa"_s, u"cnpj"_s), full(u"cadempresa"_s, u"endereco"_s, u"RUA A "_s),
                        full(u"cadempresa"_s, u"bairro"_s, u"CENTRO "_s), digits(u"cadempresa"_s, u"cep"_s),
                        full(u"cadempresa"_s, u"cidade"_s, u"LIMEIRA "_s), u"SP"_s,
                        digits(u"cadempresa"_s, u"telefone"_s)}});
    TableRows installments({u"forma"_s, u"valor"_s},
                           {{full(u"cadmoeda"_s, u"moeda"_s, u"CARTAO "_s), kLargest}});
    // Lines, company and installments stay in local tables that the order refers to. They must
    // live until the coupon is printed.
    ProductSalePrint order{.lines = &lines, .company = platform::PrintContext(company, 0),
                           .installments = &installments, .net = Money::fromDouble(kLargest),
                           .typist = full(u"cadfunc"_s, u"nome"_s, u"MARIA "_s), .login = CurrentLogin};
    // The profile is made from the order itself, so the order has to be complete before the job is
    // created.
    platform::PrintJob job(couponProfile(order));
    printCoupon(job, order);
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    // The roll's 48 columns.
    QVERIFY(printed.contains(cliente.left(48)));
    QVERIFY(printed.contains(u"ANEL "_s.leftJustified(48, u'W')));
    // The largest amount is set in five places: the order's net value, the item's price and its
    // net, the installment, and the total of the sale. At least three of them must come out as
    // whole figures.
    QVERIFY(printed.count(u"9.999.999,99"_s) >= 3);
}

void tst_TextosNoLugar::clientesPorVendedor()
{
    // Three phone fields share the one value, taken at the width of tel1, so the phones' line is
    // as long as three full numbers make it.
    const QString tel = digits(u"cadcliente"_s, u"tel1"_s);
    TableRows rows({u"cliente"_s, u"fantasia"_s, u"endereco"_s, u"numero"_s, u"cidade"_s, u"uf"_s, u"bairro"_s,
                    u"tel1"_s, u"tel2"_s, u"tel3"_s, u"ultdata"_s, u"cnpj"_s, u"ie"_s, u"cpf"_s, u"ultped"_s,
                    u"ultvalor"_s},
                   {{full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s),
                     full(u"cadcliente"_s, u"fantasia"_s, u"ANA JOIAS "_s),
                     full(u"cadcliente"_s, u"endereco"_s, u"RUA C "_s), digits(u"cadcliente"_s, u"numero"_s),
                     full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s), u"SP"_s,
                     full(u"cadcliente"_s, u"bairro"_s, u"CENTRO "_s), tel, tel, tel, QDate(2026, 3, 16),
                     digits(u"cadcliente"_s, u"cnpj"_s), digits(u"cadcliente"_s, u"ie"_s),
                     digits(u"cadcliente"_s, u"cpf"_s), 123456789, kLargest}});
    SalespersonCustomers list{.cidade = full(u"cadcliente"_s, u"cidade"_s, u"LIMEIRA "_s),
                              .vendedor = full(u"cadfunc"_s, u"nome"_s, u"MARIA VENDEDORA "_s),
                              .tipo = u"TODOS"_s,
                              .periodo = u"01/01/2026 a 31/03/2026"_s};
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Clientes por Vendedor"_s));
    printSalespersonCustomers(job, rows, list);
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    QVERIFY(printed.contains(u"Vendedor(a): "_s + list.vendedor));
    QVERIFY(printed.contains(u"Impresso por: "_s + CurrentLogin));
    // A date behind its label with no space between them is one text, so a neighbour running into
    // it would show here.
    QVERIFY(printed.contains(u"Ult.Comp:16/03/2026"_s));
    QVERIFY(printed.contains(u"CPF.....:"_s + digits(u"cadcliente"_s, u"cpf"_s)));
    QVERIFY(printed.contains(u"Vl.Pedid:R$ 9.999.999,99"_s));
}

// Two reports are printed one after the other: the totals by salesperson, then the orders of one
// salesperson. Each has a job of its own, so the counts of one do not take in the paper of the
// other.
void tst_TextosNoLugar::vendasPorVendedor()
{
    const QString nome = full(u"cadfunc"_s, u"nome"_s, u"MARIA VENDEDORA "_s);
    TableRows salespeople({u"nome"_s, u"total"_s}, {{nome, kLargest}});
    platform::PrintJob summary(MatrixPrintProfile(u"Relação de Vendas por Vendedor"_s));
    printSalespersonSummary(summary, salespeople,
                            {.d1 = u"01/03/2026"_s, .d2 = u"31/03/2026"_s, .filtro = u"Dt. Pedido"_s,
                             .valor = kLargest});
    QStringList printed = tests::printedTexts(tests::paperText(summary));
    QVERIFY(printed.contains(nome.left(48)));
    // Exactly two: the salesperson's total and the grand total of the report. An exact count also
    // fails when a figure is printed once too often.
    QCOMPARE(printed.count(u"9.999.999,99"_s), 2);

    const QString cliente = full(u"cadcliente"_s, u"cliente"_s, u"JOSE DA SILVA "_s);
    TableRows orders({u"dtpedido"_s, u"numped"_s, u"codcli"_s, u"cliente"_s, u"vlliquido"_s},
                     {{QDate(2026, 3, 16), 123456789, 9999999, cliente, kLargest}});
    platform::PrintJob list(MatrixPrintProfile(u"Relação de Pedidos"_s));
    printSalespersonOrders(list, orders,
                           {.d1 = u"01/03/2026"_s, .d2 = u"31/03/2026"_s, .filtro = u"Dt. Pedido"_s,
                            .vendedor = nome, .quantidade = 1, .valor = kLargest});
    const QString paper = tests::paperText(list);
    printed = tests::printedTexts(paper);
    // The customer's name gets 49 letters here, one more than the salesperson's name in the
    // summary. left() gives the whole name if the column is shorter than that.
    QVERIFY(printed.contains(cliente.left(49)));
    // One figure is the order's net value, the other the total passed in for the list.
    QCOMPARE(printed.count(u"9.999.999,99"_s), 2);
    QVERIFY(printed.contains(u"123456789"_s));
}

void tst_TextosNoLugar::reciboDeVale()
{
    // A history of a thousand letters in words of several lengths.
    QStringList words;
    // Words of 1 to 13 equal letters, "A BB CCC" and so on, give line breaks at many different
    // places. Thirteen words with their spaces take 104 characters, so the 127th word brings the
    // text to exactly 1000.
    for (int i = 0; words.join(u' ').size() < 1000; ++i)
        words << QString(1 + i % 13, QChar(u'A' + i % 26));
    // With these word lengths the cut and the trim take nothing away. They keep the text within
    // 1000 letters, and free of a space at its end, if the lengths above are changed.
    const QString history = words.join(u' ').left(1000).trimmed();
    TableRows voucher({u"valor"_s, u"historico"_s, u"dtvale"_s, u"nome"_s, u"cpf"_s},
                      {{kLargest, history, QDate(2026, 3, 16), full(u"cadfunc"_s, u"nome"_s, u"JOAO "_s),
                        digits(u"cadfunc"_s, u"cpf"_s)}});
    platform::PrintJob job(finance::voucherReceiptProfile());
    finance::printVoucherReceipt(job, platform::PrintContext(voucher, 0));
    const QString paper = tests::paperText(job);
    // Every letter of the history on paper, at its words' breaks.
    QStringList historyLines;
    for (const QString &row : paper.split(u'\n')) {
        const int line = row.left(2).toInt();
        if (line >= 9 && line <= 19)
            historyLines << tests::printedTexts(row).join(u' ');
    }
    // Joined with single spaces, the lines equal the history only if each break fell on a space. A
    // word split over two lines would gain a space, and a lost or repeated word would show as
    // well.
    QCOMPARE(historyLines.join(u' '), history);
    QVERIFY(tests::printedTexts(paper).contains(u"R$ 9.999.999,99"_s));
}

void tst_TextosNoLugar::reciboDeComissaoDoServico()
{
    const QString razao = full(u"cadempresa"_s, u"razaosocial"_s, u"JOIAS CENTRAL LTDA "_s);
    services::SettlementReceipt r{.nome = full(u"cadfunc"_s, u"nome"_s, u"MARIA VENDEDORA "_s),
                                  .cpf = digits(u"cadfunc"_s, u"cpf"_s),
                                  .comissao = Money::fromDouble(kLargest),
                                  .historico = u"REFERENTE A MARCO "_s.leftJustified(250, u'W'),
                                  .fantasia = full(u"cadempresa"_s, u"fantasia"_s, u"JOIAS CENTRAL "_s),
                                  .razaosocial = razao,
                                  .cnpj = digits(u"cadempresa"_s, u"cnpj"_s),
                                  .cidade = full(u"cadempresa"_s, u"cidade"_s, u"LIMEIRA "_s),
                                  .dia = QDate(2026, 3, 16)};
    const QString paper = tests::previewedPaper([&] { services::printSettlementReceipt(nullptr, r); });
    // The texts are joined into one string, so contains() here looks for a part of the paper and
    // not for a whole entry as in the other tests. A text next to others on its line can still be
    // found.
    const QString printed = tests::printedTexts(paper).join(u' ');
    // The company's legal name and the whole history reach paper.
    QVERIFY(printed.contains(razao));
    // The piece looked for is 18 letters of opening words and 78 W's. The W's must come from a
    // single printed text, because a break among them would put a space there.
    QVERIFY(printed.contains(r.historico.left(96)));
    QVERIFY(printed.contains(u"9.999.999,99"_s));
    QVERIFY(printed.contains(u"CNPJ: "_s + r.cnpj));
}

void tst_TextosNoLugar::controleDeMateriais()
{
    const QList<production::MaterialRow> rows{
        {.code = digits(u"cadprod"_s, u"Referencia"_s), .description = full(u"cadprod"_s, u"descricao"_s, u"FIO "_s),
         .unit = full(u"cadprod"_s, u"und"_s, u"KG"_s), .qt = 1234567.5}};
    platform::PrintJob job(MatrixPrintProfile(u"Controle de Materiais"_s));
    // The same list goes in for both parts of the report, so the counts of two below show that
    // each part printed its quantity and description.
    production::printRawMaterials(job, rows, rows);
    const QStringList printed = tests::printedTexts(tests::paperText(job));
    // Quantities are expected with three decimals, so 1234567.5 has to show as 1.234.567,500,
    // thirteen characters wide.
    QCOMPARE(printed.count(u"1.234.567,500"_s), 2);
    QCOMPARE(printed.count(u"FIO "_s.leftJustified(59, u'W')), 2);
}

void tst_TextosNoLugar::listaDoCarregamento()
{
    const production::CompanyHeader company{full(u"cadempresa"_s, u"fantasia"_s, u"JOIAS CENTRAL "_s),
                                            digits(u"cadempresa"_s, u"cnpj"_s), digits(u"cadempresa"_s, u"ie"_s),
                                            digits(u"cadempresa"_s, u"telefone"_s), digits(u"cadempresa"_s, u"fax"_s),
                                            full(u"cadempresa"_s, u"mensagem"_s, u"OBRIGADO "_s)};
    // The fixed words, the number and the dash take 57 characters. The 127 looked for below
    // therefore leave up to 70 letters for the lot's name.
    const QString title =
        u"MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: 9999999 - "_s + full(u"cadlote"_s, u"lote"_s, u"LOTE "_s);
    const QList<production::LotRow> rows{{.code = u"9999999999"_s,
                                          .description = full(u"cadprod"_s, u"descricao"_s, u"FIO "_s),
                                          .qt = 1234.5,
                                          .predio = u"99999"_s,
                                          .rua = u"99999"_s,
                                          .nivel = u"99999"_s,
                                          .apto = u"99999"_s}};
    // The list is printed without and then with the four address columns, as these take room from
    // the same line. Each pass makes a new job, so nothing is counted twice.
    for (const bool address : {false, true}) {
        platform::PrintJob job(MatrixPrintProfile(u"Materiais"_s));
        production::printLotList(job, company, title, 80, rows, address);
        const QString paper = tests::paperText(job);
        const QStringList printed = tests::printedTexts(paper);
        QVERIFY(printed.contains(u"1.234,500"_s));
        QVERIFY(printed.contains(u"Quantidade"_s));
        // The title, condensed, reaches the lot's name.
        QVERIFY(printed.contains(title.left(127)));
        // The four are predio, rua, nivel and apto. Entries are compared whole, so the ten-digit
        // code, though made of nines too, is not among them.
        if (address)
            QCOMPARE(printed.count(u"99999"_s), 4);
    }
}

// Supplies the program's main function for this test class. The class is declared in a source file
// with Q_OBJECT, so the moc output has to be included after it for the slots to be found.
TARVELO_TEST_MAIN(tst_TextosNoLugar)
#include "tst_textosnolugar.moc"
