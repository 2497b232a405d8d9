#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "reports/customers/consumptionprint.h"
#include "reports/receivables/receivableprints.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

const QString kName80 = u"MARIA APARECIDA DOS SANTOS PEREIRA DE ALBUQUERQUE "_s.leftJustified(80, u'X');
const QString kMillions = u"9999999.99"_s;

// The letters of one printed line, run by run; the paper reader fails the
// test first on any text struck over another or cut at the paper's edge.
QStringList lineTexts(const PrintJob &job, int line, int page = 0)
{
    QStringList texts;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &text : pages.at(page).texts)
        if (text.line == line)
            texts << text.text;
    return texts;
}

// The texts of the page's body that run past the 96th column, where the
// listings draw their rule.
QStringList pastTheRule(const PrintJob &job, int firstLine)
{
    QStringList past;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &text : pages.at(0).texts)
        if (text.line >= firstLine && text.end() > 960)
            past << text.text;
    return past;
}

} // namespace

// Listings printed from rows whose texts fill their columns and whose sums run
// into the millions: every text keeps to its room, every figure whole.
class TestPapelCheio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CurrentLogin = u"ADMINISTRADOR"_s; }
    void cleanup() { CurrentLogin.clear(); }

    // The user who took a cheque back keeps to the rule: a login as long as
    // the column holds is cut there, not at the paper's edge.
    void chequesDevolvidos()
    {
        TableRows rows({u"DtDevolucao"_s, u"CodRec"_s, u"cliente"_s, u"numbanco"_s, u"numcheque"_s, u"vlliq"_s,
                        u"UsuarioDevolucao"_s},
                       {{QDate(2026, 3, 16), 123456, kName80, u"001"_s, u"1234567890"_s, kMillions,
                         u"ADMINISTRADOR GERAL"_s}});
        PrintJob job(MatrixPrintProfile(u"Cheques Devolvidos"_s));
        receivables::printReturnedCheques(job, u"Período: 01/03/2026 a 16/03/2026"_s, rows, 1, Money::fromDouble(9999999.99));
        QCOMPARE(lineTexts(job, 10),
                 (QStringList{u"123456"_s, kName80.left(63), u"001"_s, u"1234567890"_s, u"9.999.999,99"_s,
                              u"ADMINISTRA"_s}));
        QCOMPARE(pastTheRule(job, 10), QStringList());
    }

    // The customer's name stops short of the order's number; the species
    // keeps to the page.
    void receberPorVendedor()
    {
        TableRows rows({u"dtvencimento"_s, u"dtquitacao"_s, u"dtfaturamento"_s, u"vlliq"_s, u"especie"_s, u"cliente"_s,
                        u"numped"_s, u"nome"_s},
                       {{QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 1), kMillions,
                         u"CARTAO DE CREDITO PARCELADO LOJA"_s, kName80, 12345678, kName80}});
        PrintJob job(MatrixPrintProfile(u"Contas a Receber por Vendedor"_s));
        receivables::printReceivablesBySalesperson(job, {.period = u"Vencimento: 01/03/2026 a 16/03/2026"_s,
                                                         .salesperson = u"Vendedor: TODOS"_s,
                                                         .state = u"Filtro: Abertos"_s, .count = 1,
                                                         .total = Money::fromDouble(999999.99)},
                                                   rows);
        QCOMPARE(lineTexts(job, 6).mid(3),
                 (QStringList{u"Valor...: 9.999.999,99"_s, u"F.Pgto.: CARTAO DE CREDITO"_s.left(24)}));
        QCOMPARE(lineTexts(job, 7),
                 (QStringList{QString(u"Cliente: "_s + kName80).left(54), u"Pedido.....: 12345678"_s,
                              QString(u"Vendedor: "_s + kName80.left(20)).trimmed()}));
        QCOMPARE(pastTheRule(job, 6), QStringList());
    }

    // Titles too long for expanded letters print whole at a smaller pitch.
    void titulosInteiros()
    {
        TableRows none({u"codcli"_s});
        PrintJob species(MatrixPrintProfile(u"Espécie"_s));
        receivables::printReceivablesBySpecies(species, u"Período"_s, none);
        QCOMPARE(lineTexts(species, 1).value(0), u"Relacao de C. Receber por Especie de Pagamento"_s);
        PrintJob supplier(MatrixPrintProfile(u"Fornecedor"_s));
        receivables::printSupplierPayment(supplier, none, none);
        QCOMPARE(lineTexts(supplier, 1).value(0), u"Relacao de Cheques de Pagamento de Fornecedor"_s);
    }

    // The description keeps short of the quantity; prices of millions whole,
    // the sum in the last column within the page's 96 columns, smaller and
    // without its dots.
    void produtosConsumidos()
    {
        TableRows rows({u"dtfatura"_s, u"codprod"_s, u"descricao"_s, u"qt"_s, u"punit"_s, u"vlliq"_s},
                       {{QDate(2026, 3, 16), 123456, QString(kName80 + kName80.left(20)), 12345.5, kMillions, kMillions}});
        PrintJob job(MatrixPrintProfile(u"Consumo"_s));
        printConsumption(job, rows, kName80, kName80);
        QCOMPARE(lineTexts(job, 6),
                 (QStringList{u"16/03/2026"_s, u"123456"_s, kName80.left(68), u"12345,5"_s, u"9.999.999,99"_s,
                              u"9999999,99"_s}));
    }
};

TARVELO_TEST_PLAIN(TestPapelCheio)
#include "tst_papelcheio.moc"
