/*
 * Builds one day of trading through the real windows, then checks that the fiscal exports and the
 * invoice reports agree on it. initTestCase does the building once, in an order that matters:
 * goods are received before they are sold, and the order is saved, billed and only then invoiced.
 * The test functions share that data, and each opens its own windows and looks for the same three
 * documents: receipts of 185,00 and 64,50 and a sale of 135,00. Files meant for Windows paths are
 * read back through the shared m_root.
 */
#include "tests/app/shellfixture.h"
#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/fiscal/windowsroot.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "fiscal/exports/tfrmdarf.h"
#include "fiscal/exports/tfrmgerardief.h"
#include "fiscal/exports/tfrmintegracaofortes.h"
#include "fiscal/exports/tfrmintegracaolider.h"
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/finance/tfrmcaixasimples.h"
#include "reports/finance/tfrmmovcaixa.h"
#include "reports/invoices/tfrmanaliseentradassaidas.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"

#include <QButtonGroup>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;

// The invoices of one day at the demo company, made by the windows a clerk
// makes them with, read by the fiscal files and the invoice reports. Made
// once for the test functions: ten rings received on the supplier's note,
// three sold, billed and invoiced from the order.
class TestNotasDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test function, so the documents are not made again for each of
    // them.
    void initTestCase();
    void cleanupTestCase();

    void arquivoFortes();
    void arquivoLider();
    void arquivoDief();
    void darf();
    void notasDeSaida();
    void movimentoDeItens();
    void caixaPelasNotas();

private:
    // Has to live from the first window opened until cleanupTestCase, because the export tests
    // read their files through it.
    std::unique_ptr<WindowsRoot> m_root;
    // Set by saveOrder, then used to bill and to invoice that same order.
    qint64 m_order = 0;
};

void TestNotasDasJanelas::initTestCase()
{
    m_root = std::make_unique<WindowsRoot>();
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // Qt Test calls init only around test functions, so the setup calls the base's init itself and
    // closes with the matching cleanup at the end.
    tests::TestCase::init();
    demodesk::logIn();
    // Ten rings bought on note 4512 of the 14th; five pairs of earrings
    // delivered on note 318 of the 15th, a simple delivery into the fiscal
    // stock alone.
    QVERIFY(salepath::receiveNote(nullptr, {.supplier = u"1"_s, .number = u"4512"_s, .issued = QDate(2026, 3, 14),
                                            .cfop = u"1102"_s, .product = u"1"_s, .quantity = u"10"_s,
                                            .price = u"18,50"_s, .total = u"185,00"_s}));
    // 5 x 12,90 = 64,50. Type 0 makes this the simple delivery, the one note the DIEF file is
    // expected to carry.
    QVERIFY(salepath::receiveNote(nullptr, {.supplier = u"2"_s, .number = u"318"_s, .issued = QDate(2026, 3, 15),
                                            .cfop = u"1102"_s, .type = 0, .product = u"2"_s, .quantity = u"5"_s,
                                            .price = u"12,90"_s, .total = u"64,50"_s}));
    // Three units of the ring just received, sold at 45,00, make the 135,00 looked for in the
    // tests below.
    m_order = salepath::saveOrder(nullptr, u"2"_s, u"AN0003"_s, u"3"_s);
    QVERIFY(m_order > 0);
    {
        // The block closes the cash desk before the invoice is printed.
        TfrmFaturamento desk;
        desk.show();
        QVERIFY(salepath::billOrder(desk, m_order));
    }
    QVERIFY(salepath::printInvoice(nullptr, m_order));
    // Drops the dialogs gathered during the setup, so they are not mistaken for those of a test.
    tests::dialogs().take();
    // The company's data for the state declaration, from its register.
    tests::exec(u"update cadempresa set regrecolhimento = '1', contribuinteipi = 'N', substituto = 'N', "
                "PROVIN_FDI = 'N', PERC_FDI = 0, CodTransmissorSefaz = 'TX01', cpfcont = '123.456.789-09', "
                "contador = 'ANA', crccont = 'CE-1', ufcont = 'CE'"_s);
    tests::TestCase::cleanup();
}

void TestNotasDasJanelas::cleanupTestCase()
{
    // The login is global state and is cleared by hand; the root is released here and does not
    // wait for the test object to be destroyed.
    ClearLoginContext();
    m_root.reset();
}

// Both notes received and the invoice issued, each with its items.
void TestNotasDasJanelas::arquivoFortes()
{
    TfrmIntegracaoFortes w;
    w.show();
    // The window writes to a Windows path, and the root presses the button and hands back the
    // bytes that ended up there.
    const QByteArray file = m_root->writtenByExport(w.Button1, u"C:\\bkp\\SistemaForte.fs"_s);
    // A record opens with the line break before it, so it can match only at the start of a line.
    // The notes carry the date of issue and then the 16th, the day they were received. Amounts use
    // a point and drop trailing zeros, as in 64.5. Records are searched for one by one, so neither
    // their order nor other content is checked.
    for (const QByteArray &record :
         {QByteArray("\r\nNFM||E|NFE|S||1|||||20260314||20260316|1|||||||||||185||||0.00|0.00|||0.00||185|"),
          QByteArray("\r\nPNM|||||60|UND|10|185|"),
          QByteArray("\r\nNFM||E|NFE|S||1|||||20260315||20260316|2|||||||||||64.5||||0.00|0.00|||0.00||64.5|"),
          QByteArray("\r\nPNM|||||60|PAR|5|64.5|"),
          QByteArray("\r\nNFM||S|NF1||S|1||1|||20260316||20260316|2|||||||||||135||||0.00|0.00|0|0|0.00||135|"),
          QByteArray("\r\nPNM||5102|||60|UND|3|135|")})
        QVERIFY2(file.contains(record), record.constData());
}

void TestNotasDasJanelas::arquivoLider()
{
    TfrmIntegracaoLider w;
    w.show();
    // This layout differs from the Fortes one: dates run day, month, year, and decimals take a
    // comma, so the ring's price reads 18,5. The records looked for are the two receipts, each
    // with its item.
    const QByteArray file = m_root->writtenByExport(w.Button1, u"C:\\bkp\\LiderEntradas.txt"_s);
    for (const QByteArray &record :
         {QByteArray("\r\n|C020|0|1|1|01|00|1|4512|14032026|16032026|1102|185|0||185|1|"),
          QByteArray("\r\n|C300|1|1|18,5|10|UND|185|0|1|71171900|"),
          QByteArray("\r\n|C020|0|1|2|01|00|1|318|15032026|16032026|1102|64,5|0||64,5|1|"),
          QByteArray("\r\n|C300|1|2|12,9|5|PAR|64,5|0|1|71131100|")})
        QVERIFY2(file.contains(record), record.constData());
}

// The declaration takes the simple delivery of the month, not the purchase.
void TestNotasDasJanelas::arquivoDief()
{
    TfrmGerarDIEF w;
    w.show();
    // The 1st of March makes the period cover both receipts, dated the 14th and the 15th.
    w.edtDt1->setDate(QDate(2026, 3, 1));
    // Queued beforehand because the handler below opens its notice before it returns.
    tests::dialogs().answer(Button::Ok);
    w.btnGerarClick();
    tests::dialogs().take();
    const QByteArray file = m_root->written(u"C:\\DIEF.txt"_s);
    // The total is in cents with leading zeros: 6450 stands for the 64,50 of note 318. The
    // supplier's name is padded with blanks to a fixed width, so the spaces count.
    QVERIFY2(file.contains("\r\nPAR0212345678000195061234567           IMPORTADORA DE FECHOS BRASIL LTDA"
                           "                           CE              \r\nTOT000000000006450\r\n"),
             file.constData());
    // A single PAR record proves that the purchase of 185,00 was left out.
    QCOMPARE(file.count("\r\nPAR"), 1);
}

void TestNotasDasJanelas::darf()
{
    TfrmDARF w;
    w.show();
    w.btnPesquisar->click();
    // Purchases are 185,00 + 64,50 = 249,50; the figure below is the one sale.
    QCOMPARE(child<QLabel>(&w, "lbl03")->text(), u"249,50"_s);
    QCOMPARE(child<QLabel>(&w, "v03")->text(), u"135,00"_s);
}

void TestNotasDasJanelas::notasDeSaida()
{
    TfrmRelNFSaidas list;
    list.show();
    list.btnPesquisar->click();
    QCOMPARE(gridRows(list.DBGrid1), QStringList{u"2|16/03/2026|135,00|135,00|1|1|5102|ANA PAULA FERREIRA"_s});
    TfrmAnaliseEntradasSaidas analysis;
    analysis.show();
    analysis.btnPesquisar->click();
    // The count is enough here, since the invoice's columns were compared in the list above.
    QCOMPARE(gridRows(analysis.grdSaidas).size(), 1);
    // Both receipts show the 16th, the day of entry, and not their dates of issue.
    QCOMPARE(gridRows(analysis.grdEntradas),
             (QStringList{u"16/03/2026|1|4512|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|1|1102|185,00|185,00|"
                          "COMPRA PARA COMERCIALIZAÇÃO"_s,
                          u"16/03/2026|2|318|IMPORTADORA DE FECHOS BRASIL LTDA|1|1102|64,50|64,50|"
                          "COMPRA PARA COMERCIALIZAÇÃO"_s}));
}

void TestNotasDasJanelas::movimentoDeItens()
{
    TfrmMovItensFiscal w;
    w.show();
    // The grid is filled by showing the window, with no search pressed. E marks goods in and S
    // goods out; the last column is the supplier's number for a receipt and the company's own, 1,
    // for the sale.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"16/03/2026|2|BRINCO ARGOLA PRATA|PAR|5|E|318"_s,
                                               u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|10|E|4512"_s,
                                               u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|3|S|1"_s}));
}

// The cash views that count the money in by the invoices issued.
void TestNotasDasJanelas::caixaPelasNotas()
{
    TfrmMovCaixa movement;
    movement.show();
    // The same sale appears in both cash views; the third column is the form of payment here and
    // the CFOP in the simple view.
    QCOMPARE(gridRows(movement.grdReceitas), QStringList{u"16/03/2026|1|AVISTA|2|ANA PAULA FERREIRA|135,00"_s});
    QCOMPARE(movement.lblResultado->text(), u"135,00"_s);
    TfrmCaixaSimples simple;
    simple.show();
    QCOMPARE(gridRows(simple.grdReceitas), QStringList{u"16/03/2026|1|5102|2|ANA PAULA FERREIRA|135,00"_s});
    QCOMPARE(simple.lblReceitas->text(), u"135,00"_s);
}

TARVELO_TEST_MAIN(TestNotasDasJanelas)
#include "tst_notasdasjanelas.moc"
