#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "sales/prints/orderlistprint.h"
#include "sales/prints/orderphotoprints.h"
#include "sales/prints/orderprint.h"
#include "sales/prints/orderprints.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

const QString kDescription = u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA TAMANHO 18 ARO "_s.leftJustified(100, u'X');

// The letters of one printed line, run by run; the paper reader fails the
// test first on any text struck over another, a bar or a rule.
QStringList lineTexts(const PrintJob &job, int line, int page = 0)
{
    QStringList texts;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &text : pages.at(page).texts)
        if (text.line == line && !text.isImage() && text.text != u"|"_s)
            texts << text.text;
    return texts;
}

} // namespace

// The sales printouts from rows whose texts fill their columns and whose
// figures run into the millions: every text keeps to its room, every figure
// whole, nothing across a bar.
class TestPapelCheioVendas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CurrentLogin = u"ADMINISTRADOR"_s;
        SeparatorLine = QString(96, u'-');
    }
    void cleanup() { CurrentLogin.clear(); }

    // Three phones of fifteen letters keep clear of the value: too many for
    // the room at 17 cpi, they print whole at 20.
    void relacaoDePedidosComTresTelefones()
    {
        const TableRows rows({u"dtpedido"_s, u"numped"_s, u"codcli"_s, u"cliente"_s, u"tel1"_s, u"tel2"_s, u"tel3"_s,
                              u"vlliquido"_s},
                             {{u"16/03/2026"_s, 1234567, 123456, kDescription.left(80), u"(85) 99999-0001"_s,
                               u"(85) 99999-0002"_s, u"(85) 99999-0003"_s, u"9999999.99"_s}});
        const TableRows totals({u"quantidade"_s, u"Valor"_s}, {{1, u"9999999.99"_s}});
        PrintJob job(orderListProfile());
        printOrderList(job, {.period = u"01/03/2026 a 16/03/2026"_s}, rows, totals);
        QCOMPARE(lineTexts(job, 9).mid(4),
                 (QStringList{u"(85) 99999-0001 (85) 99999-0002 (85) 99999-0003"_s, u"9.999.999,99"_s}));
    }

    // Lines past the footer's first line go on before it: the footer takes a
    // page of its own instead of printing over them.
    void orcamentoMarkUpDe45Linhas()
    {
        MarkUpQuote quote;
        quote.lines = TableRows({u"codprod"_s, u"referencia"_s, u"descricao"_s, u"und"_s, u"qt"_s, u"preco"_s,
                                 u"total"_s});
        for (int i = 0; i < 45; ++i)
            quote.lines.append({i + 1, u"AN0001"_s, u"ANEL"_s, u"UN"_s, 1, 10, 10});
        quote.record = TableRows({u"numped"_s, u"cliente"_s, u"obs2"_s, u"qtpecas"_s, u"total"_s},
                                 {{1, u"JOSE"_s, u"ENTREGAR"_s, 45, 450}});
        PrintJob job(markUpProfile());
        printMarkUpQuote(job, quote);
        const QList<tests::PaperPage> pages = tests::paperPages(job);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(lineTexts(job, 57).value(0), u"045"_s);
        QCOMPARE(lineTexts(job, 59).value(0), u"CONTINUA...."_s);
        QVERIFY(lineTexts(job, 56, 1).value(0).startsWith(u"---"_s));
        QCOMPARE(lineTexts(job, 57, 1).value(0), u"OBS.: ENTREGAR"_s);
    }

    // A line total of a million keeps between the grid's last bars, smaller
    // and plain, on the printed sales order and the order documents.
    void totalDaLinhaDeMilhoes()
    {
        const TableRows lines({u"qt"_s, u"punit"_s, u"vlliq"_s, u"descricao"_s, u"referencia"_s, u"und"_s},
                              {{100, u"12345.67"_s, u"1234567.00"_s, kDescription, u"AN0001"_s, u"UN"_s},
                               {100, u"1234.5678"_s, u"123456.78"_s, u"BRINCO"_s, u"BR0001"_s, u"UN"_s}});
        const TableRows installments({u"parcela"_s, u"valor"_s, u"prazo"_s});
        PrintJob order(PrintProfile{u"Vendas"_s});
        printSalesOrder(order, {.lines = &lines, .installments = &installments, .net = Money::fromDouble(1358023.78)});
        QStringList printed = tests::printedTexts(tests::paperText(order));
        QVERIFY2(printed.contains(u"1234567,00"_s) && printed.contains(u"123.456,78"_s), qPrintable(printed.join(u'\n')));

        OrderDocument document{.kind = OrderDocumentKind::Sale};
        document.lines = lines;
        document.record = TableRows({u"numped"_s}, {{1}});
        PrintJob sale(orderDocumentProfile(OrderDocumentKind::Sale));
        printOrderDocument(sale, document);
        printed = tests::printedTexts(tests::paperText(sale));
        QVERIFY2(printed.contains(u"1234567,00"_s) && printed.contains(u"123.456,78"_s), qPrintable(printed.join(u'\n')));
    }
};

TARVELO_TEST_PLAIN(TestPapelCheioVendas)
#include "tst_papelcheiovendas.moc"
