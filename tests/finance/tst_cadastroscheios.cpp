#include "tests/app/shellfixture.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cheques/tfrmmanutencaocheques.h"
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"
#include "fiscal/invoices/tfrmemissaonotanegociar.h"
#include "fiscal/invoices/tfrmprocura.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "platform/settings.h"
#include "sales/labels/tfrmetiquetagra.h"
#include "sales/labels/tfrmetiquetapeq.h"
#include "sales/loads/tfrmcadlote.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using platform::Button;

// The registers filled to the width of every column (supplier, customer,
// product, employee, company, holder of cheques) and taken through the main
// documents on the demo company: what a document copies from them is cut to
// its own columns, and no document is refused for it.
class TestCadastrosCheios : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void documentosComCadastrosCheios();
};

namespace {

// The registers filled to every width; a product's reference is what the
// order screens take typed, six characters.
void fillRegisters()
{
    tests::fillToFullWidth({u"cadfornec"_s, u"cadcliente"_s, u"cadprod"_s, u"cadfunc"_s, u"cadempresa"_s,
                            u"cadcorrentista"_s, u"cadbanco"_s, u"cadlote"_s},
                           {u"foto"_s, u"logotipo"_s, u"Referencia"_s});
}

QString value(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

} // namespace

void TestCadastrosCheios::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    fillRegisters();
    // The kind of volumes and the fixed observation the invoices take, as
    // long as the parameters hold; the company's own customer code for the
    // "nota a negociar", and fiscal stock above the physical to type on it.
    tests::exec(u"update cadparametos set EspecieNF = rpad('VOLUMES', 30, 'W'), ObsFixaNF = rpad('OBS', 200, 'W'), "
                u"codcli_empresa = 4, CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, "
                u"CFOPNFConsolidada = 5929"_s);
    tests::fiscalStockTo(3, stock::Quantity(20));
    QCOMPARE(value(u"select quota from cadprod where codprod = 3"_s).toDouble(), 20.0);
}

void TestCadastrosCheios::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
}

void TestCadastrosCheios::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestCadastrosCheios::documentosComCadastrosCheios()
{
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    tests::dialogs().take();
    const QString ring = value(u"select Referencia from cadprod where codprod = 1"_s);
    QCOMPARE(value(u"select char_length(descricao) from cadprod where codprod = 1"_s), u"100"_s);

    // Goods received from the supplier.
    QVERIFY(salepath::receiveRings(window.get()));
    const QVariant entry = tests::scalar(u"select max(numtransent) from nfentradas"_s);
    QVERIFY(!entry.isNull());

    // The sales order of the full customer, its installments planned.
    const qint64 numped = salepath::saveOrder(window.get(), u"2"_s, ring, u"2"_s, salepath::planCashChequeDuplicata);
    QVERIFY(numped > 0);
    QCOMPARE(value(u"select count(*) from cadformapag where numped = ?"_s, {numped}), u"3"_s);

    // Billed and split at the cash desk, a cheque's number filling its field.
    {
        TfrmFaturamento desk(window.get());
        desk.show();
        QVERIFY(salepath::billOrder(desk, numped));
        QVERIFY(salepath::splitWithCheque(desk, u"8500129999999999999"_s));
    }
    QCOMPARE(value(u"select count(*) from contasreceber where numped = ?"_s, {numped}), u"3"_s);

    // Its invoice, printed on the form.
    QVERIFY(salepath::printInvoice(window.get(), numped));
    const QVariant invoice = tests::scalar(u"select numtranssaida from nfsaidas where numped = ?"_s, {numped});
    QVERIFY(!invoice.isNull());

    // Its NF-e file: the customer its carrier, then the full driver.
    {
        TfrmGeradorArqNFe nfe(window.get());
        nfe.show();
        QVERIFY(nfe.qryListagem->Locate(u"numtranssaida"_s, invoice));
        nfe.AlterarDadosTransportadora1Click();
        nfe.UsardadosdoCliente1Click();
        nfe.btnFecharClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(value(u"select concat_ws('|', n.Transportador = left(c.cliente, 50), "
                       u"n.EnderecoTrasportador = left(concat(c.endereco, ', ', c.numero), 50)) "
                       u"from nfsaidas n join cadcliente c on c.codcli = n.codcli where n.numtranssaida = ?"_s,
                       {invoice}),
                 u"1|1"_s);
        QVERIFY(nfe.qryListagem->Locate(u"numtranssaida"_s, invoice));
        nfe.AlterarDadosTransportadora1Click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answerInput(u"HXA2020"_s);
        tests::dialogs().answerInput(u"CE"_s);
        nfe.MotoristaEscolhido(3);
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Deseja repetir esse mesmo transportador para todas as notas?"_s});
        QVERIFY(salepath::writeNfeFile(nfe, invoice));
    }

    // On a delivery load of the full driver.
    {
        TfrmMotagemLote assembly(window.get());
        assembly.show();
        QVERIFY(salepath::putOnLoad(assembly, u"1"_s, numped));
    }
    QCOMPARE(value(u"select lote from pedido where numped = ?"_s, {numped}), u"1"_s);

    // The duplicata received.
    QVERIFY(salepath::receiveDuplicata(window.get(), numped));

    // The entry note of the supplier reopened as a "nota a negociar" return:
    // the supplier its carrier, cut to the carrier's columns, and printed.
    {
        TfrmEmissaoNotaNegociar note;
        note.prepare(EntryNote{entry});
        QCOMPARE(value(u"select Transportador = left(f.fornecedor, 50) from nfentradas n "
                       u"join cadfornec f on f.codfornec = n.codfornec where numtransent = ?"_s,
                       {entry}),
                 u"1"_s);
        tests::dialogs().answer(Button::Yes);
        tests::previewedPaper([&] { note.btnImprimir->click(); });
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEmissaoNotaNegociar::kImprimir});
    }

    // Labels of the full product.
    {
        TfrmEtiquetaGra labels(window.get());
        labels.show();
        labels.btnNovo->click();
        labels.edtCodProd->setText(ring);
        labels.edtQnt->setText(u"2"_s);
        labels.Button1->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    QCOMPARE(value(u"select count(*) from etiquetas"_s), u"2"_s);
    {
        TfrmEtiquetaPeq labels(window.get());
        labels.show();
        labels.btnNovo->click();
        labels.edtCodProd->setText(value(u"select Referencia from cadprod where codprod = 101"_s));
        labels.edtQnt->setText(u"3"_s);
        labels.Button1->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        tests::previewedPaper([&] { labels.btnImprimir->click(); });
        tests::dialogs().take();
    }
    QCOMPARE(value(u"select count(*) from etiquetas where codprod = 101"_s), u"1"_s);

    // A second order of the full customer, made an NF-e from the customer's list.
    const qint64 second = salepath::saveOrder(window.get(), u"2"_s, ring, u"2"_s);
    {
        TfrmProcura list(window.get());
        list.prepare(InvoiceCustomer{2});
        QVERIFY(list.qryPedidos->Locate(u"numped"_s, second));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        list.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts().size(), 2);
    }
    QCOMPARE(value(u"select count(*) from nfsaidas where numped = ?"_s, {second}), u"1"_s);

    // A "nota a negociar" under the company's customer code.
    {
        TfrmDigitacaoNFNegociar note(window.get());
        note.show();
        note.btnNovo->click();
        note.edtCodProd->setText(u"3"_s);
        note.edtCodProdExit();
        note.edtQtde->setText(u"2"_s);
        note.edtQtdeExit();
        note.edtValorExit();
        note.btnInserir->click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        note.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts().size(), 2);
        QVERIFY(note.state() == TfrmDigitacaoNFNegociar::State::Saved);
    }
    QCOMPARE(value(u"select Especie from nfsaidas where codcli = 4"_s), value(u"select left(EspecieNF, 20) from cadparametos"_s));

    // A service order of the full customer.
    {
        TfrmServicosNQ order(window.get());
        order.show();
        order.sbNovo->click();
        tests::dialogs().take();
        salepath::typeServiceLine(order, value(u"select Referencia from cadprod where codprod = 5"_s));
        order.sbInserirClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        QCOMPARE(shelltest::takeBoxes().size(), 0);
    }

    // The day closed at the cash desk: the cheque in hand, then deposited.
    QVERIFY(salepath::closeCashDay(window.get()));
    const QVariant cheque =
        tests::scalar(u"select codrec from contasreceber where numped = ? and numcheque like '850012%'"_s, {numped});
    QCOMPARE(value(u"select numcheque from contasreceber where codrec = ?"_s, {cheque}), u"850012999999999"_s);
    // The full customer made the cheque's holder.
    {
        TfrmManutencaoCheques cheques(window.get());
        QVERIFY(cheques.qryCheques->Locate(u"codrec"_s, cheque));
        tests::dialogs().answer(Button::Yes);
        cheques.InformarComoCorrentista1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Deseja informar como correntista o próprio cliente?"_s});
    }
    QCOMPARE(value(u"select c.correntista from contasreceber r join cadcorrentista c on c.codcor = r.codcor "
                   u"where r.codrec = ?"_s,
                   {cheque}),
             value(u"select cliente from cadcliente where codcli = 2"_s));
    QVERIFY(salepath::depositCheque(window.get(), cheque));
    QCOMPARE(value(u"select count(*) from depositoitens where CodRec = ?"_s, {cheque}), u"1"_s);
}

TARVELO_TEST_MAIN(TestCadastrosCheios)
#include "tst_cadastroscheios.moc"
