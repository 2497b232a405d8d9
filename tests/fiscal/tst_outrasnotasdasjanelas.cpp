#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/fiscal/windowsroot.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "db/schema.h"
#include "fiscal/exports/tfrmdarf.h"
#include "fiscal/exports/tfrmintegracaofortes.h"
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"
#include "fiscal/invoices/tfrmdevfornecedor.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"
#include "fiscal/invoices/tfrmgeradornfservico.h"
#include "fiscal/invoices/tfrmprocura.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "fiscal/typing/tfrmdigitacaonf.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/invoices/tfrmanaliseentradassaidas.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"
#include "stock/extract/tfrmextratoprod.h"

#include <QApplication>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;

// The outgoing documents of one day made by the invoice windows other than
// the invoice of a billed order, each by the window a clerk makes it with,
// read by the fiscal files, the invoice reports, the stock extract and the
// fiscal inventory. Made once for the test functions: ten rings received on
// the supplier's note; a typed invoice of two rings to ANA PAULA; one ring
// returned whole to the supplier; a service invoice of a gold plating; three
// rings out on a "nota a negociar"; an NF-e of JOSÉ CARLOS's order of one
// ring; a Serie D note of one ring to MARIA DAS GRAÇAS.
class TestOutrasNotasDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void arquivoFortes();
    void darf();
    void notasDeSaida();
    void movimentoDeItens();
    void arquivoNFe();
    void inventarioFiscal();

private:
    std::unique_ptr<WindowsRoot> m_root;
    qint64 m_order = 0;
};

namespace {

void leave(QLineEdit *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// One line typed into a goods note's window already at "Novo", then saved
// with both questions answered: the note's number it was given is told.
template <typename Window>
void lineSaved(Window &w, const QString &product, const QString &quantity, const QString &price, int number)
{
    w.edtCodProd->setText(product);
    w.edtCodProdExit();
    w.edtQtde->setText(quantity);
    w.edtQtdeExit();
    w.edtPreco->setText(price);
    w.edtPrecoExit();
    w.btnInserir->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar esta nota?"_s, u"Nota fiscal: \r\r%1\r\rGerada com sucesso!!!"_s.arg(number)}));
}

} // namespace

void TestOutrasNotasDasJanelas::initTestCase()
{
    m_root = std::make_unique<WindowsRoot>();
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The parameters of the returns and of the goods sent to negotiate, the
    // supplier registered among the customers so goods can go back to it,
    // and the company as its own customer.
    tests::exec(u"update cadparametos set CFOPDevInterno = '5202', CFOPDevExterno = '6202', "
                "CFOPNotaNegociarDentro = '5917', CFOPNotaNegociarFora = '6917', CFOPNFConsolidada = '5929', "
                "codcli_empresa = 7"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, cnpj, ie, endereco, numero, bairro, cep, codmunicipio, "
                "cidade, uf, pais, codpais, tel1, fornecedor, Ativo) values "
                "(6, 'FOLHEADOS LIMEIRA INDÚSTRIA LTDA', '45.987.654/0001-10', '417.123.456.119', "
                "'RUA DOS OURIVES', '250', 'CENTRO', '13.480-000', 3526902, 'LIMEIRA', 'SP', 'BRASIL', 1058, "
                "'(19)3451-2200', 'S', 'S'), "
                "(7, 'JOIAS DEMONSTRACAO LTDA', '12.345.678/0001-95', '06.123.456-7', 'AVENIDA SANTOS DUMONT', "
                "'100', 'ALDEOTA', '60.150-160', 2304400, 'FORTALEZA', 'CE', 'BRASIL', 1058, '(85)3244-5000', "
                "'N', 'S')"_s);
    // The CFOPs of these documents, registered as the fiscal clerk does:
    // the lists of invoices join the register.
    tests::exec(u"insert into cadcfop (cfop, Descricao, ativo, tipo) values "
                "(5107, 'VENDA DE PRODUÇÃO A NÃO CONTRIBUINTE', 'S', 'S'), "
                "(6202, 'DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO', 'S', 'S'), "
                "(5917, 'REMESSA DE MERCADORIA EM CONSIGNAÇÃO', 'S', 'S')"_s);
    tests::TestCase::init();
    demodesk::logIn();

    QVERIFY(salepath::receiveNote(nullptr, {.supplier = u"1"_s, .number = u"4512"_s, .issued = QDate(2026, 3, 14),
                                            .cfop = u"1102"_s, .product = u"1"_s, .quantity = u"10"_s,
                                            .price = u"18,50"_s, .total = u"185,00"_s}));
    // Five pairs of earrings delivered into the fiscal stock alone.
    QVERIFY(salepath::receiveNote(nullptr, {.supplier = u"2"_s, .number = u"318"_s, .issued = QDate(2026, 3, 15),
                                            .cfop = u"1102"_s, .type = 0, .product = u"2"_s, .quantity = u"5"_s,
                                            .price = u"12,90"_s, .total = u"64,50"_s}));
    // A typed invoice: two rings for ANA PAULA.
    {
        TfrmDigitacaoNF w;
        w.prepare(InvoiceCustomer{2});
        w.show();
        w.btnNovo->click();
        lineSaved(w, u"1"_s, u"2"_s, u"45,00"_s, 1);
    }
    // One ring goes back whole to the supplier, on its note 4512.
    {
        TfrmDevFornecedor w;
        w.show();
        w.btnNovo->click();
        w.rgTipoDevolucao->setItemIndex(0);
        w.edtCodFornec->setText(u"6"_s);
        w.edtCodFornecExit();
        w.edtNotaCompra->setText(u"4512"_s);
        lineSaved(w, u"1"_s, u"1"_s, u"18,50"_s, 2);
    }
    // The gold plating of BIJUTERIAS SOBRALENSES's pieces on service invoice 300.
    {
        TfrmGeradorNFServico w;
        w.show();
        w.btnNovo->click();
        type(w.edtCodCli, u"4"_s);
        leave(w.edtCodCli);
        type(w.edtNumNota, u"300"_s);
        leave(w.edtNumNota);
        type(w.edtCodServico, u"5"_s);
        leave(w.edtCodServico);
        type(w.edtQuantidade, u"2"_s);
        leave(w.edtQuantidade);
        type(w.edtVlUnitario, u"35,00"_s);
        leave(w.edtVlUnitario);
        w.btnInserir->click();
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja Salvar este processo?"_s});
    }
    // The three pairs of earrings the fiscal stock holds above the shelf
    // sent out to be negotiated.
    {
        TfrmDigitacaoNFNegociar w;
        w.show();
        w.btnNovo->click();
        w.edtCodProd->setText(u"2"_s);
        w.edtCodProdExit();
        w.edtQtde->setText(u"3"_s);
        w.edtQtdeExit();
        w.edtValor->setText(u"29,90"_s);
        w.edtValorExit();
        w.btnInserir->click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja salvar esta nota?"_s,
                                                            u"Nota fiscal: \r\r3\r\rGerada com sucesso!!!"_s}));
    }
    // JOSÉ CARLOS's order of a ring, invoiced as an NF-e.
    m_order = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(m_order > 0);
    {
        TfrmProcura w;
        w.prepare(InvoiceCustomer{3});
        w.show();
        QVERIFY(w.qryPedidos->Locate(u"numped"_s, m_order));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja gerar esta nota fiscal?"_s, u"Nota Fiscal 4 Gerada com sucesso"_s}));
    }
    // A Serie D note of a ring to MARIA DAS GRAÇAS, number 55.
    {
        TfrmDigitacaoBlocoSerieD w;
        w.show();
        w.btnNovo->click();
        w.edtCodCli->setText(u"5"_s);
        w.edtCodCliExit();
        w.edtNumNF->setText(u"55"_s);
        w.edtNumNFExit();
        w.edtVlProdutos->setText(u"45,00"_s);
        w.edtVlProdutosExit();
        w.edtCodProd->setText(u"1"_s);
        w.edtCodProdExit();
        w.edtQtde->setText(u"1"_s);
        w.edtQtdeExit();
        w.edtPrVenda->setText(u"45,00"_s);
        w.edtPrVendaExit();
        w.edtAliqICMS->setText(u"0"_s);
        w.edtAliqICMSExit();
        w.btnInserir->click();
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // Every document with its kind, direction and customer.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numnota, ifnull(serie, '-'), tipo, EntSai, codcli, "
                           "ifnull(cfop, '-'), vlnota) order by numtranssaida separator ' ') from nfsaidas"_s)
                 .toString(),
             u"1/1/A/SAIDA/2/5102/90 2/1/A/SAIDA/6/6202/18.5 300/-/S/SAIDA/4/-/70 3/1/A/SAIDA/7/5917/89.7 "
             "4/1/A/SAIDA/3/5107/45 55/NF1/A/SAIDA/5/5102/45"_s);
    tests::TestCase::cleanup();
}

void TestOutrasNotasDasJanelas::cleanupTestCase()
{
    ClearLoginContext();
    m_root.reset();
}

// Every goods document in the accounting file, each with its customer and
// CFOP; the service invoice is no goods document.
void TestOutrasNotasDasJanelas::arquivoFortes()
{
    TfrmIntegracaoFortes w;
    w.show();
    const QByteArray file = m_root->writtenByExport(w.Button1, u"C:\\bkp\\SistemaForte.fs"_s);
    for (const QByteArray &record :
         {QByteArray("\r\nNFM||S|NF1||S|1||1|||20260316||20260316|2|"), QByteArray("\r\nPNM||5102|||60|UND|2|90|"),
          QByteArray("\r\nNFM||S|NF1||S|1||2|||20260316||20260316|6|"), QByteArray("\r\nPNM||6202|||60|UND|1|18.5|"),
          QByteArray("\r\nNFM||S|NF1||S|1||3|||20260316||20260316|7|"), QByteArray("\r\nPNM||5917|||60|PAR|3|89.7|"),
          QByteArray("\r\nNFM||S|NF1||S|1||4|||20260316||20260316|3|"), QByteArray("\r\nPNM||5107|||60|UND|1|45|"),
          QByteArray("\r\nNFM||S|NF1||S|NF1||55|||20260316||20260316|5|"),
          QByteArray("\r\nINM|45|CE|5102||0|0|0|")})
        QVERIFY2(file.contains(record), record.constData());
    QCOMPARE(file.count("\r\nNFM||S|"), 5);
}

// Sales are the typed invoice and the Serie D note; the return, the goods
// sent to negotiate and the NF-e's sale to a non-contributor are other exits.
void TestOutrasNotasDasJanelas::darf()
{
    TfrmDARF w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE((QStringList{child<QLabel>(&w, "v03")->text(), child<QLabel>(&w, "os03")->text(),
                          child<QLabel>(&w, "serv03")->text(), child<QLabel>(&w, "tot03")->text()}),
             (QStringList{u"135,00"_s, u"153,20"_s, u"70,00"_s, u"205,00"_s}));
}

void TestOutrasNotasDasJanelas::notasDeSaida()
{
    TfrmRelNFSaidas list;
    list.show();
    list.btnPesquisar->click();
    QCOMPARE(gridRows(list.DBGrid1),
             (QStringList{u"2|16/03/2026|90,00|90,00|1|1|5102|ANA PAULA FERREIRA"_s,
                          u"6|16/03/2026|18,50|18,50|2|1|6202|FOLHEADOS LIMEIRA INDÚSTRIA LTDA"_s,
                          u"7|16/03/2026|89,70|89,70|3|1|5917|JOIAS DEMONSTRACAO LTDA"_s,
                          u"3|16/03/2026|45,00|45,00|4|1|5107|JOSÉ CARLOS OLIVEIRA"_s,
                          u"5|16/03/2026|45,00|45,00|55|NF1|5102|MARIA DAS GRAÇAS SILVA"_s,
                          u"4|16/03/2026|70,00|70,00|300|||BIJUTERIAS SOBRALENSES LTDA"_s}));
    // The analysis shows an invoice with no series or CFOP (the service
    // invoice) as a Serie D sale.
    TfrmAnaliseEntradasSaidas analysis;
    analysis.show();
    analysis.btnPesquisar->click();
    QStringList rows;
    for (const QString &row : gridRows(analysis.grdSaidas))
        rows << row.section(u'|', 4, 7);
    QCOMPARE(rows, (QStringList{u"1|1|5102|ANA PAULA FERREIRA"_s, u"2|1|6202|FOLHEADOS LIMEIRA INDÚSTRIA LTDA"_s,
                                u"3|1|5917|JOIAS DEMONSTRACAO LTDA"_s, u"4|1|5107|JOSÉ CARLOS OLIVEIRA"_s,
                                u"55|NF1|5102|MARIA DAS GRAÇAS SILVA"_s,
                                u"300|D|5102|BIJUTERIAS SOBRALENSES LTDA"_s}));
}

// The goods lines of every document, in and out; the service moves no goods.
void TestOutrasNotasDasJanelas::movimentoDeItens()
{
    TfrmMovItensFiscal items;
    items.show();
    QCOMPARE(gridRows(items.DBGrid1), (QStringList{u"16/03/2026|2|BRINCO ARGOLA PRATA|PAR|5|E|318"_s,
                                                   u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|10|E|4512"_s,
                                                   u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|2|S|1"_s,
                                                   u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|1|S|2"_s,
                                                   u"16/03/2026|2|BRINCO ARGOLA PRATA|PAR|3|S|3"_s,
                                                   u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|1|S|4"_s,
                                                   u"16/03/2026|1|ANEL SOLITÁRIO FOLHEADO|UND|1|S|55"_s}));
    TfrmExtratoProd extract;
    extract.show();
    extract.btnPesquisar->click();
    QCOMPARE(gridRows(extract.DBGrid1),
             (QStringList{u"16/03/2026|1|1||ANEL SOLITÁRIO FOLHEADO|-2|45,00|ANA PAULA FERREIRA|123.456.789-09"_s,
                          u"16/03/2026|2|1||ANEL SOLITÁRIO FOLHEADO|-1|18,50|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|"
                          "45.987.654/0001-10"_s,
                          u"16/03/2026|3|2||BRINCO ARGOLA PRATA|-3|29,90|JOIAS DEMONSTRACAO LTDA|12.345.678/0001-95"_s,
                          u"16/03/2026|4|1||ANEL SOLITÁRIO FOLHEADO|-1|45,00|JOSÉ CARLOS OLIVEIRA|987.654.321-00"_s,
                          u"16/03/2026|55|1||ANEL SOLITÁRIO FOLHEADO|-1|45,00|MARIA DAS GRAÇAS SILVA|529.982.247-25"_s,
                          u"16/03/2026|318|2||BRINCO ARGOLA PRATA|5|12,90|IMPORTADORA DE FECHOS BRASIL LTDA|"
                          "12.345.678/0001-95"_s,
                          u"16/03/2026|4512|1||ANEL SOLITÁRIO FOLHEADO|10|18,50|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|"
                          "45.987.654/0001-10"_s}));
}

// The NF-e list takes the goods documents of the NF-e series, not the paper
// Serie D note nor the service invoice; the NF-e of the order gets its file.
void TestOutrasNotasDasJanelas::arquivoNFe()
{
    TfrmGeradorArqNFe w;
    w.show();
    QCOMPARE(gridRows(w.grdListagem), (QStringList{u"4|16/03/2026|3|JOSÉ CARLOS OLIVEIRA|1|5107|45,00|"_s,
                                                   u"3|16/03/2026|7|JOIAS DEMONSTRACAO LTDA|1|5917|89,70|"_s,
                                                   u"2|16/03/2026|6|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|1|6202|18,50|"_s,
                                                   u"1|16/03/2026|2|ANA PAULA FERREIRA|1|5102|90,00|"_s}));
    QVERIFY(salepath::writeNfeFile(
        w, tests::scalar(u"select numtranssaida from nfsaidas where numped = ?"_s, {m_order})));
    const QByteArray file = m_root->written(u"C:\\NOTAFISCAL.txt"_s);
    for (const QByteArray &record :
         {QByteArray("\r\nB|23|"), QByteArray("|VENDA DE PRODUCAO A NAO CONTRIBUINTE|0|55|1|4|2026-03-16|"),
          QByteArray("\r\nE|JOSE CARLOS OLIVEIRA|"), QByteArray("\r\nE03|98765432100|"),
          QByteArray("\r\nI|1||ANEL SOLITARIO FOLHEADO|71171900||71|5107|UND|1.0000|45.0000|45.00|"),
          QByteArray("\r\nW02|0.00|0.00|0.00|0.00|45.00|")})
        QVERIFY2(file.contains(record), record.constData());
}

// The fiscal stock rebuilt from the documents: ten rings in, five out on the
// typed invoice, the return, the NF-e and the Serie D note; five pairs of
// earrings in, three out to negotiate.
void TestOutrasNotasDasJanelas::inventarioFiscal()
{
    TfrmRelInventarioFiscal w;
    w.show();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|5|18,500|92,500"_s,
                                               u"2|BRINCO ARGOLA PRATA|2|12,767|25,535"_s}));
}

TARVELO_TEST_MAIN(TestOutrasNotasDasJanelas)
#include "tst_outrasnotasdasjanelas.moc"
