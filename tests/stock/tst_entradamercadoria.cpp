#include "tests/stock/receiptcase.h"
#include "tests/support/refusedcommits.h"

#include "core/session/leftdocuments.h"
#include "core/stock/stockwriter.h"
#include "platform/radiogroup.h"
#include "stock/receipt/receiptstock.h"
#include "stock/receipt/tfrmatualizanfentrada.h"
#include "stock/receipt/tfrmcancelanfentrada.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>

#include <optional>

using platform::Button;
using receiptfixture::number;

namespace {

const QStringList kButtons{QStringLiteral("btnNovo"), QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                           QStringLiteral("btnSair")};

const QString kSavedUpdated = QStringLiteral(
    "A esta nota está salva com sucesso e seu estoque atualizado, não esqueça de verificar os custos desses "
    "produtos na planilha de custos do sistema");

struct Line
{
    QString codprod;
    QString qt;
    QString price;
    QString icms = QStringLiteral("0");
    QString ipi = QStringLiteral("0");
};

// An entry of supplier 12, number 900, series "1", issued yesterday, of the
// type chosen (index of "Tipo:"), with its lines added.
void typeEntry(TfrmEntMercadoria &w, int choice, const QList<Line> &lines)
{
    receiptfixture::typeHeader(w);
    w.rgTipo->setItemIndex(choice);
    Q_EMIT w.rgTipo->itemClicked(choice);
    for (const Line &line : lines) {
        w.edtCodProd->setText(line.codprod);
        w.edtCodProdExit();
        w.edtQt->setText(line.qt);
        w.edtPrUnit->setText(line.price);
        w.edtIcms->setText(line.icms);
        w.edtIpi->setText(line.ipi);
        QVERIFY(w.btnAdicionaItem->isEnabled());
        w.btnAdicionaItem->click();
    }
}

// Physical stock, fiscal stock and average cost (to ten digits).
QString stockOf(int codprod)
{
    auto row = [codprod](const char *column) {
        return tests::scalar(QStringLiteral("select %1 from cadprod where codprod = ?").arg(QLatin1String(column)),
                             {codprod})
            .toDouble();
    };
    return QStringLiteral("%1|%2|%3")
        .arg(row("qtestoque"))
        .arg(row("quota"))
        .arg(QString::number(row("custocont"), 'g', 10));
}

// The entry of typeEntry with no line yet, product 1 on the line.
void openOnProduct(TfrmEntMercadoria &w)
{
    typeEntry(w, 2, {});
    type(w.edtCodProd, QStringLiteral("1"));
    w.edtCodProdExit();
}

QString movementRows()
{
    return tests::scalar(QStringLiteral("select group_concat(concat_ws(' ', codprod, qt, tipo, numnota, codfornec) "
                                        "order by codextrato separator ', ') from extratoitens"))
        .toString();
}

// The sale "a negociar" number 321 (key 70) of four of product 1.
void seedSaleToNegotiate()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (40, 'CLIENTE A NEGOCIAR')"));
    tests::exec(QStringLiteral(R"(
        insert into nfsaidas (numtranssaida, codcli, dtemissao, tipo, numnota, serie, cfop, vlnota, vlprod,
                              SeloFiscal, ModFrete, Transportador, EntSai)
        values (70, 40, '2026-03-01', 'A', 321, '1', '5917', 80, 80, 6900, '1,0', 'TRANSP, LTDA', 'SAIDA'))"));
    tests::exec(QStringLiteral(R"(
        insert into nfsaidasitens (numtranssaida, codprod, und, prvenda, qtsaida, qtsaiger, vltotalnf, codcli,
                                   aliqdesc, CustoContabil)
        values (70, 1, 'UN', 20, 4, 4, 80, 40, null, 5))"));
}

// The return of that sale typed, with its four of product 1 at 20 (or as
// many as `qt` says).
void typeReturnOfSale(TfrmEntMercadoria &w, const QString &qt = QStringLiteral("4"))
{
    w.btnNovo->click();
    type(w.edtCFOP, QStringLiteral("1917"));
    w.edtCFOPExit();
    tests::dialogs().answer(Button::Ok);
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    tests::dialogs().take();
    type(w.edtNumNotaNegociar, QStringLiteral("321"));
    w.edtNumNotaNegociarExit();
    QCOMPARE(w.SaleToNegotiate().toInt(), 70);
    w.edtCodProd->setText(QStringLiteral("1"));
    w.edtCodProdExit();
    w.edtQt->setText(qt);
    w.edtPrUnit->setText(QStringLiteral("20"));
    w.btnAdicionaItem->click();
}

// The save of a return refused because the sale came back by another entry;
// the clerk declines another sale and confirms the cancellation.
const QStringList kReturnRefused{QStringLiteral("Tem certeza de que quer salvar essa nota de entrada?"),
                                 QStringLiteral("Deseja e atualizar o estoque?"),
                                 QStringLiteral("Esta nota a negociar informada já foi feito o retorno dela. "
                                                "Deseja escolher outra nota agora?"),
                                 QStringLiteral("Tem certeza que quer cancelar a entrada?")};

void saveRefusedAndCancel(TfrmEntMercadoria &w)
{
    for (Button answer : {Button::Yes, Button::Yes, Button::No, Button::Yes})
        tests::dialogs().answer(answer);
    w.btnSalvar->click();
}

} // namespace

class TestEntMercadoria : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    void novoGravaOCabecalho();
    void digitadaComoODocumento();
    void numerosColadosRecusados_data();
    void numerosColadosRecusados();
    void qtdeDigitadaNoTecladoNumerico();
    void numerosColadosLidosComoDigitados_data();
    void numerosColadosLidosComoDigitados();
    void valoresDoCabecalhoAteOCentavo();
    void descontoMaiorQueOsItensNaoSalva();
    void numeroEFornecedorSoAlgarismos();
    void semContaDeCompraFecha();
    void linhasTotaisEExclusao();
    void regimeSemCreditoTravaAliquotas();
    void salvarPorTipo_data();
    void salvarPorTipo();
    void salvarSemDireitoNaoMoveEstoque();
    void retornoDeVendaNegociada();
    void retornoSemFornecedorEmpresaVoltaACompra();
    void retornoParcialPorQualquerCaminho_data();
    void retornoParcialPorQualquerCaminho();
    void mesmaVendaDevolvidaEmDuasEstacoes();
    void mesmaVendaGravadaAoMesmoTempo();
    void retornoParadoNaoPrendeAVenda();
    void vendaCanceladaAntesDeSalvar_data();
    void vendaCanceladaAntesDeSalvar();
    void falhaNoMeioNaoDeixaNada();
    void conflitoNaGravacaoRodaDeNovo();
    void conflitoAoDigitarRodaDeNovo_data();
    void conflitoAoDigitarRodaDeNovo();
    void cancelarApagaAEntrada();
    void cancelarComCommitRecusado();
    void atualizacaoPosteriorSoDeNotaSalva();
    void notaAtualizadaEmOutraEstacaoNaoPerdeItens();
};

void TestEntMercadoria::novoGravaOCabecalho()
{
    TfrmEntMercadoria w;
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(!w.edtCodFornec->isEnabled());
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', tipo, dtentrada, DtEntradaEstado, tipo_pgto, tipofrete, "
                               "EspecieDocumento, codconta, codusurent, usurent, ifnull(dtatualizacao, '-')) "
                               "from nfentradas where numtransent = ?"),
                           {w.TransactionNumber()})
                 .toString(),
             QStringLiteral("AB|2026-03-16|2026-03-16|0|1|NFE|50|1|JOAO|-"));
    QCOMPARE(w.rgTipo->itemText(), QStringLiteral("Compra de Mercadoria"));
    QCOMPARE(w.lblConta->text(), QStringLiteral("COMPRA DE MERCADORIAS"));
    QCOMPARE(w.cbEspecie->currentData().toString(), QStringLiteral("NFE"));

    // Each choice of type is written at once.
    w.rgTipo->setItemIndex(0);
    Q_EMIT w.rgTipo->itemClicked(0);
    QCOMPARE(tests::scalar(QStringLiteral("select tipo from nfentradas")).toString(), QStringLiteral("A"));

    // An invoice number of 0 is refused and the number stays unknown.
    tests::dialogs().answer(Button::Ok);
    type(w.edtNumNota, QStringLiteral("0"));
    w.edtNumNotaExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, digite um valor válido para o campo de número de nota fiscal")});
    QVERIFY(w.InvoiceNumber().isEmpty());
}

// A purchase typed as its document gives it: a unit price with four
// decimals, a quantity with four; the line, the stock and its movement row
// take the same quantity, the line total and the cost the same price.
void TestEntMercadoria::digitadaComoODocumento()
{
    TfrmEntMercadoria w;
    QCOMPARE(w.btnSair->text(), QStringLiteral("Sair"));
    openOnProduct(w);
    type(w.edtQt, QStringLiteral("1000"));
    type(w.edtPrUnit, QStringLiteral("0,0345"));
    QCOMPARE(w.edtPrUnit->text(), QStringLiteral("0,0345"));
    w.btnAdicionaItem->click();
    type(w.edtCodProd, QStringLiteral("1"));
    w.edtCodProdExit();
    type(w.edtQt, QStringLiteral("1,2345"));
    type(w.edtPrUnit, QStringLiteral("0,125"));
    w.btnAdicionaItem->click();
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|ANEL PRATA|UN|1.000,000|0,0345|0,00|0,00|0,00|34,50"),
                          QStringLiteral("1|ANEL PRATA|UN|1,2345|0,125|0,00|0,00|0,00|0,15")}));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', qtent, prcompra, vltotalnf) "
                                          "order by codent separator ', ') from nfentradasitens"))
                 .toString(),
             QStringLiteral("1000|0.0345|34.5, 1.2345|0.125|0.1543125"));

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    tests::dialogs().take();
    // (10 x 5 + 1000 x 0,0345) / 1010, then (84,5 + 1,2345 x 0,125) / 1011,2345.
    QCOMPARE(stockOf(1), QStringLiteral("1006.23|1011.23|0.08371382948"));
    QCOMPARE(number(QStringLiteral("select qtestoque from cadprod where codprod = 1")), 1006.2345);
    QCOMPARE(movementRows(), QStringLiteral("1 1000 EM 900 12, 1 1.2345 EM 900 12"));
}

// Text pasted past the keys' filter is judged before the line is written:
// the line stays out, the clerk reads why, in the words of every screen.
void TestEntMercadoria::numerosColadosRecusados_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const char *field, const char *pasted, const char *message) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(pasted) << QString::fromUtf8(message);
    };
    row("quantidade_enorme", "edtQt", "1e20", "'1e20' não é um valor numérico válido");
    row("preco_enorme", "edtPrUnit", "1e300", "'1e300' não é um valor numérico válido");
    row("quantidade_nan", "edtQt", "nan", "'nan' não é um valor numérico válido");
    row("preco_inf", "edtPrUnit", "inf", "'inf' não é um valor numérico válido");
    row("preco_negativo", "edtPrUnit", "-7", "'-7' não é um valor válido: o valor não pode ser negativo.");
    row("quantidade_alem_do_estoque", "edtQt", "1,23456789",
        "'1,23456789' não é um valor válido: informe o valor com até quatro casas decimais.");
    row("desconto_acima_do_preco", "edtDesc", "150", "'150' está fora da faixa de valores do campo \"Desc. %\".");
    row("ipi_texto", "edtIpi", "dez", "'dez' não é um valor numérico válido");
    row("pis_negativo", "edtPis", "-1,65", "'-1,65' não é um valor válido: o valor não pode ser negativo.");
}

void TestEntMercadoria::numerosColadosRecusados()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    TfrmEntMercadoria w;
    openOnProduct(w);
    type(w.edtQt, QStringLiteral("2"));
    type(w.edtPrUnit, QStringLiteral("7"));
    paste(child<QLineEdit>(&w, field.toLatin1().constData()), pasted);
    tests::dialogs().answer(Button::Ok);
    w.btnAdicionaItem->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, message);
    QCOMPARE(shown.first().title, QStringLiteral("Atenção"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 0);

    // Mended, the line goes in and the save moves the stock by it.
    type(child<QLineEdit>(&w, field.toLatin1().constData()), QStringLiteral("0"));
    if (field == u"edtQt")
        type(w.edtQt, QStringLiteral("2"));
    w.btnAdicionaItem->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 1);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    QCOMPARE(stockOf(1).section(u'|', 0, 1), QStringLiteral("7|12"));
}

// A quantity typed on the numeric keypad: its "." types the decimal comma,
// so "1.500" is one and a half as the field shows it, and the line, the
// stock and the fiscal stock take one and a half, never a thousand and five
// hundred.
void TestEntMercadoria::qtdeDigitadaNoTecladoNumerico()
{
    const QString stockBefore =
        tests::scalar(QStringLiteral("select concat_ws('|', qtestoque + 0, quota + 0) from cadprod "
                                     "where codprod = 1"))
            .toString();
    TfrmEntMercadoria w;
    openOnProduct(w);
    type(w.edtQt, QStringLiteral("1.500"));
    type(w.edtPrUnit, QStringLiteral("12.50"));
    QCOMPARE(w.edtQt->text() + u'|' + w.edtPrUnit->text(), QStringLiteral("1,500|12,50"));
    w.btnAdicionaItem->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qtent + 0, prcompra + 0, vltotalnf + 0) "
                                          "from nfentradasitens"))
                 .toString(),
             QStringLiteral("1.5|12.5|18.75"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    const double stock = stockBefore.section(u'|', 0, 0).toDouble();
    const double fiscal = stockBefore.section(u'|', 1, 1).toDouble();
    QCOMPARE(number(QStringLiteral("select qtestoque from cadprod where codprod = 1")), stock + 1.5);
    QCOMPARE(number(QStringLiteral("select quota from cadprod where codprod = 1")), fiscal + 1.5);
}

// A figure pasted from a spreadsheet or a file is read as the keys would have
// typed it: a dot that cannot group thousands is the decimal comma, a dot
// that can is a thousands dot, and a text that reads neither way is refused.
// Never a quantity or a price a hundred or a thousand times too large.
void TestEntMercadoria::numerosColadosLidosComoDigitados_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("stored"); // qtent|prcompra, or the refusal
    const auto row = [](const char *name, const char *qt, const char *price, const char *stored) {
        QTest::newRow(name) << QString::fromUtf8(qt) << QString::fromUtf8(price) << QString::fromUtf8(stored);
    };
    row("ponto_decimal_na_qtde", "1234.56", "7", "1234.56|7");
    row("ponto_decimal_no_preco", "2", "1234.56", "2|1234.56");
    row("ponto_curto", "1.5", "12.3456", "1.5|12.3456");
    row("milhar_e_virgula", "1.234,5678", "0.0345", "1234.5678|0.0345");
    row("ponto_de_milhar", "1.234", "2.000", "1234|2000");
    row("milhares_em_grupos", "1.234.567", "3", "1234567|3");
    row("dois_pontos_decimais", "1.2.3", "7", "'1.2.3' não é um valor numérico válido");
    row("ponto_depois_da_virgula", "2", "1,234.56", "'1,234.56' não é um valor numérico válido");
    row("ponto_junto_da_virgula", "1.,5", "7", "'1.,5' não é um valor numérico válido");
    row("milhar_mal_agrupado", "2", "1.23,4", "'1.23,4' não é um valor numérico válido");
}

void TestEntMercadoria::numerosColadosLidosComoDigitados()
{
    QFETCH(QString, qt);
    QFETCH(QString, price);
    QFETCH(QString, stored);
    const double before = number(QStringLiteral("select qtestoque from cadprod where codprod = 1"));
    TfrmEntMercadoria w;
    openOnProduct(w);
    paste(w.edtQt, qt);
    paste(w.edtPrUnit, price);
    QCOMPARE(w.edtQt->text() + u'|' + w.edtPrUnit->text(), qt + u'|' + price);
    if (stored.startsWith(u'\'')) {
        tests::dialogs().answer(Button::Ok);
        w.btnAdicionaItem->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 0);
        return;
    }
    w.btnAdicionaItem->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qtent + 0, prcompra + 0) from nfentradasitens"))
                 .toString(),
             stored);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    QCOMPARE(number(QStringLiteral("select qtestoque from cadprod where codprod = 1")),
             before + stored.section(u'|', 0, 0).toDouble());
}

// The document's amounts stop at the cent as they are typed; a figure pasted
// with more is refused when its field is left and never reaches the header.
void TestEntMercadoria::valoresDoCabecalhoAteOCentavo()
{
    TfrmEntMercadoria w;
    typeEntry(w, 2, {});
    const auto leave = [](QLineEdit *edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    };
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.edtVlFrete, &in);
    paste(w.edtVlFrete, QStringLiteral("12,345"));
    tests::dialogs().answer(Button::Ok);
    leave(w.edtVlFrete);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'12,345' não é um valor válido: informe o valor com até duas casas decimais.")});
    type(w.edtVlFrete, QStringLiteral("12,35"));
    leave(w.edtVlFrete);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(number(QStringLiteral("select vlfrete from nfentradas")), 12.35);
}

// A note's discount larger than its items is refused at "Salvar", naming the
// field and the items' value, before any question: nothing saved, the
// typing kept. One up to the items saves.
void TestEntMercadoria::descontoMaiorQueOsItensNaoSalva()
{
    TfrmEntMercadoria w;
    w.show();
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("40")}});
    QApplication::setActiveWindow(&w);
    w.PageControl1->setCurrentIndex(0);
    w.edtVlDesconto->setFocus();
    w.edtVlDesconto->selectAll();
    QTest::keyClicks(w.edtVlDesconto, QStringLiteral("80,01"));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O desconto de 80,01 em \"Desconto:\" é maior que o valor dos itens da nota, "
                                        "80,00: informe um desconto de até 80,00. Nada foi gravado.")});
    QVERIFY(tests::scalar(QStringLiteral("select QtItens from nfentradas")).isNull());
    QCOMPARE(w.edtVlDesconto->text(), QStringLiteral("80,01"));
    QVERIFY(w.btnSalvar->isEnabled());
    w.edtVlDesconto->setFocus();
    w.edtVlDesconto->selectAll();
    QTest::keyClicks(w.edtVlDesconto, QStringLiteral("80"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(QStringLiteral("select concat(QtItens, '|', vldesconto) from nfentradas")).toString(),
             QStringLiteral("1|80"));
}

// The supplier code and the document number are whole numbers: letters
// typed are not taken, and a text pasted past the keys (or a number too
// large for the column) is refused by its field and not taken as the
// document's number, which the first line would lock on a header that could
// never be saved.
void TestEntMercadoria::numeroEFornecedorSoAlgarismos()
{
    TfrmEntMercadoria w;
    w.btnNovo->click();
    type(w.edtCodFornec, QStringLiteral("1a2"));
    type(w.edtNumNota, QStringLiteral("9A0"));
    QCOMPARE(w.edtCodFornec->text() + u'|' + w.edtNumNota->text(), QStringLiteral("12|90"));
    w.edtCodFornecExit();

    const QList<std::pair<QString, QString>> refused{
        {QStringLiteral("9A0"), QStringLiteral("'9A0' não é um valor válido para este campo.")},
        {QStringLiteral("99999999999"), QStringLiteral("'99999999999' está fora da faixa de valores do campo \"Documento/NF\".")}};
    for (const auto &[pasted, message] : refused) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w.edtNumNota, &in);
        paste(w.edtNumNota, pasted);
        tests::dialogs().answer(Button::Ok);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.edtNumNota, &out);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
        QVERIFY(w.InvoiceNumber().isEmpty());
        QVERIFY(w.edtCodFornec->isEnabled());
    }

    // Typed again, the number is taken, the line goes in and the entry saves.
    type(w.edtNumNota, QStringLiteral("90"));
    w.edtNumNotaExit();
    QVERIFY(!w.edtCodFornec->isEnabled());
    type(w.edtSerie, QStringLiteral("1"));
    type(w.edtCodProd, QStringLiteral("1"));
    w.edtCodProdExit();
    type(w.edtQt, QStringLiteral("2"));
    type(w.edtPrUnit, QStringLiteral("7"));
    w.btnAdicionaItem->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', e.codfornec, e.numnota, i.numnota, i.codfornec) "
                                          "from nfentradas e join nfentradasitens i using (numtransent)"))
                 .toString(),
             QStringLiteral("12|90|90|12"));
}

void TestEntMercadoria::semContaDeCompraFecha()
{
    tests::exec(QStringLiteral("delete from cadcontagerencial"));
    TfrmEntMercadoria w;
    w.show();
    tests::dialogs().answer(Button::Ok);
    w.btnNovo->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(u"Não está cadastrada uma conta para o campo \"COMPRA DE MERCADORIAS\""));
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), 0);
}

void TestEntMercadoria::linhasTotaisEExclusao()
{
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("10,00"), QStringLiteral("17"),
                      QStringLiteral("10")},
                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7,50")}});
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|ANEL PRATA|UN|4,000|10,00|0,00|17,00|10,00|44,00"),
                          QStringLiteral("1|ANEL PRATA|UN|2,000|7,50|0,00|0,00|0,00|15,00")}));
    QCOMPARE(w.lblTotalItens->text(), QStringLiteral("55,00"));
    QCOMPARE(w.lblTotalNota->text(), QStringLiteral("59,00"));
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', numnota, codfornec, und, bsicms, bsipi, vlipi, vlcustocont, "
                               "cfop is null or cfop = '', usurent) from nfentradasitens order by codent limit 1"))
                 .toString(),
             QStringLiteral("900|12|UN|10|10|1|11|1|JOAO"));

    // The popup deletes the selected line only, after asking.
    w.qryItens->First();
    tests::dialogs().answer(Button::Yes);
    w.Excluiritemdanotafiscal1Click();
    QCOMPARE(tests::dialogs().take().first().buttons, Button::Yes | Button::No);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("1|ANEL PRATA|UN|2,000|7,50|0,00|0,00|0,00|15,00")});
    QCOMPARE(w.lblTotalNota->text(), QStringLiteral("15,00"));

    // A product outside the lookup ('N') opens the product search instead.
    bool searched = false;
    tests::dialogs().onModal(QStringLiteral("TfrmProduraProdutosNF"), [&](QDialog *) {
        searched = true;
        return QDialog::Rejected;
    });
    w.edtCodProd->setText(QStringLiteral("3"));
    w.edtCodProdExit();
    QVERIFY(searched);
    QVERIFY(!w.btnAdicionaItem->isEnabled());
}

void TestEntMercadoria::regimeSemCreditoTravaAliquotas()
{
    tests::exec(QStringLiteral("update cadempresa set regrecolhimento = '7'"));
    TfrmEntMercadoria w;
    w.btnNovo->click();
    for (QLineEdit *e : {w.edtPis, w.edtCofins, w.edtIcms}) {
        QVERIFY(!e->isEnabled());
        QCOMPARE(e->text(), QStringLiteral("0"));
    }
    QVERIFY(w.edtIpi->isEnabled());
}

// Two lines of product 1 (4 at 7, 6 at 9) and one of product 2 ('I', 2 at
// 3), saved with the stock update. Product 1 starts with physical stock 5,
// fiscal stock 10 at cost 5.
void TestEntMercadoria::salvarPorTipo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("product1");
    QTest::addColumn<QString>("product2");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("stamped");

    const QString em = QStringLiteral("1 4 EM 900 12, 1 6 EM 900 12, 2 2 EM 900 12");
    // (10 x 5 + 4 x 7) / 14 = 78 / 14, then (78 + 6 x 9) / 20 = 6,6.
    QTest::newRow("simples_remessa_a") << 0 << QStringLiteral("A") << QStringLiteral("5|20|6.6")
                                       << QStringLiteral("3|0|3") << QString() << true;
    QTest::newRow("entrada_reguladora_b") << 1 << QStringLiteral("B") << QStringLiteral("15|10|5")
                                          << QStringLiteral("3|0|2") << em << true;
    QTest::newRow("compra_ab") << 2 << QStringLiteral("AB") << QStringLiteral("15|20|6.6")
                               << QStringLiteral("3|0|3") << em << true;
    QTest::newRow("consumo_interno_ec") << 4 << QStringLiteral("EC") << QStringLiteral("5|10|5")
                                        << QStringLiteral("3|0|2") << QString() << false;
    QTest::newRow("conhecimento_ct") << 5 << QStringLiteral("CT") << QStringLiteral("5|10|5")
                                     << QStringLiteral("3|0|2") << QString() << false;
}

void TestEntMercadoria::salvarPorTipo()
{
    QFETCH(int, type);
    QFETCH(QString, tipo);
    QFETCH(QString, product1);
    QFETCH(QString, product2);
    QFETCH(QString, rows);
    QFETCH(bool, stamped);

    TfrmEntMercadoria w;
    typeEntry(w, type,
              {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")},
               {QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("9")},
               {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).title, QStringLiteral("Perguta."));
    QCOMPARE(shown.at(1).text, QStringLiteral("Deseja e atualizar o estoque?"));
    QCOMPARE(shown.at(2).text, kSavedUpdated);

    QCOMPARE(stockOf(1), product1);
    QCOMPARE(stockOf(2), product2);
    QCOMPARE(movementRows(), rows);
    // Each row names its entry, by which a cancellation takes it back.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratoitens where not numtransent <=> ?"),
                           {w.TransactionNumber()})
                 .toInt(),
             0);
    // The values of the items and of the note, left untyped, are the lines'
    // totals the "Itens" page showed: 4 x 7 + 6 x 9 + 2 x 3.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', tipo, QtItens, ifnull(dtatualizacao, '-'), "
                                          "ifnull(usuratualizacao, '-'), vlitens, vltotalnf) from nfentradas"))
                 .toString(),
             QStringLiteral("%1|3|%2|88|88")
                 .arg(tipo, stamped ? QStringLiteral("2026-03-16|JOAO") : QStringLiteral("-|-")));
    // Every resale product: its opening stock plus what its rows say.
    QCOMPARE(number(QStringLiteral("select qtestoque from cadprod where codprod = 1")),
             5 + number(QStringLiteral("select ifnull(sum(") + stock::signedQuantitySql()
                        + QStringLiteral("), 0) from extratoitens where codprod = 1")));
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(w.Closed());
}

void TestEntMercadoria::salvarSemDireitoNaoMoveEstoque()
{
    receiptfixture::seed(QStringLiteral("N"));
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza de que quer salvar essa nota de entrada?"),
                          QStringLiteral("A esta nota está salva com sucesso. Não esqueça de atualizar o seu "
                                         "estoque depois de verificar os custos desses produtos na planilha de "
                                         "custos do sistema.")}));
    QCOMPARE(stockOf(1), QStringLiteral("5|10|5"));
    QCOMPARE(movementRows(), QString());
    QVERIFY(tests::scalar(QStringLiteral("select dtatualizacao from nfentradas")).isNull());
    QCOMPARE(tests::scalar(QStringLiteral("select QtItens from nfentradas")).toInt(), 1);
}

void TestEntMercadoria::retornoDeVendaNegociada()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (40, 'CLIENTE A NEGOCIAR')"));
    tests::exec(QStringLiteral(R"(
        insert into nfsaidas (numtranssaida, codcli, dtemissao, tipo, numnota, serie, cfop, vlnota, vlprod,
                              SeloFiscal, ModFrete, Transportador, EntSai)
        values (70, 40, '2026-03-01', 'A', 321, '1', '5917', 80, 80, 6900, '1,0', 'TRANSP, LTDA', 'SAIDA'))"));
    tests::exec(QStringLiteral(R"(
        insert into nfsaidasitens (numtranssaida, codprod, und, prvenda, qtsaida, qtsaiger, vltotalnf, codcli,
                                   aliqdesc, CustoContabil)
        values (70, 1, 'UN', 20, 4, 4, 80, 40, null, 5))"));
    // The numbering moved on while the entry was typed: the save takes the number then.
    TfrmEntMercadoria w;
    w.btnNovo->click();
    type(w.edtCFOP, QStringLiteral("1917"));
    w.edtCFOPExit();
    tests::dialogs().answer(Button::Ok);
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar.")});
    QCOMPARE(w.edtCodFornec->text(), QStringLiteral("99"));
    QVERIFY(!w.edtNumNota->isEnabled());
    QVERIFY(!w.rgTipo->isEnabled());
    // Yellow while it has the focus, as every field.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.edtNumNotaNegociar, &in);
    QCOMPARE(w.edtNumNotaNegociar->palette().color(QPalette::Base), QColor(Qt::yellow));
    type(w.edtNumNotaNegociar, QStringLiteral("321"));
    w.edtNumNotaNegociarExit();
    QCOMPARE(w.SaleToNegotiate().toInt(), 70);
    w.edtCodProd->setText(QStringLiteral("1"));
    w.edtCodProdExit();
    w.edtQt->setText(QStringLiteral("4"));
    w.edtPrUnit->setText(QStringLiteral("20"));
    w.btnAdicionaItem->click();
    tests::exec(QStringLiteral("update cadparametos set numnota = 505, SeloFiscal = 7005"));

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    tests::dialogs().take();

    // Both figures back by the entry's lines, what came back; the cost untouched.
    QCOMPARE(stockOf(1), QStringLiteral("9|14|5"));
    QCOMPARE(movementRows(), QStringLiteral("1 4 EM 505 99"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', numnota, SeloFiscal, NumNotaNegociar, "
                                          "NumTransSaidaNfNegociar, tipo) from nfentradas"))
                 .toString(),
             QStringLiteral("505|7005|321|70|AB"));
    QCOMPARE(tests::scalar(QStringLiteral("select numnota from nfentradasitens")).toInt(), 505);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', numnota, selofiscal) from cadparametos")).toString(),
             QStringLiteral("506|7006"));
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', codcli, numnota, serie, cfop, EntSai, SeloFiscal, ModFrete, "
                               "Transportador, OBS, numformulario, usuario, dtemissao) from nfsaidas "
                               "where EntSai = 'ENTRADA'"))
                 .toString(),
             QStringLiteral("40|505|1|1917|ENTRADA|6900|1.0|TRANSP. LTDA|OBS FIXA|3|JOAO|2026-03-16"));
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', i.codprod, i.qtsaida, i.numnota, i.cfop, i.aliqdesc, "
                               "i.CustoContabil) from nfsaidasitens i join nfsaidas s "
                               "on s.numtranssaida = i.numtranssaida where s.EntSai = 'ENTRADA'"))
                 .toString(),
             QStringLiteral("1|4|505|1917|0|5"));
}

// Two of the four rings sold "a negociar" come back, the stock updated at the
// Save or later by the update window: either way both figures rise by the
// two that came back and the cost stays, since the goods come back at what
// they cost when they left, not at the sale's price typed on the return.
void TestEntMercadoria::retornoParcialPorQualquerCaminho_data()
{
    QTest::addColumn<bool>("atSave");
    QTest::newRow("na_gravacao") << true;
    QTest::newRow("atualizado_depois") << false;
}

void TestEntMercadoria::retornoParcialPorQualquerCaminho()
{
    QFETCH(bool, atSave);
    seedSaleToNegotiate();
    TfrmEntMercadoria w;
    typeReturnOfSale(w, QStringLiteral("2"));
    const qint64 entry = w.TransactionNumber();
    const QString numbering =
        tests::scalar(QStringLiteral("select concat(numnota, '|', SeloFiscal) from cadparametos")).toString();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(atSave ? Button::Yes : Button::No);
    if (atSave)
        tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    tests::dialogs().take();
    // The return's own invoice number and seal are taken by the Save,
    // whether or not the stock moves with it, and the numbering advances once.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', e.numnota, e.SeloFiscal, p.numnota - e.numnota, "
                                          "p.SeloFiscal - e.SeloFiscal) from nfentradas e, cadparametos p "
                                          "where e.numtransent = ?"),
                           {entry})
                 .toString(),
             numbering + QStringLiteral("|1|1"));
    if (!atSave) {
        QCOMPARE(stockOf(1), QStringLiteral("5|10|5"));
        TfrmAtualizaNFEntrada later;
        QVERIFY(later.qryNotas->Locate(QStringLiteral("numtransent"), entry));
        later.DBGrid1DblClick();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        later.btnAtualizaEstoque->click();
        tests::dialogs().take();
    }
    QCOMPARE(stockOf(1), QStringLiteral("7|12|5"));
    // The own entry invoice, written at the Save, copies the sale as issued.
    QCOMPARE(tests::scalar(QStringLiteral("select ifnull(sum(i.qtsaida), 0) from nfsaidasitens i join nfsaidas s "
                                          "on s.numtranssaida = i.numtranssaida where s.EntSai = 'ENTRADA'"))
                 .toDouble(),
             atSave ? 4.0 : 0.0);
}

void TestEntMercadoria::retornoSemFornecedorEmpresaVoltaACompra()
{
    tests::exec(QStringLiteral("update cadparametos set codFornec_empresa = 0"));
    TfrmEntMercadoria w;
    w.btnNovo->click();
    tests::dialogs().answer(Button::Ok);
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, verifique o código da empresa como fornecedor no cadastro de "
                                        "parâmetros.")});
    QCOMPARE(w.rgTipo->itemText(), QStringLiteral("Compra de Mercadoria"));
    QVERIFY(w.rgTipo->isEnabled());
}

// Two workstations type the return of one sale "a negociar" before either
// saves: the first save brings the goods back, the second is refused with the
// question of a sale already returned. The goods come back once: one
// movement row, one own entry invoice, the numbering advanced once.
void TestEntMercadoria::mesmaVendaDevolvidaEmDuasEstacoes()
{
    seedSaleToNegotiate();
    TfrmEntMercadoria first;
    typeReturnOfSale(first);
    TfrmEntMercadoria second;
    typeReturnOfSale(second);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    first.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    saveRefusedAndCancel(second);
    QCOMPARE(tests::dialogs().takeTexts(), kReturnRefused);
    QVERIFY(second.Closed());

    QCOMPARE(stockOf(1), QStringLiteral("9|14|5"));
    QCOMPARE(movementRows(), QStringLiteral("1 4 EM 500 99"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradas")).toLongLong(),
             first.TransactionNumber());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfsaidas where EntSai = 'ENTRADA'")).toInt(), 1);
    QCOMPARE(tests::scalar(QStringLiteral("select numnota from cadparametos")).toInt(), 501);
}

// A workstation stopped while typing the return of a sale "a negociar": the
// entry it stored is that clerk's typing, not a return. No list shows it, the
// sale is found for the return typed next and saved, and the next login at
// that workstation gives the stopped entry back.
void TestEntMercadoria::retornoParadoNaoPrendeAVenda()
{
    seedSaleToNegotiate();
    qint64 left = 0;
    {
        TfrmEntMercadoria stopped;
        typeReturnOfSale(stopped);
        left = stopped.TransactionNumber();
    }
    tests::dialogs().take();
    // The header as its next write stores it, the sale among its fields.
    tests::exec(QStringLiteral("update nfentradas set NumTransSaidaNfNegociar = 70, NumNotaNegociar = 321 "
                               "where numtransent = ?"),
                {left});
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', NumTransSaidaNfNegociar, ifnull(QtItens, '-'), "
                                          "(select count(*) from nfentradasitens i where i.numtransent = e.numtransent)) "
                                          "from nfentradas e where numtransent = ?"),
                           {left})
                 .toString(),
             QStringLiteral("70|-|1"));
    {
        TfrmCancelaNFEntrada cancellation;
        QVERIFY(!cancellation.qryNotas->Locate(QStringLiteral("numtransent"), left));
    }
    TfrmEntMercadoria w;
    typeReturnOfSale(w);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    QCOMPARE(stockOf(1), QStringLiteral("9|14|5"));

    platform::Transaction transaction;
    leftdocuments::removeUnsavedOfUser();
    transaction.commit();
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradas")).toLongLong(),
             w.TransactionNumber());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens where numtransent = ?"), {left})
                 .toInt(),
             0);
    QCOMPARE(stockOf(1), QStringLiteral("9|14|5"));
}

// Another workstation is saving a return of the same sale at this moment:
// the save here waits for it and then finds the sale returned.
void TestEntMercadoria::mesmaVendaGravadaAoMesmoTempo()
{
    seedSaleToNegotiate();
    TfrmEntMercadoria w;
    typeReturnOfSale(w);
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(QStringLiteral("select numtranssaida from nfsaidas where numtranssaida = 70 for update"),
                           {});
        connection.execute(QStringLiteral("insert into nfentradas (numnota, codfornec, tipo, SeloFiscal, "
                                          "NumTransSaidaNfNegociar, QtItens) values (500, 99, 'AB', 7000, 70, 1)"),
                           {});
    }));
    other.waitUntilReached();
    saveRefusedAndCancel(w);
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(), kReturnRefused);
    QCOMPARE(stockOf(1), QStringLiteral("5|10|5"));
    QCOMPARE(movementRows(), QString());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), 1);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfsaidas where EntSai = 'ENTRADA'")).toInt(), 0);
}

// The sale "a negociar" is cancelled at another workstation after it was
// picked here: its goods never left, so the save is refused with nothing
// written (no own entry invoice, no stock, the numbering where it was) and
// the entry stays open. The cancellation committed before the save, or held
// by the other workstation while this save waits for the sale.
void TestEntMercadoria::vendaCanceladaAntesDeSalvar_data()
{
    QTest::addColumn<bool>("whileSaving");
    QTest::newRow("cancelada_antes") << false;
    QTest::newRow("cancelada_durante_a_gravacao") << true;
}

void TestEntMercadoria::vendaCanceladaAntesDeSalvar()
{
    QFETCH(bool, whileSaving);
    seedSaleToNegotiate();
    TfrmEntMercadoria w;
    typeReturnOfSale(w);
    const auto cancelSale = [](platform::Connection &connection) {
        connection.execute(QStringLiteral("update nfsaidas set dtcancel = '2026-03-16' where numtranssaida = 70"), {});
    };
    std::optional<tests::OtherWorkstation> other;
    if (whileSaving) {
        other.emplace(tests::heldUntilWaitedFor(cancelSale));
        other->waitUntilReached();
    } else {
        cancelSale(*platform::Connection::defaultConnection());
    }
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    if (other)
        QCOMPARE(other->finish(), QString());
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 3);
    QCOMPARE(told.last().text, QStringLiteral("A nota a negociar informada foi cancelada em outra estação. Nada foi "
                                              "gravado: informe outra nota a negociar ou cancele a entrada."));
    QCOMPARE(told.last().title, QStringLiteral("Atenção"));
    QCOMPARE(stockOf(1), QStringLiteral("5|10|5"));
    QCOMPARE(movementRows(), QString());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfsaidas where EntSai = 'ENTRADA'")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', numnota, SeloFiscal) from cadparametos")).toString(),
             QStringLiteral("500|7000"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', ifnull(QtItens, '-'), ifnull(dtatualizacao, '-'), "
                                          "(select count(*) from nfentradasitens)) from nfentradas"))
                 .toString(),
             QStringLiteral("-|-|1"));
    QVERIFY(!w.Closed());
    QVERIFY(w.btnSalvar->isEnabled());
    QVERIFY(w.edtNumNotaNegociar->isEnabled());
}

// A statement failing between the lines of the stock update: the save
// leaves nothing, and a second save moves the stock once.
void TestEntMercadoria::falhaNoMeioNaoDeixaNada()
{
    TfrmEntMercadoria w;
    typeEntry(w, 2,
              {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")},
               {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")},
               {QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("9")}});
    tests::exec(QStringLiteral("create trigger tst_falha before insert on extratoitens for each row "
                               "if new.codprod = 2 then signal sqlstate '45000' set message_text = 'falha forçada'; "
                               "end if"));
    auto drop = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists tst_falha")); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QVERIFY(tests::dialogs().takeTexts().last().contains(u"falha forçada"));
    QCOMPARE(stockOf(1), QStringLiteral("5|10|5"));
    QCOMPARE(movementRows(), QString());
    QVERIFY(tests::scalar(QStringLiteral("select dtatualizacao from nfentradas")).isNull());

    // The stock update run again once the fault is gone moves it once.
    drop.dismiss();
    tests::exec(QStringLiteral("drop trigger tst_falha"));
    QCOMPARE(receipt::updateStock(w.TransactionNumber(), false), receipt::Outcome::Updated);
    QCOMPARE(receipt::updateStock(w.TransactionNumber(), false), receipt::Outcome::AlreadyUpdated);
    QCOMPARE(stockOf(1), QStringLiteral("15|20|6.6"));
}

// A conflict the server reports in the middle of the save (another
// workstation's transaction took its place) runs the whole save again: the
// clerk is told only of the save, which moved the stock once; and a save
// refused outright leaves the entry open for more lines.
void TestEntMercadoria::conflitoNaGravacaoRodaDeNovo()
{
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    tests::exec(QStringLiteral("create trigger tst_conflito before insert on extratoitens for each row "
                               "if @tst_conflito is null then set @tst_conflito = 1; "
                               "signal sqlstate '40001' set mysql_errno = 1213, message_text = 'deadlock forçado'; "
                               "end if"));
    auto drop = qScopeGuard([] {
        tests::exec(QStringLiteral("drop trigger if exists tst_conflito"));
        tests::exec(QStringLiteral("set @tst_conflito = null"));
    });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), kSavedUpdated);
    QCOMPARE(stockOf(1), QStringLiteral("9|14|5.571428571"));
    QCOMPARE(movementRows(), QStringLiteral("1 4 EM 900 12"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', QtItens, numnota) from nfentradas")).toString(),
             QStringLiteral("1|900"));
    QVERIFY(w.Closed());

    // Refused for good: nothing kept, and the entry still takes lines.
    TfrmEntMercadoria other;
    typeEntry(other, 2, {{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}});
    tests::exec(QStringLiteral("create trigger tst_falha before insert on extratoitens for each row "
                               "signal sqlstate '45000' set message_text = 'falha forçada'"));
    auto dropFailure = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists tst_falha")); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    other.btnSalvar->click();
    QVERIFY(tests::dialogs().takeTexts().last().contains(u"falha forçada"));
    QVERIFY(!other.Closed());
    other.edtCodProd->setText(QStringLiteral("1"));
    other.edtCodProdExit();
    other.edtQt->setText(QStringLiteral("1"));
    other.edtPrUnit->setText(QStringLiteral("2"));
    QVERIFY(other.btnAdicionaItem->isEnabled());
}

// Adding or deleting a line and cancelling the entry, each undone once by
// the server for another workstation's transaction, are run again whole:
// the clerk sees the line added or gone, or the entry cancelled, and no error.
void TestEntMercadoria::conflitoAoDigitarRodaDeNovo_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("entries");
    QTest::newRow("adiciona") << QStringLiteral("before insert on nfentradasitens") << QStringLiteral("adiciona")
                              << QStringLiteral("4,2") << 1;
    QTest::newRow("exclui") << QStringLiteral("before delete on nfentradasitens") << QStringLiteral("exclui")
                            << QString() << 1;
    QTest::newRow("cancela") << QStringLiteral("before delete on nfentradas") << QStringLiteral("cancela")
                             << QString() << 0;
}

void TestEntMercadoria::conflitoAoDigitarRodaDeNovo()
{
    QFETCH(QString, trigger);
    QFETCH(QString, action);
    QFETCH(QString, lines);
    QFETCH(int, entries);

    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    tests::exec(QStringLiteral("set @tst_conflito = null"));
    tests::exec(QStringLiteral("create trigger tst_conflito %1 for each row "
                               "if @tst_conflito is null then set @tst_conflito = 1; "
                               "signal sqlstate '40001' set mysql_errno = 1213, message_text = 'deadlock forçado'; "
                               "end if")
                    .arg(trigger));
    auto drop = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists tst_conflito")); });
    if (action == u"adiciona") {
        w.edtCodProd->setText(QStringLiteral("2"));
        w.edtCodProdExit();
        w.edtQt->setText(QStringLiteral("2"));
        w.edtPrUnit->setText(QStringLiteral("3"));
        w.btnAdicionaItem->click();
    } else if (action == u"exclui") {
        w.qryItens->First();
        tests::dialogs().answer(Button::Yes);
        w.Excluiritemdanotafiscal1Click();
    } else {
        tests::dialogs().answer(Button::Yes);
        w.btnCancelar->click();
    }
    QVERIFY(!tests::dialogs().takeTexts().join(u'|').contains(u"deadlock"));
    QCOMPARE(tests::scalar(QStringLiteral("select ifnull(group_concat(qtent + 0 order by codent), '') "
                                          "from nfentradasitens"))
                 .toString(),
             lines);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), entries);
}

void TestEntMercadoria::cancelarApagaAEntrada()
{
    tests::exec(QStringLiteral("insert into nfentradas (numtransent, numnota, codfornec, tipo) values (1, 77, 13, 'B')"));
    tests::exec(QStringLiteral("insert into nfentradasitens (numtransent, codprod, qtent) values (1, 1, 1)"));
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), 2);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().take().last().title, QStringLiteral("Atenção!"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradas")).toString(),
             QStringLiteral("1"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 1);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
}

// Cancelling, its commit refused once by the server as when another
// workstation's transaction took its place, is run again unseen: the entry
// goes with its lines, the one kept beside it stays, the clerk is asked once.
void TestEntMercadoria::cancelarComCommitRecusado()
{
    tests::exec(QStringLiteral("insert into nfentradas (numtransent, numnota, codfornec, tipo) values (1, 77, 13, 'B')"));
    tests::exec(QStringLiteral("insert into nfentradasitens (numtransent, codprod, qtent) values (1, 1, 1)"));
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.btnCancelar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Tem certeza que quer cancelar a entrada?")});
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradas")).toString(),
             QStringLiteral("1"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradasitens")).toString(),
             QStringLiteral("1"));
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
}

// An entry still being typed is not offered to the later stock update: only
// once saved, with every line it will have, and then the update and the
// cancellation move both figures by the same lines. The cancellation lists
// it while it is typed (one a stopped workstation left is cancelled there).
void TestEntMercadoria::atualizacaoPosteriorSoDeNotaSalva()
{
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    const qint64 key = w.TransactionNumber();
    // Where the two lists of another workstation offer the entry ("update|cancel"):
    // neither, until its Save (both act on saved entries; one still typed is
    // its clerk's).
    const auto offered = [key] {
        TfrmAtualizaNFEntrada update;
        TfrmCancelaNFEntrada cancel;
        // The entry has no issue date yet: its entry date (today) is in the period.
        cancel.rgFiltro2->setItemIndex(1);
        cancel.rgFiltro2Click();
        return QStringLiteral("%1|%2")
            .arg(int(update.qryNotas->Locate(QStringLiteral("numtransent"), key)))
            .arg(int(cancel.qryNotas->Locate(QStringLiteral("numtransent"), key)));
    };
    QCOMPARE(offered(), QStringLiteral("0|0"));
    w.edtCodProd->setText(QStringLiteral("1"));
    w.edtCodProdExit();
    w.edtQt->setText(QStringLiteral("6"));
    w.btnAdicionaItem->click();
    // Saved without its stock: now the update and the cancellation may take it.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(offered(), QStringLiteral("1|1"));
    QCOMPARE(receipt::updateStock(key, false, nullptr, true), receipt::Outcome::Updated);
    QCOMPARE(stockOf(1).section(u'|', 0, 1), QStringLiteral("15|20"));
    QCOMPARE(receipt::cancel(key), receipt::Cancelled::Cancelled);
    QCOMPARE(stockOf(1).section(u'|', 0, 1), QStringLiteral("5|10"));
}

// The stock of an entry open here was updated by another workstation: its
// lines are what the update moved, so the typing window neither adds nor
// deletes lines nor cancels it; the cancellation of incoming entries gives
// back exactly what was moved.
void TestEntMercadoria::notaAtualizadaEmOutraEstacaoNaoPerdeItens()
{
    const QString refused = QStringLiteral(
        "O estoque desta nota de entrada já foi atualizado em outra estação: seus itens não podem mais ser "
        "incluídos ou excluídos, nem a entrada cancelada por aqui. Salve a nota; para desfazê-la, use o "
        "Cancelamento de Nota de Entrada.");
    TfrmEntMercadoria w;
    typeEntry(w, 2, {{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}});
    const qint64 key = w.TransactionNumber();
    QCOMPARE(receipt::updateStock(key, false), receipt::Outcome::Updated);
    QCOMPARE(stockOf(1).section(u'|', 0, 1), QStringLiteral("9|14"));

    w.edtCodProd->setText(QStringLiteral("1"));
    w.edtCodProdExit();
    w.edtQt->setText(QStringLiteral("6"));
    tests::dialogs().answer(Button::Ok);
    w.btnAdicionaItem->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refused});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Excluiritemdanotafiscal1Click();
    QCOMPARE(tests::dialogs().takeTexts().last(), refused);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), refused);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens where numtransent = ?"), {key}).toInt(),
             1);
    QVERIFY(w.btnSalvar->isEnabled());

    QCOMPARE(receipt::cancel(key), receipt::Cancelled::Cancelled);
    QCOMPARE(stockOf(1).section(u'|', 0, 1), QStringLiteral("5|10"));
}

TARVELO_TEST_MAIN(TestEntMercadoria)
#include "tst_entradamercadoria.moc"
