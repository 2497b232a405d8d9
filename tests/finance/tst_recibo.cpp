/*
 * Drives the receipt window, its search dialog and the report by state as a clerk would, then
 * checks the widgets, the dialog texts, the printed paper and the rows left in the database.
 * Receipts come either from typing in the window or straight from SQL when a test needs a given
 * state. Dialogs are modal, so an answer or a handler is queued before the click that opens the
 * dialog, and the texts shown are collected afterwards with takeTexts(), which also empties the
 * list for the next check. The customers, company and login set up before each test reappear in
 * the expected texts, so a change there has to be carried through the tests.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/financing/customersearches.h"
#include "finance/financing/servicereceipt.h"
#include "finance/financing/tfrmprocrecibo.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/financing/tfrmrelreciboavulsoquitado.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The expected lists in the tests name the buttons in this order, and comparing two QStringLists
// depends on order, so a button moved or added here has to be matched there.
const QStringList kReciboButtons{u"btnNovo"_s,     u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnLocaliza"_s, u"btnImprimir"_s, u"btnSair"_s,
                                 u"btnInserir"_s,  u"btnQuitar"_s};

// The field left for another control of the window.
void leaveField(QWidget *field)
{
    // sendEvent() delivers at once and leaves ownership with the caller, so the event can live on
    // the stack and the field's handlers have finished when this returns. No real focus is needed,
    // which lets it work on windows that are not shown.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &event);
}

// Typing alone is not enough for the fields that look up, total or reformat on being left, such as
// the customer code or the discount. The focus-out that follows makes the window take the value
// in.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    type(edit, text);
    leaveField(edit);
}

// Leaves the quantity and the price, so that the line's total is worked out before the click, and
// does not touch the unit, which stays as the window has it. A test expecting a dialog from the
// insertion must queue its answer before calling this.
void addLine(TfrmRecibo &w, const QString &description, const QString &quantity,
             const QString &price)
{
    type(w.edtServico, description);
    typeAndLeave(w.EdtQuantidade, quantity);
    typeAndLeave(w.EdtPreco, price);
    w.btnInserir->click();
}

// The receipt of the usual example: 2 x 50,00 and 1 x 30,00 less 10,00, saved.
qint64 typeUsualReceipt(TfrmRecibo &w)
{
    // "Novo" already stores a row in recibo, before any save; the lines added below belong to that
    // row.
    w.btnNovo->click();
    typeAndLeave(w.EdtCodCli, u"5"_s);
    // Typed in lower case on purpose: the stored and printed line is expected as MAO DE OBRA.
    addLine(w, u"mao de obra"_s, u"2"_s, u"50,00"_s);
    addLine(w, u"PECA"_s, u"1"_s, u"30,00"_s);
    typeAndLeave(w.EdtNfAdicional, u"10,00"_s);
    // Queued first because the question opens and is answered inside click(). Its text is left for
    // the caller to take.
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    return w.qryRecibo->FieldByName(u"codrecibo"_s).AsInteger();
}

// Writes a receipt past the window, in whatever state a test needs. The discount is 0, and each
// line has quantity 1, so its unit price equals its total: {100, 30} makes two lines and a receipt
// of 130. An empty list leaves a receipt without lines.
void seedReceipt(int codrecibo, int codcli, const QString &date, const QString &settled,
                 const QString &cancelled, const QList<double> &lines)
{
    // An empty settled text is bound as NULL, which is how an unsettled receipt is told from a
    // settled one; an empty string would not be a date.
    tests::exec(u"insert into recibo (codrecibo, dtrecibo, codcliente, desconto, dtquitacao, "
                "cancelado) values (?, ?, ?, 0, ?, ?)"_s,
                {codrecibo, date, codcli, settled.isEmpty() ? QVariant() : QVariant(settled),
                 cancelled});
    for (double total : lines)
        tests::exec(u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) "
                    "values (?, 'SERVICO', 'UN', 1, ?, ?)"_s,
                    {codrecibo, total, total});
}

// Opens the receipt search from the window and works it.
void inSearch(TfrmRecibo &w, const std::function<void(TfrmProcRecibo *)> &work)
{
    // The handler is registered before the click, since the dialog runs inside it. The cast is
    // unchecked and rests on the class name given here. The 1 returned equals QDialog::Accepted.
    tests::dialogs().onModal(u"TfrmProcRecibo"_s, [work](QDialog *d) {
        work(static_cast<TfrmProcRecibo *>(d));
        return 1;
    });
    w.btnLocaliza->click();
}

// Runs print and returns the text of the job shown in the preview. The handler writes to a local
// by reference, so the preview has to open within print(); if none opens, the result stays empty
// and the comparison in the test fails.
QString printed(const std::function<void()> &print)
{
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    print();
    return paper;
}

// Reads the booked title as one text. There is no where clause, so it suits a test that books a
// single title. concat_ws skips NULLs along with their separator, so a column left unset shortens
// the text and shows up as a mismatch.
QString settlementTitle()
{
    return tests::scalar(u"select concat_ws('|', codcli, vlliq, vltotal, vldesc, dtquitacao, "
                         "dtfaturamento, moeda, codconta, historico) from contasreceber"_s)
        .toString();
}

} // namespace

// Stand-alone service receipts: typing one with its lines, the totals, saving,
// giving up a new one, the printout, finding, settling and cancelling, and the
// report by state.
class TestRecibo : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test function, and around each row of a
    // data-driven one, so no test sees another's receipts.
    void init();
    void cleanup();

    void reciboDigitadoImpressoEQuitado();
    void totaisAcompanhamAsLinhas();
    void descontoMaiorQueOTotalNaoQuita();
    void cancelarReciboNovoApagaTudo();
    void linhasECancelamentoComCommitRecusado();
    void clienteDesconhecidoPorFantasiaOuCidade();
    void pesquisaPorClienteOuNumero();
    // Qt Test pairs a function with its rows by the _data suffix; renaming one without the other
    // would leave QFETCH with nothing to read.
    void quitadoOuCanceladoRecusado_data();
    void quitadoOuCanceladoRecusado();
    void cancelarPelaPesquisa();
    void reciboCanceladoAbreSomenteLeitura();
    void outraEstacaoQuitouAntes();
    void outraEstacaoCancelouDuranteAlteracao();
    void alteracaoGuardadaAoAbrirOutro_data();
    void alteracaoGuardadaAoAbrirOutro();
    void relatorioPorSituacao_data();
    void relatorioPorSituacao();
    void relatorioImpresso();
    void reciboComTextosNaLarguraCheia();
};

void TestRecibo::init()
{
    // The base class goes first here and last in cleanup(), so this class's own setup lies inside
    // the base's.
    tests::TestCase::init();
    // Emptied before the inserts because the tests count whole tables, read recibo without a where
    // clause and expect the first printed receipt to be number 001.
    tests::truncate({u"recibo"_s, u"reciboitens"_s, u"contasreceber"_s, u"cadcliente"_s});
    // The two customers differ in name, trade name and city, so that each kind of search can
    // single one out. Only customer 5 has a cnpj, which the printed receipt shows.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, cidade, bairro, uf, cnpj) "
                "values (5, 'JOSE DA SILVA', 'ZE MECANICO', 'CAMPINAS', 'CENTRO', 'SP', "
                "'11.222.333/0001-44'), (6, 'ANA COSTA', 'ANA MODAS', 'SOROCABA', 'VILA', 'SP', "
                "null)"_s);
    // An update, so it relies on company 1 being there already. These values make up the heading
    // of the printed receipt, and the city and state also open its date line.
    tests::exec(u"update cadempresa set fantasia = 'OFICINA CENTRAL', razaosocial = "
                "'OFICINA CENTRAL LTDA', mensagem = 'Consertos em geral', cnpj = "
                "'12.345.678/0001-90', ie = '123.456', cidade = 'CAMPINAS', uf = 'SP' "
                "where codempresa = 1"_s);
    // The account receipts are booked on.
    tests::registered(tests::Register::Account, {1});
    // The login is global state. It is expected back as the user on saved and cancelled receipts,
    // in the history of the booked title and in the report's "Impresso por".
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestRecibo::cleanup()
{
    // The login globals outlive the test object, so they are cleared here rather than left for
    // whatever runs next.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Follows one receipt all the way: typed, saved, printed, picked for settling in the search and
// settled, with the enabled buttons checked at each stage.
void TestRecibo::reciboDigitadoImpressoEQuitado()
{
    TfrmRecibo w;
    w.show();
    // With no receipt open there is nothing to save, cancel, print or settle, and the customer
    // field is locked.
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnSair"_s}));
    QVERIFY(!w.EdtCodCli->isEnabled());
    const qint64 number = typeUsualReceipt(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este recibo?"_s});
    QCOMPARE(w.DBTCliente->text(), u"JOSE DA SILVA"_s);
    // 2 x 50,00 + 1 x 30,00 = 130,00, less the discount of 10,00.
    QCOMPARE(w.DBText5->text(), u"120,00"_s);
    // Once saved the receipt is closed to changes: saving and inserting are gone and printing is
    // offered.
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnImprimir"_s, u"btnSair"_s}));
    // The service invoice number was not typed and is expected as 0. The date, here and in the
    // other tests, assumes that the test's clock stands at 16 March 2026.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codcliente, dtrecibo, codusuario, usuario, "
                           "nfservico, desconto, cancelado) from recibo"_s)
                 .toString(),
             u"5|2026-03-16|7|MARIA|0|10|N"_s);
    // The order by inside group_concat fixes the sequence of the lines; without it the server may
    // join them in any order.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', descricao, und, qt, punit, total) "
                           "order by coditem separator ';') from reciboitens"_s)
                 .toString(),
             u"MAO DE OBRA|UN|2|50|100;PECA|UN|1|30|30"_s);

    const QString paper = printed([&] { w.btnImprimir->click(); });
    // The amount received and its wording give the lines' 130,00, while the discount is shown
    // apart and taken off only in the TOTAL, 120,00. Positions are compared along with the text,
    // so a change of layout fails here too.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..14           33  Recibo No: 001\n"
        u"01  30+5..65+5       8  OFICINA CENTRAL\n"
        u"02  38+5..57+5      33  OFICINA CENTRAL LTDA\n"
        u"03  39+5..56+5      32  Consertos em geral\n"
        u"04  29+5..66+5      32  CNPJ: 12.345.678/0001-90 - IE: 123.456\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..59           32  Recebemos de JOSE DA SILVA CAMPINAS-SP - 11.222.333/0001-44\n"
        u"07  1..27           32  A importancia de: R$ 130,00\n"
        u"08  1..20           32  cento e trinta reais\n"
        u"09  1..68           32  Referente ao(s) servico(s) e/ou material(ais) abaixo relacionado(s):\n"
        u"11  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"12  1..21+7         65  Descricao de Servicos/Materiais\n"
        u"12  60..60+4        65  UN\n"
        u"12  70..72+5        65  Qtde.\n"
        u"12  80..82+5        65  Preco\n"
        u"12  90..92+5        65  Total\n"
        u"13  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"14  1..7+7          64  MAO DE OBRA\n"
        u"14  60..60+4        64  UN\n"
        u"14  72+3..72        64  2\n"
        u"14  82+8..85+3      64  50,00\n"
        u"14  92+1..95+3      64  100,00\n"
        u"15  1..2+8          64  PECA\n"
        u"15  60..60+4        64  UN\n"
        u"15  72+3..72        64  1\n"
        u"15  82+8..85+3      64  30,00\n"
        u"15  92+8..95+3      64  30,00\n"
        u"16  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"17  70..75+3        65  DESCONTO:\n"
        u"17  92+8..95+3      65  10,00\n"
        u"18  70..73+2        65  TOTAL:\n"
        u"18  92+1..95+3      65  120,00\n"
        u"20  60+6..96        65  CAMPINAS - SP,  SEGUNDA-FEIRA , 16 de MARCO de 2026.\n"
        u"25  23+5..72+5      32  __________________________________________________\n"
        u"26  41..55          33  OFICINA CENTRAL\n"));

    // Choosing to settle in the search books nothing yet: it brings the receipt into the window
    // with btnQuitar enabled and the discount locked. The settling itself happens at btnQuitar
    // below.
    inSearch(w, [](TfrmProcRecibo *s) { s->QuitarRecibo1->trigger(); });
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnImprimir"_s, u"btnSair"_s,
                          u"btnQuitar"_s}));
    QVERIFY(!w.EdtNfAdicional->isEnabled());
    // Two answers in the order the dialogs open: Yes to the question, Ok to the message of
    // success.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar este recibo?"_s, u"Recibo Quitado com sucesso!!!"_s}));
    QVERIFY(!w.btnQuitar->isEnabled());
    // The title carries both amounts, 120 net and 130 gross, with the discount of 10 between them,
    // and names the receipt by the number returned from typing it.
    QCOMPARE(settlementTitle(),
             u"5|120|130|10|2026-03-16|2026-03-16|1|1|Lancamento Ref. a Recibo %1 feito por MARIA"_s
                 .arg(number));
    QCOMPARE(tests::scalar(u"select dtquitacao from recibo"_s).toDate(), QDate(2026, 3, 16));
}

// A discount over the lines' total would book a title of a negative value:
// "Quitar" refuses it in words, nothing settled or booked; mended, it goes.
void TestRecibo::descontoMaiorQueOTotalNaoQuita()
{
    TfrmRecibo w;
    w.show();
    w.btnNovo->click();
    typeAndLeave(w.EdtCodCli, u"5"_s);
    addLine(w, u"mao de obra"_s, u"2"_s, u"50,00"_s);
    addLine(w, u"PECA"_s, u"1"_s, u"30,00"_s);
    typeAndLeave(w.EdtNfAdicional, u"500,00"_s);
    // The question comes before the check of the discount, so a refused save shows two dialogs:
    // Yes to the question, Ok to the refusal.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar este recibo?"_s,
                          u"O desconto de 500,00 é maior que o total do recibo, 130,00: informe um desconto de até "
                          u"130,00. Nada foi gravado."_s}));
    // After the refusal the receipt is still open and the 500,00 is still in its field, so the
    // clerk can mend it and save again.
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(w.EdtNfAdicional->text(), u"500,00"_s);
    // The row has existed since "Novo", so the check is on its discount and not on the row count.
    // ifnull lets a discount not yet written count as 0.
    QCOMPARE(tests::scalar(u"select ifnull(desconto, 0) from recibo"_s).toDouble(), 0.0);
    typeAndLeave(w.EdtNfAdicional, u"30,00"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    // Drops the question of the good save, so that the next comparison holds only what settling
    // shows.
    tests::dialogs().takeTexts();
    // One stored so by another way is still refused where it would be booked.
    tests::TestDatabase::connection().execute(u"update recibo set desconto = 500"_s, {});
    inSearch(w, [](TfrmProcRecibo *s) { s->QuitarRecibo1->trigger(); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar este recibo?"_s,
                          u"O desconto de 500,00 é maior que o total do recibo, 130,00: informe um desconto de até "
                          u"130,00. Nada foi gravado."_s}));
    // The refusal must leave both sides untouched: no title booked and the receipt still
    // unsettled.
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
    QVERIFY(tests::scalar(u"select dtquitacao from recibo"_s).isNull());
}

// Follows the figures shown while lines, discount and unit change, without saving.
void TestRecibo::totaisAcompanhamAsLinhas()
{
    TfrmRecibo w;
    w.btnNovo->click();
    QCOMPARE(w.EdtUnidade->text(), u"UN"_s);
    // 1000 x 1,50 = 1.500,00, large enough to check the thousands separator as well.
    addLine(w, u"SERVICO"_s, u"1000"_s, u"1,50"_s);
    QCOMPARE(w.EdtTotal->text(), u"1.500,00"_s);
    // Inserting switches the button off, so a second click cannot add the same line again. Typing
    // the next line has to switch it back on, as click() does nothing on a disabled button.
    QVERIFY(!w.btnInserir->isEnabled());
    addLine(w, u"PECA"_s, u"3"_s, u"2,25"_s);
    // 1.500,00 + 3 x 2,25 = 1.506,75.
    QCOMPARE(w.DBText5->text(), u"1.506,75"_s);
    // The entry fields keep their values for the next line.
    QCOMPARE(w.edtServico->text(), u"PECA"_s);
    // The service invoice number is left like the discount but must not enter the total.
    typeAndLeave(w.EdtNfServico, u"4567"_s);
    QCOMPARE(w.DBText5->text(), u"1.506,75"_s);
    typeAndLeave(w.EdtNfAdicional, u"6,75"_s);
    QCOMPARE(w.DBText5->text(), u"1.500,00"_s);
    // An empty discount is a discount of 0.
    typeAndLeave(w.EdtNfAdicional, QString());
    QCOMPARE(w.EdtNfAdicional->text(), u"0,00"_s);
    QCOMPARE(w.DBText5->text(), u"1.506,75"_s);
    // The unit may not stay empty: leaving it blank brings back UN.
    typeAndLeave(w.EdtUnidade, QString());
    QCOMPARE(w.EdtUnidade->text(), u"UN"_s);
    // Removing a line lowers the total at once.
    QVERIFY(w.qryItens->Locate(u"descricao"_s, u"SERVICO"_s));
    // The removal acts on the line the cursor stands on, hence the Locate before it. Taking
    // SERVICO out leaves 1.506,75 - 1.500,00 = 6,75.
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este item?"_s});
    QCOMPARE(w.DBText5->text(), u"6,75"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"PECA|UN|3|2,25|6,75"_s});
    // A quantity with letters (the keys keep them out; a paste brings them
    // in) stops at the field's refusal.
    paste(w.EdtQuantidade, u"2x"_s);
    // Leaving the field raises one message, whose wording is not checked, and the total stays at
    // the last good value, 3 x 2,25 = 6,75.
    tests::dialogs().answer(Button::Ok);
    leaveField(w.EdtQuantidade);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(w.EdtTotal->text(), u"6,75"_s);
}

// A new receipt is in the database before it is saved, so giving it up has to delete rows.
// Answering No keeps the row; answering Yes removes it with its lines and returns the window to
// its starting buttons.
void TestRecibo::cancelarReciboNovoApagaTudo()
{
    TfrmRecibo w;
    w.btnNovo->click();
    addLine(w, u"SERVICO"_s, u"1"_s, u"10,00"_s);
    QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 1);
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja cancelar este recibo?"_s, u"Deseja cancelar este recibo?"_s}));
    QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from reciboitens"_s).toInt(), 0);
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnSair"_s}));
}

// A commit the server refuses once, when a line is added, when one is removed
// and when a new receipt is cancelled, is run again unseen: each change is
// made once and the clerk hears of nothing but the questions asked.
void TestRecibo::linhasECancelamentoComCommitRecusado()
{
    TfrmRecibo w;
    w.btnNovo->click();
    // Typed by hand instead of through addLine(), so that the refused commit falls on the
    // insertion alone and not on the typing before it.
    type(w.edtServico, u"SERVICO"_s);
    typeAndLeave(w.EdtQuantidade, u"1"_s);
    typeAndLeave(w.EdtPreco, u"10,00"_s);
    {
        // The refusal is bound to this object's life, and the braces end it straight after the
        // click. The count is read inside them and proves that a commit really was refused;
        // without it the test could pass with no retry at all.
        const tests::RefusedCommits refused(1);
        w.btnInserir->click();
        QCOMPARE(refused.refused(), 1);
    }
    addLine(w, u"PECA"_s, u"3"_s, u"2,25"_s);
    // Each line appears once: a retry that inserted again on top of the first attempt would show
    // SERVICO twice.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"SERVICO|UN|1|10,00|10,00"_s, u"PECA|UN|3|2,25|6,75"_s}));

    QVERIFY(w.qryItens->Locate(u"descricao"_s, u"SERVICO"_s));
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.ExcluirItem1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    // The retry after the refused commit must remove the chosen line only, not go on to the next
    // one.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"PECA|UN|3|2,25|6,75"_s});
    QCOMPARE(w.DBText5->text(), u"6,75"_s);

    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.btnCancelar->click();
        QCOMPARE(refused.refused(), 1);
    }
    // Only the two questions are listed: a refused commit that reached the clerk would add a text
    // here.
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja excluir este item?"_s, u"Deseja cancelar este recibo?"_s}));
    QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from reciboitens"_s).toInt(), 0);
}

void TestRecibo::clienteDesconhecidoPorFantasiaOuCidade()
{
    TfrmRecibo w;
    w.btnNovo->click();
    QStringList byTradeName;
    // Code 99 belongs to no customer, so leaving the field opens the customer search. The rows are
    // copied out and compared later because QCOMPARE leaves its function with a plain return,
    // which a lambda returning int does not allow.
    tests::dialogs().onModal(u"TfrmProcCli2"_s, [&byTradeName](QDialog *d) {
        auto *search = static_cast<TfrmProcCli2 *>(d);
        search->rbFantasia->click();
        type(search->Edit1, u"ANA"_s);
        byTradeName = gridRows(search->DBGrid1);
        // Changes the kind of search within the same dialog. CAMP matches only CAMPINAS, so Return
        // on the grid picks customer 5.
        search->rbCidade->click();
        type(search->Edit1, u"CAMP"_s);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    typeAndLeave(w.EdtCodCli, u"99"_s);
    QCOMPARE(byTradeName, QStringList{u"6|ANA COSTA|ANA MODAS|SOROCABA|VILA|SP"_s});
    // The code picked replaces the unknown 99 in the field, and the name and trade name follow it.
    QCOMPARE(w.EdtCodCli->text(), u"5"_s);
    QCOMPARE(w.DBTCliente->text(), u"JOSE DA SILVA"_s);
    QCOMPARE(w.DBText4->text(), u"ZE MECANICO"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 0);
}

void TestRecibo::pesquisaPorClienteOuNumero()
{
    // One open, one settled and one cancelled receipt; the search lists all three, whatever their
    // state.
    seedReceipt(3, 6, u"2026-03-01"_s, {}, u"N"_s, {10});
    seedReceipt(12, 5, u"2026-03-02"_s, u"2026-03-05"_s, u"N"_s, {20});
    seedReceipt(14, 5, u"2026-03-03"_s, {}, u"S"_s, {30});
    TfrmProcRecibo s;
    s.show();
    QCOMPARE(gridTitles(s.DBGrid1),
             (QStringList{u"Código"_s, u"Cliente"_s, u"Recibo"_s, u"Data"_s}));
    QCOMPARE(gridRows(s.DBGrid1),
             (QStringList{u"6|ANA COSTA|3|01/03/2026"_s, u"5|JOSE DA SILVA|12|02/03/2026"_s,
                          u"5|JOSE DA SILVA|14|03/03/2026"_s}));
    // JO matches customer 5 only, who has receipts 12 and 14.
    type(s.Edit1, u"JO"_s);
    QCOMPARE(gridRows(s.DBGrid1).size(), 2);
    // Changing the kind of search empties the text, so a name is not carried over as a receipt
    // number. The 1 then finds 12 and 14 and leaves 3 out.
    s.rbRecibo->click();
    QCOMPARE(s.Edit1->text(), QString());
    type(s.Edit1, u"1"_s);
    QCOMPARE(gridRows(s.DBGrid1),
             (QStringList{u"5|JOSE DA SILVA|12|02/03/2026"_s, u"5|JOSE DA SILVA|14|03/03/2026"_s}));
    // Settled in blue, cancelled struck through.
    const platform::DatasetModel *model = s.DBGrid1->datasetModel();
    // Row 0 is receipt 12, settled, and row 1 is receipt 14, cancelled. The settled one is also
    // checked for not being struck through, so the two marks cannot be mixed up.
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::blue));
    QVERIFY(!model->index(0, 1).data(Qt::FontRole).value<QFont>().strikeOut());
    QVERIFY(model->index(1, 1).data(Qt::FontRole).value<QFont>().strikeOut());
}

// Both closed states against both actions: a settled or cancelled receipt can be neither settled
// nor cancelled again.
void TestRecibo::quitadoOuCanceladoRecusado_data()
{
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<bool>("settle"); // Quitar Recibo, else Cancelar
    QTest::newRow("quitar_quitado") << u"2026-03-05"_s << u"N"_s << true;
    QTest::newRow("quitar_cancelado") << QString() << u"S"_s << true;
    QTest::newRow("cancelar_quitado") << u"2026-03-05"_s << u"N"_s << false;
    QTest::newRow("cancelar_cancelado") << QString() << u"S"_s << false;
}

void TestRecibo::quitadoOuCanceladoRecusado()
{
    QFETCH(QString, settled);
    QFETCH(QString, cancelled);
    QFETCH(bool, settle);
    seedReceipt(12, 5, u"2026-03-02"_s, settled, cancelled, {20});
    TfrmProcRecibo s;
    // A single Ok is queued because the refusal comes at once, with no question before it. The
    // only receipt seeded is the one the action applies to.
    tests::dialogs().answer(Button::Ok);
    (settle ? s.QuitarRecibo1 : s.Cancelar1)->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este recibo já está quitado ou cancelado."_s});
    // concat_ws would drop a NULL date, so coalesce puts a dash in its place: the row reads
    // 2026-03-05|N when settled and -|S when cancelled, just as seeded.
    QCOMPARE(tests::scalar(u"select concat_ws('|', coalesce(dtquitacao, '-'), cancelado) from "
                           "recibo"_s)
                 .toString(),
             (settled.isEmpty() ? u"-"_s : settled) + u"|"_s + cancelled);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
}

void TestRecibo::cancelarPelaPesquisa()
{
    // Receipt 3 is there to show that cancelling touches only the one selected.
    seedReceipt(3, 6, u"2026-03-01"_s, {}, u"N"_s, {10});
    seedReceipt(12, 5, u"2026-03-02"_s, {}, u"N"_s, {20});
    TfrmProcRecibo s;
    // Checked, not just called: if the receipt were not found, the cancelling below would fall on
    // another one.
    QVERIFY(s.query()->Locate(u"codrecibo"_s, 12));
    tests::dialogs().answer(Button::Yes);
    s.Cancelar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja cancelar este recibo?"_s});
    // Cancelling records the day and the user along with the flag, and the user comes from the
    // login set in init().
    QCOMPARE(tests::scalar(u"select concat_ws('|', cancelado, DtCancel, CodUsurCanc, UsurCanc) "
                           "from recibo where codrecibo = 12"_s)
                 .toString(),
             u"S|2026-03-16|7|MARIA"_s);
    QCOMPARE(tests::scalar(u"select cancelado from recibo where codrecibo = 3"_s).toString(), u"N"_s);
    // The list read again, on the same receipt.
    QCOMPARE(s.query()->FieldByName(u"codrecibo"_s).AsInteger(), 12);
    QCOMPARE(s.query()->FieldByName(u"cancelado"_s).AsString(), u"S"_s);
}

void TestRecibo::reciboCanceladoAbreSomenteLeitura()
{
    seedReceipt(12, 5, u"2026-03-02"_s, {}, u"S"_s, {20});
    seedReceipt(13, 6, u"2026-03-02"_s, {}, u"N"_s, {35});
    TfrmRecibo w;
    // Opening a cancelled receipt shows a notice, so its answer is queued before the search is
    // worked.
    tests::dialogs().answer(Button::Ok);
    inSearch(w, [](TfrmProcRecibo *s) {
        s->query()->Locate(u"codrecibo"_s, 12);
        // Return on the grid opens the receipt under the cursor, as opposed to the menu actions
        // that settle or cancel it.
        QTest::keyClick(s->DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este recibo está cancelado."_s});
    QCOMPARE(w.DBText1->text(), u"12"_s);
    QVERIFY(!w.EdtCodCli->isEnabled());
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnImprimir"_s, u"btnSair"_s}));
    // An open receipt opens for changes.
    inSearch(w, [](TfrmProcRecibo *s) {
        s->query()->Locate(u"codrecibo"_s, 13);
        QTest::keyClick(s->DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(w.DBTCliente->text(), u"ANA COSTA"_s);
    QCOMPARE(w.DBText5->text(), u"35,00"_s);
    QVERIFY(w.EdtCodCli->isEnabled());
    // btnSalvar is offered, but not btnCancelar: giving up with that button belongs to a new
    // receipt, while a stored one is cancelled from the search.
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnSalvar"_s, u"btnLocaliza"_s, u"btnImprimir"_s,
                          u"btnSair"_s}));
    typeAndLeave(w.EdtNfServico, u"88"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este recibo?"_s});
    QCOMPARE(tests::scalar(u"select nfservico from recibo where codrecibo = 13"_s).toInt(), 88);
}

void TestRecibo::outraEstacaoQuitouAntes()
{
    seedReceipt(12, 5, u"2026-03-02"_s, {}, u"N"_s, {20});
    TfrmRecibo w;
    inSearch(w, [](TfrmProcRecibo *s) { s->QuitarRecibo1->trigger(); });
    // Stands for another station: the row changes after the window has loaded it, so the window
    // still offers btnQuitar. The state has to be read again from the database when settling, or a
    // title would be booked for a receipt already settled.
    tests::exec(u"update recibo set dtquitacao = '2026-03-16' where codrecibo = 12"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar este recibo?"_s,
                          u"Este recibo já está quitado ou cancelado."_s}));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
    // After the refusal the button goes off, so the same receipt cannot be tried again from stale
    // data.
    QVERIFY(!w.btnQuitar->isEnabled());
}

void TestRecibo::outraEstacaoCancelouDuranteAlteracao()
{
    seedReceipt(13, 6, u"2026-03-02"_s, {}, u"N"_s, {35});
    TfrmRecibo w;
    inSearch(w, [](TfrmProcRecibo *s) {
        s->query()->Locate(u"codrecibo"_s, 13);
        QTest::keyClick(s->DBGrid1, Qt::Key_Return);
    });
    // The receipt is cancelled elsewhere while it is open for changes here, so the window's
    // buttons no longer match the stored state.
    tests::exec(u"update recibo set cancelado = 'S' where codrecibo = 13"_s);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"EXTRA"_s, u"1"_s, u"5,00"_s);
    // Told once, at the first press after it: the receipt is then shown as
    // it now is, read only, so its Save is not offered to be refused again.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este recibo já está quitado ou cancelado."_s});
    QVERIFY(!w.EdtNfServico->isEnabled());
    QCOMPARE(enabledButtons(&w, kReciboButtons),
             (QStringList{u"btnNovo"_s, u"btnLocaliza"_s, u"btnImprimir"_s, u"btnSair"_s}));
    // Only the seeded line is there: EXTRA was not stored, and the total stays at 35,00 instead of
    // going to 40,00.
    QCOMPARE(tests::scalar(u"select count(*) from reciboitens where codrecibo = 13"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select nfservico from recibo where codrecibo = 13"_s).toInt(), 0);
    QCOMPARE(w.DBText5->text(), u"35,00"_s);
}

// A receipt open for changes, its service invoice number typed, and then
// "Novo" or another receipt picked in the search: the change is saved, not
// dropped. One cancelled elsewhere meanwhile cannot keep it: the clerk is
// told, and that press is spent on it (as every press over a document lost
// elsewhere is), the receipt shown as it now is.
void TestRecibo::alteracaoGuardadaAoAbrirOutro_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("cancelledElsewhere");
    QTest::addColumn<int>("nfservico"); // receipt 13's afterwards
    // 88 is the number typed in the test, and 0 is what the seeded receipt reads as when that
    // number is not kept.
    QTest::newRow("novo") << u"Novo"_s << false << 88;
    QTest::newRow("localizar") << u"Localizar"_s << false << 88;
    QTest::newRow("novo_cancelado_em_outra_estacao") << u"Novo"_s << true << 0;
    QTest::newRow("localizar_cancelado_em_outra_estacao") << u"Localizar"_s << true << 0;
}

void TestRecibo::alteracaoGuardadaAoAbrirOutro()
{
    QFETCH(QString, way);
    QFETCH(bool, cancelledElsewhere);
    QFETCH(int, nfservico);
    seedReceipt(12, 5, u"2026-03-02"_s, {}, u"N"_s, {20});
    seedReceipt(13, 6, u"2026-03-02"_s, {}, u"N"_s, {35});
    TfrmRecibo w;
    // Picks a receipt by number in the search. The number is captured by value in the inner
    // lambda, which is handed on as the dialog's handler.
    const auto open = [&](int codrecibo) {
        inSearch(w, [codrecibo](TfrmProcRecibo *s) {
            s->query()->Locate(u"codrecibo"_s, codrecibo);
            QTest::keyClick(s->DBGrid1, Qt::Key_Return);
        });
    };
    open(13);
    // The field is left but btnSalvar is not pressed, so the number can reach the database only
    // through the step that opens another receipt.
    typeAndLeave(w.EdtNfServico, u"88"_s);
    if (cancelledElsewhere) {
        tests::exec(u"update recibo set cancelado = 'S' where codrecibo = 13"_s);
        // Queued only for the lost receipt. In the other cases the change is saved without a
        // question, which the empty list of texts below confirms.
        tests::dialogs().answer(Button::Ok);
    }
    if (way == u"Novo")
        w.btnNovo->click();
    else if (cancelledElsewhere)
        w.btnLocaliza->click(); // spent on the loss: no search opens
    else
        open(12);
    QCOMPARE(tests::dialogs().takeTexts(),
             cancelledElsewhere ? QStringList{u"Este recibo já está quitado ou cancelado."_s} : QStringList{});
    QCOMPARE(tests::scalar(u"select nfservico from recibo where codrecibo = 13"_s).toInt(), nfservico);
    if (cancelledElsewhere) {
        // Still the two seeded receipts: the press on "Novo" went to the notice and created no
        // row, and the window stays on 13.
        QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 2);
        QCOMPARE(w.DBText1->text(), u"13"_s);
    } else if (way == u"Novo") {
        // The two seeded receipts and the one "Novo" has just stored.
        QCOMPARE(tests::scalar(u"select count(*) from recibo"_s).toInt(), 3);
    } else {
        QCOMPARE(w.DBText1->text(), u"12"_s);
    }
}

// The filter is the object name of a radio button, used to find it in the window. Receipts 4 and 6
// appear in no row, and the cancelled 3 only under its own filter, not under rbTodos.
void TestRecibo::relatorioPorSituacao_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("receipts");
    QTest::newRow("quitados") << u"rbQuitados"_s << QStringList{u"2"_s};
    QTest::newRow("nao_quitados") << u"rbNaoQuitados"_s << QStringList{u"1"_s, u"5"_s};
    QTest::newRow("todos_sem_cancelados") << u"rbTodos"_s << QStringList{u"1"_s, u"2"_s, u"5"_s};
    QTest::newRow("cancelados") << u"rbCancelado"_s << QStringList{u"3"_s};
}

void TestRecibo::relatorioPorSituacao()
{
    // Two lines on one receipt, which must still be listed once: a row for each line would repeat
    // its number.
    seedReceipt(1, 5, u"2026-03-02"_s, {}, u"N"_s, {100, 30});
    seedReceipt(2, 6, u"2026-03-03"_s, u"2026-03-04"_s, u"N"_s, {40});
    seedReceipt(3, 5, u"2026-03-04"_s, {}, u"S"_s, {50});
    seedReceipt(4, 5, u"2026-03-05"_s, {}, u"N"_s, {});         // no lines: never listed
    seedReceipt(5, 6, u"2026-03-06"_s, {}, u"N"_s, {7.5});
    seedReceipt(6, 5, u"2026-02-27"_s, {}, u"N"_s, {9});        // before the period
    TfrmRelReciboAvulsoQuitado w;
    // The period opens on the first day of the month, which is what leaves out receipt 6, dated 27
    // February.
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    QVERIFY(w.rbNaoQuitados->isChecked());
    QFETCH(QString, filter);
    QFETCH(QStringList, receipts);
    // In the nao_quitados row the button is already checked, and clicking a checked radio button
    // leaves it so.
    child<QRadioButton>(&w, filter.toLatin1().constData())->click();
    QStringList listed;
    for (w.qryLista->First(); !w.qryLista->Eof(); w.qryLista->Next())
        listed << w.qryLista->FieldByName(u"codrecibo"_s).AsString();
    // The order counts as well as the content: the receipts are expected in ascending number,
    // which is also their order by date here.
    QCOMPARE(listed, receipts);
    // The count is padded to two digits: three receipts show as 03, one as 01.
    QCOMPARE(w.lblQtde->text(), u"%1"_s.arg(receipts.size(), 2, 10, QLatin1Char('0')));
}

void TestRecibo::relatorioImpresso()
{
    seedReceipt(1, 5, u"2026-03-02"_s, {}, u"N"_s, {100, 30});
    seedReceipt(5, 6, u"2026-03-06"_s, {}, u"N"_s, {7.5});
    TfrmRelReciboAvulsoQuitado w;
    // No filter is clicked, so this is the default list of unsettled receipts. The value is the
    // sum of a receipt's lines, 100 + 30 = 130,00.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"02/03/2026||5|JOSE DA SILVA|ZE MECANICO|CAMPINAS|CENTRO|130,00"_s,
                          u"06/03/2026||6|ANA COSTA|ANA MODAS|SOROCABA|VILA|7,50"_s}));
    // 130,00 + 7,50 = 137,50, the same total that closes the printed report.
    QCOMPARE(w.lblTotal->text(), u"137,50"_s);
    const QString paper = printed([&] { w.btnImprimir->click(); });
    // The paper has to agree with the window: the period and filter in the heading, and the count
    // and total at the foot. It also names the user from the login and the time of printing, so it
    // depends on the test's fixed clock.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  18+5..77+5       8  Relacao de Recibos Avulso\n"
        u"01  87+2..96        64  Pagina: 1 de 1\n"
        u"02  37+3..58+7      64  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  74+6..96        64  Impresso em: 16/03/2026 10:30:00\n"
        u"03  38+5..57+5      35  Filtro: Nao Quitados\n"
        u"03  83+7..96        64  Impresso por: MARIA\n"
        u"04  1..4+2          64  Recibo\n"
        u"04  15..16+8        64  Data\n"
        u"04  25..28+9        64  Cliente\n"
        u"04  50..54+6        64  Fantasia\n"
        u"04  75..78+2        64  Cidade\n"
        u"04  90..92+5        64  Valor\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..0+7          64  1\n"
        u"06  15..21          64  02/03/2026\n"
        u"06  25..35+9        64  5 - JOSE DA SILVA\n"
        u"06  50..56+7        64  ZE MECANICO\n"
        u"06  75..79+6        64  CAMPINAS\n"
        u"06  92+1..95+3      64  130,00\n"
        u"07  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"08  1..0+7          64  5\n"
        u"08  15..21          64  06/03/2026\n"
        u"08  25..33+1        64  6 - ANA COSTA\n"
        u"08  50..55+3        64  ANA MODAS\n"
        u"08  75..79+6        64  SOROCABA\n"
        u"08  93+5..95+3      64  7,50\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"10  1..11           33  Quantidade:\n"
        u"10  20..21          32  02\n"
        u"10  75..80          32  Total:\n"
        u"10  91..96          33  137,50\n"));
}

// A customer and a description at their columns' full width: the
// description stops short of the unit, and the customer's line keeps its
// document on the page, the name cut to the room left.
void TestRecibo::reciboComTextosNaLarguraCheia()
{
    // Widens the customers already inserted by init(), before the window reads them. The cnpj is
    // still expected as it was seeded.
    tests::fillToFullWidth({u"cadcliente"_s}, {});
    TfrmRecibo w;
    w.show();
    w.btnNovo->click();
    typeAndLeave(w.EdtCodCli, u"5"_s);
    // Pads the text with W, a wide letter, up to 100 characters: 8 from "SERVICO " and 92 W.
    addLine(w, QString(u"SERVICO "_s).leftJustified(100, u'W'), u"1"_s, u"50,00"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    // Clears the question of the save; its wording is checked in other tests.
    tests::dialogs().take();
    const QStringList lines = printed([&] { w.btnImprimir->click(); }).split(u'\n');
    // Looks for one entry on row 06 that ends with the whole document number: a name that was not
    // cut would push it off or break the match.
    QVERIFY(lines.filter(QRegularExpression(u"^06 .* - 11.222.333/0001-44$"_s)).size() == 1);
    // The entry must start at column 1 and hold nothing after the W's, and be the only one of its
    // kind on row 14.
    QVERIFY(lines.filter(QRegularExpression(u"^14  1\\.\\..* SERVICO W+$"_s)).size() == 1);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc file has to be included after it;
// without that the test slots have no meta-object and the program does not link.
TARVELO_TEST_MAIN(TestRecibo)
#include "tst_recibo.moc"
