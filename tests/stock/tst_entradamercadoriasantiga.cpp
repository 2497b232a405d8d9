#include "tests/stock/receiptcase.h"
#include "tests/support/refusedcommits.h"

#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "stock/receipt/receiptsearches.h"
#include "stock/receipt/receiptstock.h"
#include "stock/receipt/tfrmentradamercadorias.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

void addLine(TfrmEntradaMercadorias &w, const QString &codprod, const QString &qt, const QString &price,
             const QString &discount = u"0"_s, const QString &ipi = u"0"_s, const QString &freight = u"0"_s)
{
    w.edtCodProd->setText(codprod);
    w.edtCodProdExit();
    w.edtQt->setText(qt);
    w.edtPrUnit->setText(price);
    w.edtDesc->setText(discount);
    w.edtIpi->setText(ipi);
    w.edtFrete->setText(freight);
    w.btnAdicionaItemClick();
}

void typeEntry(TfrmEntradaMercadorias &w, int choice)
{
    w.btnNovo->click();
    type(w.edtCodFornec, u"12"_s);
    w.edtCodFornecExit();
    type(w.edtNumNota, u"900"_s);
    w.edtNumNotaExit();
    w.rgTipo->setItemIndex(choice);
    w.rgTipoClick();
}

QString stockOf(int codprod)
{
    return tests::scalar(u"select concat_ws('|', qtestoque + 0, quota + 0, custocont + 0) from cadprod "
                         u"where codprod = ?"_s,
                         {codprod})
        .toString();
}

} // namespace

class TestEntradaMercadoriasAntiga : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    void linhaComFretePorUnidade();
    void salvarPorTipo_data();
    void salvarPorTipo();
    void salvarECancelarComCommitRecusado();
    void comportamentosDaEntradaAtual();
    void numerosDigitadosEColados_data();
    void numerosDigitadosEColados();
};

void TestEntradaMercadoriasAntiga::linhaComFretePorUnidade()
{
    TfrmEntradaMercadorias w;
    typeEntry(w, 2);
    addLine(w, u"1"_s, u"2"_s, u"10"_s, u"10"_s, u"5"_s, u"1"_s);
    addLine(w, u"1"_s, u"1"_s, u"3"_s);
    // 2 x (1 + 10 - 1 + 0,5)
    QCOMPARE(tests::scalar(u"select group_concat(vltotalnf order by codent) from nfentradasitens"_s).toString(),
             u"21,3"_s);
    // Only resale products: the 'I' product is refused with its message and the search.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(u"TfrmProduraProdutosNF"_s, [](QDialog *) { return QDialog::Rejected; });
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().take().first().text,
             u"Não foi encontrado o código do produto digitado, por favor, verifique o código correto"_s);
    // Deleting a line deletes every line of its product.
    w.qryItens->First();
    tests::dialogs().answer(Button::Yes);
    w.Excluiritemdanotafiscal1Click();
    QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens"_s).toInt(), 0);
}

void TestEntradaMercadoriasAntiga::salvarPorTipo_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("product1");
    QTest::addColumn<int>("rows");
    // No average cost in this form: the cost stays 5.
    QTest::newRow("simples_remessa_a") << 0 << u"5|20|5"_s << 0;
    QTest::newRow("entrada_reguladora_b") << 1 << u"15|10|5"_s << 2;
    QTest::newRow("compra_ab") << 2 << u"15|20|5"_s << 2;
}

void TestEntradaMercadoriasAntiga::salvarPorTipo()
{
    QFETCH(int, choice);
    QFETCH(QString, product1);
    QFETCH(int, rows);
    TfrmEntradaMercadorias w;
    typeEntry(w, choice);
    addLine(w, u"1"_s, u"4"_s, u"7"_s);
    addLine(w, u"1"_s, u"6"_s, u"9"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.at(1).title, u"Perguta."_s);
    QCOMPARE(stockOf(1), product1);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), rows);
    // Stamped with the move, 'A' included: the later update does not move it again.
    QCOMPARE(tests::scalar(u"select dtatualizacao from nfentradas"_s).toDate(), QDate(2026, 3, 16));
    QCOMPARE(receipt::updateStock(w.TransactionNumber(), false, nullptr, true), receipt::Outcome::AlreadyUpdated);
}

// A commit the server refuses once, when an entry is saved with its stock
// and when another is cancelled, is run again unseen: the stock moves once,
// the cancelled entry goes with its lines, and the clerk hears of nothing
// but the questions and the notices of the save.
void TestEntradaMercadoriasAntiga::salvarECancelarComCommitRecusado()
{
    TfrmEntradaMercadorias w;
    typeEntry(w, 2);
    addLine(w, u"1"_s, u"4"_s, u"7"_s);
    addLine(w, u"1"_s, u"6"_s, u"9"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    {
        const tests::RefusedCommits refused(1);
        w.btnSalvar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer salvar essa nota de entrada?"_s, u"Deseja e atualizar o estoque?"_s,
                          u"A esta nota está salva com sucesso e seu estoque atualizado, não esqueça de verificar os "
                          u"custos desses produtos na planilha de custos do sistema"_s,
                          u"A esta nota está salva com sucesso.Não esqueça de atualizar o seu estoque depois de "
                          u"verificar os custos desses produtos na planilha de custos do sistema."_s}));
    QCOMPARE(stockOf(1), u"15|20|5"_s);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 2);
    QCOMPARE(tests::scalar(u"select count(*) from nfentradas"_s).toInt(), 1);

    typeEntry(w, 2);
    addLine(w, u"1"_s, u"4"_s, u"7"_s);
    const auto cancelled = w.TransactionNumber();
    QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens where numtransent = ?"_s, {cancelled}).toInt(),
             1);
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.btnCancelar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Tem certeza que quer cancelar a entrada?"_s});
    QCOMPARE(tests::scalar(u"select count(*) from nfentradas"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens where numtransent = ?"_s, {cancelled}).toInt(),
             0);
    QCOMPARE(stockOf(1), u"15|20|5"_s);
}

// What this form shares with the current receipt: the supplier on a page of
// its own, taken when "Itens" is shown, which focuses the number; the number
// locks the supplier; the series and the issue date checked when left; a CFOP
// not in the table offered in the list and copied to the lines' CFOP.
void TestEntradaMercadoriasAntiga::comportamentosDaEntradaAtual()
{
    TfrmEntradaMercadorias w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    w.edtCodFornec->setFocus();
    type(w.edtCodFornec, u"12"_s);
    w.PageControl1->setCurrentIndex(1);
    QCOMPARE(QApplication::focusWidget(), w.edtNumNota);
    type(w.edtNumNota, u"900"_s);
    w.edtNumNotaExit();
    QVERIFY(!w.edtCodFornec->isEnabled());

    const struct
    {
        const char *name;
        std::function<void()> leave;
        QString told;
    } checks[] = {
        {"serie vazia", [&] { w.edtSerie->clear(); w.edtSerieExit(); },
         u"Por favor, informe a série da nota de entrada."_s},
        {"serie digitada", [&] { type(w.edtSerie, u"u"_s); w.edtSerieExit(); }, QString()},
        {"emissao futura", [&] { type(w.edtEmissao, u"17032026"_s); w.edtEmissaoExit(); },
         u"Por favor, digite uma data de emissão válida para a nota de entrada"_s},
        {"emissao de hoje", [&] { type(w.edtEmissao, u"16032026"_s); w.edtEmissaoExit(); }, QString()},
    };
    for (const auto &c : checks) {
        if (!c.told.isEmpty())
            tests::dialogs().answer(Button::Ok);
        c.leave();
        QCOMPARE(tests::dialogs().takeTexts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
    QCOMPARE(w.edtSerie->text(), u"U"_s);

    // Not in the table: No keeps the typed CFOP, Yes picks one from the list;
    // both go to the lines. One found at once is not copied.
    const QString question = u"Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em uma lista?"_s;
    tests::dialogs().answer(Button::No);
    type(w.edtCFOP, u"5949"_s);
    w.edtCFOPExit();
    QCOMPARE(w.edtCfopItem->text(), u"5949"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmProcuraCFOP"_s, [](QDialog *d) {
        auto *search = static_cast<TfrmProcuraCFOP *>(d);
        type(search->searchEdit, u"RET"_s);
        search->pick();
        return 0;
    });
    type(w.edtCFOP, u"7"_s);
    w.edtCFOPExit();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{question, question}));
    QCOMPARE(w.edtCFOP->text(), u"1917"_s);
    QCOMPARE(w.edtCfopItem->text(), u"1917"_s);
    type(w.edtCFOP, u"1102"_s);
    w.edtCFOPExit();
    QCOMPARE(w.edtCfopItem->text(), u"1917"_s);

    addLine(w, u"1"_s, u"1"_s, u"3"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfornec, numnota, cfop) from nfentradasitens"_s).toString(),
             u"12|900|1917"_s);
}

// The line's figures read as on every screen, typed with the keys or pasted:
// the decimal comma, a dot that cannot group thousands taken as the decimal
// mark, the unit price with its four decimals; a text that is no figure the
// field takes is refused in the words of every screen, keeps its text, and no
// line is written. A typed "." stays a dot, read the same way typed or pasted
// ("1.500" is one thousand five hundred either way).
void TestEntradaMercadoriasAntiga::numerosDigitadosEColados_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the field's text after the keys
    QTest::addColumn<QString>("stored"); // qtent|prcompra, or the refusal
    const auto row = [](const char *name, const char *field, bool pasted, const char *text, const char *shown,
                        const char *stored) {
        QTest::newRow(name) << QString::fromLatin1(field) << pasted << QString::fromUtf8(text)
                            << QString::fromUtf8(shown) << QString::fromUtf8(stored);
    };
    row("preco_digitado_com_virgula", "edtPrUnit", false, "7,50", "7,50", "2|7.5");
    row("preco_digitado_com_ponto", "edtPrUnit", false, "0.0345", "0,0345", "2|0.0345");
    row("quantidade_digitada_com_ponto", "edtQt", false, "1.5", "1,5", "1.5|7");
    // The keys make a typed dot the comma and drop a second one, so "1.500,00"
    // typed is one and a half; thousands come only by pasting.
    row("preco_digitado_com_milhar", "edtPrUnit", false, "1.500,00", "1,50000", "2|1.5");
    row("preco_colado_com_virgula", "edtPrUnit", true, "7,50", "7,50", "2|7.5");
    row("preco_colado_com_milhar", "edtPrUnit", true, "1.234,5678", "1.234,5678", "2|1234.5678");
    row("quantidade_colada_com_ponto", "edtQt", true, "1.5", "1.5", "1.5|7");
    row("preco_nan", "edtPrUnit", true, "nan", "nan", "'nan' não é um valor numérico válido");
    row("quantidade_texto", "edtQt", true, "dois", "dois", "'dois' não é um valor numérico válido");
    row("desconto_negativo", "edtDesc", true, "-5", "-5", "'-5' não é um valor válido: o valor não pode ser negativo.");
    row("frete_inf", "edtFrete", true, "inf", "inf", "'inf' não é um valor numérico válido");
    row("ipi_mal_agrupado", "edtIpi", true, "1.23,4", "1.23,4", "'1.23,4' não é um valor numérico válido");
}

void TestEntradaMercadoriasAntiga::numerosDigitadosEColados()
{
    QFETCH(QString, field);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TfrmEntradaMercadorias w;
    typeEntry(w, 2);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    type(w.edtQt, u"2"_s);
    type(w.edtPrUnit, u"7"_s);
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    if (pasted)
        paste(edit, text);
    else
        type(edit, text);
    QCOMPARE(edit->text(), shown);
    const bool refused = stored.startsWith(u'\'');
    if (refused)
        tests::dialogs().answer(Button::Ok);
    w.btnAdicionaItem->click();
    const auto told = tests::dialogs().take();
    if (refused) {
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().text, stored);
        QCOMPARE(told.first().title, u"Atenção"_s);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens"_s).toInt(), 0);
    } else {
        QCOMPARE(told.size(), 0);
        QCOMPARE(tests::scalar(u"select concat_ws('|', qtent, prcompra) from nfentradasitens"_s).toString(), stored);
    }
}

TARVELO_TEST_MAIN(TestEntradaMercadoriasAntiga)
#include "tst_entradamercadoriasantiga.moc"
