#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/radiogroup.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026. Outgoing invoices: 1 a sale, 2 a service, 3 a sale of
// CFOP 6108 (not registered), 4 cancelled, 5 an own entry invoice, 6 before
// the period. Incoming invoice 20 of a supplier.
void seed()
{
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"nfentradas"_s, u"nfentradasitens"_s,
                     u"cadcliente"_s, u"cadcfop"_s, u"cadprod"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'ANA LIMA'), (2, 'BRUNO COSTA')"_s);
    tests::exec(u"insert into cadcfop (cfop, Descricao) values (5102, 'VENDA'), (5933, 'SERVICO')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao) values (1, 'ANEL'), (2, 'BRINCO'), (3, 'CORRENTE')"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, vlprod, vlnota, "
                u"EntSai, dtcancel, tipo) values "
                u"(1, 101, '1', '5102', '2026-03-10', 1, 100, 110, 'SAIDA', null, 'A'), "
                u"(2, 102, '1', '5933', '2026-03-11', 2, 50, 50, 'SAIDA', null, 'S'), "
                u"(3, 103, '1', '6108', '2026-03-09', 2, 30, 30.5, 'SAIDA', null, 'A'), "
                u"(4, 104, '1', '5102', '2026-03-12', 1, 999, 999, 'SAIDA', '2026-03-13', 'A'), "
                u"(5, 105, '1', '5102', '2026-03-12', 1, 70, 70, 'ENTRADA', null, 'A'), "
                u"(6, 106, '1', '5102', '2026-01-12', 1, 80, 80, 'SAIDA', null, 'A')"_s);
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod, und, qtsaida, dtsaida) values "
                u"(1, 101, 1, 'UN', 2, '2026-03-10'), (1, 101, 1, 'UN', 2, '2026-03-10'), "
                u"(4, 104, 1, 'UN', 9, '2026-03-12'), (2, 102, 2, 'UN', 1, '2026-03-11')"_s);
    tests::exec(u"insert into nfentradas (numtransent, numnota, dtentrada, tipo) values (20, 501, '2026-03-05', 'A')"_s);
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codprod, und, qtent) values "
                u"(20, 501, 1, 'CX', 10), (20, 501, 3, 'UN', 4)"_s);
}

} // namespace

class tst_NotasFiscais : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsValidOutgoingInvoicesByFilter_data();
    void listsValidOutgoingInvoicesByFilter();
    void printsTheOutgoingList();
    void movesProductsThroughInvoices();
};

void tst_NotasFiscais::init()
{
    TestCase::init();
    seed();
}

void tst_NotasFiscais::listsValidOutgoingInvoicesByFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("totals");
    QTest::newRow("Somente Vendas") << 0 << u"101"_s << QStringList{u"01"_s, u"100,00"_s, u"110,00"_s};
    QTest::newRow("Somente Serviços") << 1 << u"102"_s << QStringList{u"01"_s, u"50,00"_s, u"50,00"_s};
    QTest::newRow("Todas") << 2 << u"103,101,102"_s << QStringList{u"03"_s, u"180,00"_s, u"190,50"_s};
    QTest::newRow("Todas Exceto Serviços") << 3 << u"103,101"_s << QStringList{u"02"_s, u"130,00"_s, u"140,50"_s};
}

void tst_NotasFiscais::listsValidOutgoingInvoicesByFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, notes);
    QFETCH(QStringList, totals);
    TfrmRelNFSaidas w;
    w.rgFiltros->setItemIndex(filter);
    Q_EMIT w.rgFiltros->itemClicked(filter);
    QStringList listed;
    for (const QString &row : gridRows(w.DBGrid1))
        listed << row.section(u'|', 4, 4);
    QCOMPARE(listed.join(u','), notes);
    QCOMPARE((QStringList{child<QLabel>(&w, "lblQuantidade")->text(), child<QLabel>(&w, "lblTotalProdutos")->text(),
                          child<QLabel>(&w, "lblTotalNotas")->text()}),
             totals);
}

void tst_NotasFiscais::printsTheOutgoingList()
{
    TfrmRelNFSaidas w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The invoice of an unregistered CFOP is listed and counted, but not in the summary.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  29+5..62+5      32  Relacao de Notas Fiscais de Saidas\n"
        u"02  31..61          32  Periodo:14/02/2026 a 16/03/2026\n"
        u"03  39+5..52+5      32  Todas as Notas\n"
        u"05  1..4+9          64  Emissao\n"
        u"05  10..11+8        64  Nota\n"
        u"05  20..23+9        64  Cliente\n"
        u"05  55..57+5        64  Serie\n"
        u"05  60..61+8        64  CFOP\n"
        u"05  65..69+6        64  Vl. Prod\n"
        u"05  80..84+6        64  Vl. Nota\n"
        u"06  1..7            64  09/03/2026\n"
        u"06  10..11+1        64  103\n"
        u"06  20..26+7        64  BRUNO COSTA\n"
        u"06  55..56+1        64  001\n"
        u"06  60..61+8        64  6108\n"
        u"06  67+8..70+3      64  30,00\n"
        u"06  82+8..85+3      64  30,50\n"
        u"07  1..7            64  10/03/2026\n"
        u"07  10..11+1        64  101\n"
        u"07  20..24+6        64  ANA LIMA\n"
        u"07  55..56+1        64  001\n"
        u"07  60..61+8        64  5102\n"
        u"07  67+1..70+3      64  100,00\n"
        u"07  82+1..85+3      64  110,00\n"
        u"08  1..7            64  11/03/2026\n"
        u"08  10..11+1        64  102\n"
        u"08  20..26+7        64  BRUNO COSTA\n"
        u"08  55..56+1        64  001\n"
        u"08  60..61+8        64  5933\n"
        u"08  67+8..70+3      64  50,00\n"
        u"08  82+8..85+3      64  50,00\n"
        u"11  1..13           33  Quantidade..:\n"
        u"11  30..31          32  03\n"
        u"12  1..13           33  Vl. Produtos:\n"
        u"12  33..38          32  180,00\n"
        u"13  1..13           33  Vl. Notas...:\n"
        u"13  33..38          32  190,50\n"
        u"15  1..4            33  CFOP\n"
        u"15  30..34          33  Valor\n"
        u"16  1..4            32  5102\n"
        u"16  33..38          32  110,00\n"
        u"17  1..4            32  5933\n"
        u"17  34..38          32  50,00\n"));
}

void tst_NotasFiscais::movesProductsThroughInvoices()
{
    TfrmMovItensFiscal w;
    // The two equal lines of invoice 101 both moved; the cancelled invoice did not.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"05/03/2026|1|ANEL|CX|10|E|501"_s, u"05/03/2026|3|CORRENTE|UN|4|E|501"_s,
                          u"10/03/2026|1|ANEL|UN|2|S|101"_s, u"10/03/2026|1|ANEL|UN|2|S|101"_s,
                          u"11/03/2026|2|BRINCO|UN|1|S|102"_s}));
    type(w.Edit1, u"an"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    // A new period counts from the next change of the text.
    w.D1->setText(u"06/03/2026"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    type(w.Edit1, u"a"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
}

TARVELO_TEST_MAIN(tst_NotasFiscais)
#include "tst_notasfiscais.moc"
