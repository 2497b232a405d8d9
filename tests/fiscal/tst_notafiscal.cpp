/*
 * Drives the goods invoice screen and the printed invoice forms against a test database, checking
 * widgets, stored rows, dialogs and printed text. Before each test, init empties the tables and
 * seeds the registers and parameters; a test then issues an invoice through the invoicing code,
 * opens it with prepare and acts on the widgets. Printing tests add a layout with seedLayout
 * first. Dialog answers are queued before the step that raises the dialog, and the texts shown are
 * taken afterwards. Most stored-value checks read nfsaidas with no key, so they rely on the test
 * having issued a single invoice.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "fiscal/layout/invoiceprint.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/print/printjob.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Runs a field's leaving step without moving the real focus: sendEvent delivers synchronously, so
// the handlers have finished when this returns and the caller can read the row at once. The
// FocusIn goes first so that the field sees an entry before the exit.
void leaveField(QWidget *field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// A small form: the header's places, the items from line 11, the totals, the
// carrier and the foot.
void seedLayout(int capacity)
{
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, QtLinhasDoc, QtColunasDoc, "
                u"LinIndicSaida, ColIndicSaida, LinIndicEntrada, ColIndicEntrada, LinNumNotaCab, ColNumNotaCab, "
                u"LinDescNatOper, ColDescNatOper, TamDescNatOper, LinCFOP, ColCFOP, LinIE, ColIE, "
                u"LinNome, ColNome, TamNome, LinCNPJ, ColCNPJ, LinDtEmissao, ColDtEmissao, "
                u"LinEndereco, ColEndereco, TamEndereco, LinNumero, ColNumero, LinBairro, ColBairro, TamBairro, "
                u"LinCEP, ColCEP, LinDtSaida, ColDtSaida, LinMunicipio, ColMunicipio, TamMunicipio, "
                u"LinFone, ColFone, LinUF, ColUF, LinIECliente, ColIECliente, "
                u"LinCodItens, ColCodItens, ColDescricao, TamDescricao, ColCLFiscal, ColST, ColUnd, ColQtde, "
                u"ColVlUnit, ColVlTotal, ColAliqICMS, ColAliqIPI, ColVlIPI, QtdeItens, PulaLinhas, "
                u"LinColBaseICMS, ColBaseICMS, LinVlTotalICMS, ColVlTotalICMS, LinBaseST, ColBaseST, "
                u"LinVlTotalST, ColVlTotalST, LinVlTotalProdutos, ColVlTotalProdutos, "
                u"LinVlTotalFrete, ColVlTotalFrete, LinVlTotalSeguro, ColVlTotalSeguro, "
                u"LinVlTotalOutrasDespesas, ColVlTotalOutrasDespesas, LinVlTotalIPI, ColVlTotalIPI, "
                u"LinVlTotalNF, ColVlTotalNF, LinTransportador, ColTransportador, TamTransportador, "
                u"LinContaFrete, ColContaFrete, LinPlaca, ColPlaca, LinPlacaUF, ColPlacaUF, "
                u"LinTransportadorCNPJ, ColTransportadorCNPJ, LinTransportadorEndereco, "
                u"ColTransportadorEndereco, TamTransportadorEndereco, LinTransportadorMunicipio, "
                u"ColTransportadorMunicipio, TamTransportadorMunicipio, LinTransportadorUF, ColTransportadorUF, "
                u"LinTransportadorIE, ColTransportadorIE, LinQtdeVolumes, ColQtdeVolumes, LinEspecie, ColEspecie, "
                u"LinMarca, ColMarca, LinPesoLiquido, ColPesoLiquido, LinPesoBruto, ColPesoBruto, "
                u"LinObsAleatoria, ColObsAleatoria, TamObsAleatoria, LinObsAleatoria2, ColObsAleatoria2, "
                u"TamObsAleatoria2, LinNumNotaRod, ColNumNotaRod, LinDtEmissaoRod, ColDtEmissaoRod, LinSelo, ColSelo) "
                u"values (3, 'NOTA DE VENDA', 30, 96, "
                u"2, 70, 2, 80, 2, 85, "
                u"4, 1, 20, 4, 30, 4, 60, "
                u"6, 1, 15, 6, 50, 6, 80, "
                u"7, 1, 12, 7, 20, 7, 30, 10, "
                u"7, 50, 7, 80, 8, 1, 3, "
                u"8, 30, 8, 50, 8, 60, "
                u"11, 1, 6, 12, 25, 28, 30, 34, "
                u"40, 50, 60, 67, 74, ?, 1, "
                u"16, 1, 16, 12, 16, 23, "
                u"16, 34, 16, 45, "
                u"17, 1, 17, 12, "
                u"17, 23, 17, 34, "
                u"17, 45, 19, 1, 10, "
                u"19, 30, 19, 35, 19, 45, "
                u"19, 50, 20, 1, "
                u"10, 20, "
                u"20, 6, 20, 30, "
                u"20, 35, 21, 1, 21, 10, "
                u"21, 20, 21, 45, 21, 30, "
                u"23, 1, 10, 23, 50, "
                u"8, 29, 60, 29, 1, 29, 20)"_s,
                {capacity});
    // Selects the layout just stored for sales; init sets this column to null, so a test that
    // skips seedLayout has no sale form at all.
    tests::exec(u"update cadparametos set codLayoutVenda = 3"_s);
}

// Fills the customer, products and operation code that issue() refers to by number. The printed
// forms depend on these values, so a change here shows up in the expected paper.
void seedRegisters()
{
    // The empty cnpj beside a filled cpf is deliberate: it makes the goods form print the CPF in
    // the CNPJ's place. Name, street and district are longer than their widths in the layout, so
    // the cutting can be seen.
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, uf, cep, tel1, "
                u"cnpj, cpf, ie) values (10, 'JOSE DAS COUVES LTDA', 'RUA DO SOL NASCENTE', '1234', "
                u"'CENTRO HISTORICO', 'FORTALEZA', 'CE', '60000-000', '(85) 3333-4444', '', "
                u"'123.456.789-09', 'ISENTO')"_s);
    // The weights feed the form's weight fields: 2.6 of product 1 at 0.5 plus 1 of product 2 at 2
    // gives 3.30.
    tests::exec(u"insert into cadprod (codprod, descricao, und, peso) values "
                u"(1, 'PARAFUSO SEXTAVADO 10MM', 'UN', 0.5), (2, 'CAIXA ORGANIZADORA', 'CX', 2), "
                u"(3, 'ARRUELA', 'UN', 0.01), (4, 'PORCA', 'UN', 0.02), (5, 'REBITE', 'UN', 0.01)"_s);
    tests::exec(u"insert into cadcfop (cfop, Descricao, tipo) values (5102, 'Venda de mercadoria', 'S')"_s);
}

// Issues an invoice with the first `lines` of five fixed items and returns its key; mid() gives
// all five when asked for more. The order and customer in the header must already exist, which
// init sees to.
qint64 issue(int lines)
{
    // Two lines make goods of 2.6 x 1234.50 + 1 x 10.00 = 3219.70, ICMS of 545.649 + 1.70 =
    // 547.349 and IPI of 160.49, the figures most tests compare with. The long OBS text is there
    // to be broken over several lines of the form.
    invoicing::InvoiceDraft d;
    d.header = {{u"codcli"_s, 10}, {u"tipo"_s, u"A"_s}, {u"cfop"_s, u"5102"_s}, {u"numped"_s, 900},
                {u"OBS"_s, u"PRIMEIRA PARTE SEGUNDA PARTE TERCEIRA"_s}};
    // The fractional quantity tells a total worked from 2.6 apart from one worked from the rounded
    // 3 that the form shows. The last three items carry no taxes and serve to go past the form's
    // capacity.
    const QList<QVariantMap> all{
        {{u"codprod"_s, 1}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, 2.6}, {u"prvenda"_s, 1234.5},
         {u"aliqicms"_s, 17.0}, {u"bsicms"_s, 3209.7}, {u"vlicms"_s, 545.649}, {u"aliqipi"_s, 5.0},
         {u"vlipi"_s, 160.49}},
        {{u"codprod"_s, 2}, {u"und"_s, u"CX"_s}, {u"qtsaida"_s, 1.0}, {u"prvenda"_s, 10.0},
         {u"aliqicms"_s, 17.0}, {u"bsicms"_s, 10.0}, {u"vlicms"_s, 1.7}},
        {{u"codprod"_s, 3}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, 1.0}, {u"prvenda"_s, 1.0}},
        {{u"codprod"_s, 4}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, 1.0}, {u"prvenda"_s, 1.0}},
        {{u"codprod"_s, 5}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, 1.0}, {u"prvenda"_s, 1.0}},
    };
    d.lines = all.mid(0, lines);
    return invoicing::issueGoodsInvoice(d).numtranssaida;
}

// Pairs the key with the number init puts in cadparametos, 1500, and the customer from
// seedRegisters, 10; changing either seed means changing this too.
ChosenInvoice chosen(qint64 key)
{
    return {1500, 10, key};
}

// Reads one value as text. Callers join several columns in the SQL, so one comparison covers the
// whole row; concat gives null if a part is null, while concat_ws leaves the part out.
QString row(const QString &sql)
{
    return tests::scalar(sql).toString();
}

} // namespace

// Qt Test runs each private slot as a test, except init, which it calls before every test and
// every data row, and the slots ending in _data, which supply the rows for the slot of the same
// name.
class TestNotaFiscal : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensTheInvoiceWithItsLinesAndNature();
    void changingTheCarrierAndTheTotal();
    void lineRatesLeaveTheHeaderTotals();
    void freightPayerIsWrittenAtOnce();
    void refusedChangesLeaveAWayOn();
    void freightChangedWhileExpensesTyped_data();
    void freightChangedWhileExpensesTyped();
    void transmittedInvoiceIsOnlyShownAndPrinted();
    void printedFormMatchesItsLayout();
    void formCapacity_data();
    void formCapacity();
    void lineTotalToTheCent_data();
    void lineTotalToTheCent();
    void noLayoutNoPrint();
    void serviceInvoiceForm();
};

// Puts the database and session in the same state before every test and data row. The base class's
// init is hidden by this one, so it has to be called explicitly, and it runs first.
void TestNotaFiscal::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"cadcliente"_s, u"cadprod"_s, u"cadcfop"_s,
                     u"cadlayoutnf"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    // cadparametos is not truncated. insert ignore only guarantees that row 1 exists and leaves an
    // existing row as it was, so the update after it is what sets the known number, seal, series
    // and layout.
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', "
                u"ImprimeNumNota = 'S', codLayoutVenda = null"_s);
    // The session values are set by hand, since the tests go through no login.
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
    seedRegisters();
    // Order 900 belongs to customer 10 and is the one that issue() names in the invoice header.
    tests::exec(u"insert into pedido (numped, codcli) values (900, 10)"_s);
}

void TestNotaFiscal::opensTheInvoiceWithItsLinesAndNature()
{
    const qint64 key = issue(2);
    // The second pass opens the same invoice in a new window after the first typed an observation.
    // The check for empty observation lines therefore also proves that the typed text was not
    // kept.
    for (int time = 0; time < 2; ++time) {
        TfrmNotaFiscal w;
        w.prepare(chosen(key));
        QCOMPARE(gridRows(w.grdItens),
                 (QStringList{u"1|PARAFUSO SEXTAVADO 10MM|UN|2,600|1.234,50"_s, u"2|CAIXA ORGANIZADORA|CX|1,000|10,00"_s}));
        // The nature comes from the cadcfop description of 5102, stored in mixed case and shown in
        // capitals.
        QCOMPARE(w.edtNatOper->text(), u"VENDA DE MERCADORIA"_s);
        QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), u"JOSE DAS COUVES LTDA"_s);
        // This is the goods alone, 3209.70 + 10.00. The 160.49 of IPI is not in the total of a
        // newly issued invoice; it comes in once the screen works the total out again.
        QCOMPARE(w.lblVlNota->text(), u"3.219,70"_s);
        QVERIFY(w.chkUsarObs->isChecked());
        QCOMPARE(enabledButtons(&w, {u"btnImprimir"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                     u"btnSair"_s}),
                 (QStringList{u"btnImprimir"_s, u"btnAlterar"_s, u"btnSair"_s}));
        QVERIFY(!w.edtTransportador->isEnabled() && !w.edtDespAcessoria->isEnabled());
        // The free observation lines hold nothing when the screen opens.
        for (QLineEdit *line : w.edtObservacoes)
            QVERIFY(line->text().isEmpty());
        w.actObservacao->trigger();
        // isVisibleTo asks whether the panel would show if the window did. The window is never
        // shown in this test, so isVisible would be false even for an open panel.
        QVERIFY(w.pnlObservacoes->isVisibleTo(&w));
        type(w.edtObservacoes[0], u"entregar pela manha"_s);
        QCOMPARE(w.edtObservacoes[0]->text(), u"ENTREGAR PELA MANHA"_s);
        w.btnFecharObservacoes->click();
        QVERIFY(!w.pnlObservacoes->isVisibleTo(&w));
    }
}

// Follows one edit from Alterar to Salvar and a second one to Cancelar. The row is read after each
// field is left, because expenses and taxes reach the database at that moment, before Salvar.
void TestNotaFiscal::changingTheCarrierAndTheTotal()
{
    const qint64 key = issue(2);
    // Every stored term of the total counts in it as the typed ones do:
    // freight 25, insurance 3, import tax 2, less a discount of 1.
    tests::exec(u"update nfsaidas set VlFrete = 25, VlSeguro = 3, VlII = 2, VlDesconto = 1 where numtranssaida = ?"_s,
                {key});
    // The window is built after the update so that prepare reads the freight, insurance, import
    // tax and discount already stored.
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    w.show();
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, {u"btnImprimir"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    type(w.edtTransportador, u"TRANSPORTES RAPIDO"_s);
    type(w.edtPlaca, u"ABC1234"_s);
    // Accessory expenses count in the invoice's total as soon as they are left.
    type(w.edtDespAcessoria, u"10,00"_s);
    leaveField(w.edtDespAcessoria);
    // The total is 3219.70 + 25 + 3 + 2 - 1 + 10 + 160.49 = 3419.19. Salvar has not been pressed,
    // so the row shows that leaving the field wrote both the expenses and the new total.
    QCOMPARE(row(u"select concat(vlprod, '|', vldespacessoria, '|', VlIPI, '|', vlnota) from nfsaidas"_s),
             u"3219.7|10|160.49|3419.19"_s);
    QCOMPARE(w.lblVlNota->text(), u"3.419,19"_s);
    // An emptied tax field reads 0; the IPI goes into the total too.
    type(w.edtVlIPI, u""_s);
    leaveField(w.edtVlIPI);
    QCOMPARE(w.edtVlIPI->text(), u"0,00"_s);
    // Only the IPI drops out: 3419.19 - 160.49 = 3258.70.
    QCOMPARE(row(u"select concat(VlIPI, '|', vlnota) from nfsaidas"_s), u"0|3258.7"_s);
    type(w.edtVlST, u"abc"_s);
    // Text that is no number must leave the stored total alone. Lenient mode covers only this
    // step, and take() empties the record so that nothing from it reaches a later check; whether a
    // message appears is not asserted.
    tests::dialogs().setLenient(true);
    leaveField(w.edtVlST);
    tests::dialogs().setLenient(false);
    tests::dialogs().take();
    QCOMPARE(row(u"select vlnota from nfsaidas"_s), u"3258.7"_s);
    // Replaces the unreadable text with a number before saving; a tax of 0 keeps the total at
    // 3258.70.
    type(w.edtVlST, u"0"_s);
    w.btnSalvar->click();
    QCOMPARE(row(u"select concat_ws('|', Transportador, PlacaVeiculo, vlnota) from nfsaidas"_s),
             u"TRANSPORTES RAPIDO|ABC1234|3258.7"_s);
    QVERIFY(!w.edtTransportador->isEnabled());
    QCOMPARE(enabledButtons(&w, {u"btnImprimir"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnImprimir"_s, u"btnAlterar"_s, u"btnSair"_s}));

    // Cancelar leaves the row as saved.
    w.btnAlterar->click();
    type(w.edtTransportador, u"OUTRA"_s);
    w.btnCancelar->click();
    QCOMPARE(row(u"select Transportador from nfsaidas"_s), u"TRANSPORTES RAPIDO"_s);
    QCOMPARE(w.edtTransportador->text(), u"TRANSPORTES RAPIDO"_s);
}

// Edits one line's rates through the panel and checks that the header is not recalculated from the
// lines.
void TestNotaFiscal::lineRatesLeaveTheHeaderTotals()
{
    const qint64 key = issue(2);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    // The panel works on the current line of qryItens, so the line has to be located before the
    // action is triggered.
    w.qryItens->Locate(u"codprod"_s, 2);
    w.actAlteraAliquotas->trigger();
    QVERIFY(w.pnlAliquotas->isVisibleTo(&w));
    QCOMPARE(w.pnlAliquotas->title(), u"CAIXA ORGANIZADORA"_s);
    // The grid is off while the panel is open and comes back on when it closes, so the clerk
    // cannot pick another line in the grid meanwhile.
    QVERIFY(!w.grdItens->isEnabled());
    type(w.edtAliqICMSItem, u"12"_s);
    type(w.edtVlICMSItem, u"1,20"_s);
    w.btnFecharAliquotas->click();
    QVERIFY(!w.pnlAliquotas->isVisibleTo(&w));
    QVERIFY(w.grdItens->isEnabled());
    QCOMPARE(row(u"select concat(aliqicms, '|', vlicms) from nfsaidasitens where codprod = 2"_s), u"12|1.2"_s);
    // The header keeps 545.649 + 1.70 = 547.349; had it followed the line's new 1.20 it would be
    // 546.849.
    QCOMPARE(row(u"select concat(baseicms, '|', vlicms) from nfsaidas"_s), u"3219.7|547.349"_s);
}

// Choosing a payer needs neither Alterar nor Salvar. The box shows the accented name, while the
// column holds it unaccented in capitals, so both spellings have to stay paired.
void TestNotaFiscal::freightPayerIsWrittenAtOnce()
{
    const qint64 key = issue(1);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    QCOMPARE(w.cbxModFrete->currentText(), u"Emitente"_s);
    QVERIFY(chooseItem(w.cbxModFrete, u"Destinatário"_s));
    QCOMPARE(row(u"select ModFrete from nfsaidas"_s), u"DESTINATARIO"_s);
    QVERIFY(chooseItem(w.cbxModFrete, u"Emitente"_s));
    QCOMPARE(row(u"select ModFrete from nfsaidas"_s), u"EMITENTE"_s);
}

// Another desk changes the invoice and a line while the clerk works on the
// screen: a freight payer chosen is refused, and the screen shows the
// invoice as it now is with the payer it holds, the one the form prints; a
// line's rates are refused, and the panel shows the line as it now is with
// what was typed, "Fechar" then writing it. The free observation lines stay
// all the while.
void TestNotaFiscal::refusedChangesLeaveAWayOn()
{
    const qint64 key = issue(2);
    // The refusal's own words, as the main window shows a connection's.
    platform::Connection &connection = tests::TestDatabase::connection();
    // Turns connection errors into a dialog whose text the test can take. The connection outlives
    // this test, so the guard removes the handler even when a failed check returns early; it is
    // declared before the window and so runs after the window is gone.
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    w.show();
    w.actObservacao->trigger();
    for (int i = 0; i < 5; ++i)
        type(w.edtObservacoes[i], u"LINHA %1"_s.arg(i + 1));
    w.btnFecharObservacoes->click();
    tests::SecondDesk desk;

    desk.act([] { tests::exec(u"update nfsaidas set Transportador = 'TRANSPORTES DO NORTE'"_s); });
    // The answer is queued first because the refusal opens inside the next call and needs a reply
    // there.
    tests::dialogs().answer(Button::Ok);
    QVERIFY(chooseItem(w.cbxModFrete, u"Destinatário"_s));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: "
                         u"Transportadora (vazio na tela, TRANSPORTES DO NORTE agora). A tela já mostra o registro "
                         u"como está agora."_s});
    // The refused payer is dropped from the box, and the carrier from the other desk is shown. The
    // query is no longer editing, so the next choice starts from the current row and is accepted.
    QCOMPARE(w.cbxModFrete->currentText(), u"Emitente"_s);
    QCOMPARE(w.edtTransportador->text(), u"TRANSPORTES DO NORTE"_s);
    QVERIFY(!w.qryNota->Editing());
    QVERIFY(chooseItem(w.cbxModFrete, u"Destinatário"_s));
    QCOMPARE(row(u"select concat_ws('|', ModFrete, Transportador) from nfsaidas"_s),
             u"DESTINATARIO|TRANSPORTES DO NORTE"_s);

    w.qryItens->Locate(u"codprod"_s, 2);
    w.actAlteraAliquotas->trigger();
    type(w.edtAliqICMSItem, u"12"_s);
    // Changes the ICMS from 1.70 to 2.50 after the panel has read the line; the clerk has typed
    // only the rate.
    desk.act([] { tests::exec(u"update nfsaidasitens set vlicms = 2.5 where codprod = 2"_s); });
    tests::dialogs().answer(Button::Ok);
    w.btnFecharAliquotas->click();
    // The item's ICMS, by its caption, with what it holds now.
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(u"O registro foi alterado por outro usuário; nada foi gravado. "_s) &&
                 told.first().contains(u"Vl. ICMS"_s) && told.first().contains(u"2,50"_s) &&
                 told.first().endsWith(u"A tela já mostra o registro como está agora, com o que foi digitado."_s),
             qPrintable(told.first()));
    QVERIFY(w.pnlAliquotas->isVisibleTo(&w));
    // The two fields merge by who changed them: the typed rate of 12 stays, and the untouched ICMS
    // takes the other desk's 2.50. The second Fechar then stores 12 and 2.5 together.
    QCOMPARE(w.edtAliqICMSItem->text(), u"12,00"_s);
    QCOMPARE(w.edtVlICMSItem->text(), u"2,50"_s);
    w.btnFecharAliquotas->click();
    QVERIFY(!w.pnlAliquotas->isVisibleTo(&w) && w.grdItens->isEnabled());
    QCOMPARE(row(u"select concat(aliqicms, '|', vlicms) from nfsaidasitens where codprod = 2"_s), u"12|2.5"_s);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(w.edtObservacoes[i]->text(), u"LINHA %1"_s.arg(i + 1));
}

// Each row pairs another desk's change with what the clerk types. The other desk's SQL sets vlnota
// itself, because the change bypasses the screen that would work it out.
void TestNotaFiscal::freightChangedWhileExpensesTyped_data()
{
    QTest::addColumn<QString>("meanwhile"); // the other desk's change
    QTest::addColumn<QString>("field");     // where the clerk types
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left");         // the field left before "Salvar"
    QTest::addColumn<QStringList>("named"); // in the refusal
    QTest::addColumn<QString>("total");     // "Valor da Nota" after it
    // With the total worked out again, the first row gives 3219.70 + 7 + 10 + 160.49 = 3397.19 and
    // the second 3219.70 + 200 + 10 = 3429.70. The third types only the carrier, so the other
    // desk's 3226.70 stands, without the IPI. An empty carrier leaves the stored text ending in a
    // bar.
    QTest::addColumn<QString>("stored");    // frete|despesas|IPI|total|transportadora
    // Goods 3.219,70 and IPI 160,49 in every invoice.
    QTest::newRow("frete, despesas deixadas")
        << u"update nfsaidas set VlFrete = 7, vlnota = 3226.70"_s << u"edtDespAcessoria"_s << u"10"_s << true
        << QStringList{u"O frete da nota (0,00 na tela, 7,00 agora)"_s,
                       u"O valor da nota de 3.219,70 para 3.226,70"_s}
        << u"3.397,19"_s << u"7|10|160.49|3397.19|"_s;
    // The field's step runs at the press, over the IPI as first read.
    QTest::newRow("IPI, Salvar com as despesas no campo")
        << u"update nfsaidas set VlIPI = 200, vlnota = 3419.70"_s << u"edtDespAcessoria"_s << u"10"_s << false
        << QStringList{u"Vl. IPI (160,49 na tela, 200,00 agora)"_s} << u"3.429,70"_s << u"0|10|200|3429.7|"_s;
    // Nothing typed counts in the total: the other desk's stays.
    QTest::newRow("frete, só a transportadora")
        << u"update nfsaidas set VlFrete = 7, vlnota = 3226.70"_s << u"edtTransportador"_s
        << u"TRANSPORTES RAPIDO"_s << false
        << QStringList{u"O frete da nota (0,00 na tela, 7,00 agora)"_s,
                       u"O valor da nota (3.219,70 na tela, 3.226,70 agora)"_s}
        << u"3.226,70"_s << u"7|0|160.49|3226.7|TRANSPORTES RAPIDO"_s;
}

// Another desk changes a figure of the invoice while the clerk types: the
// refusal names each changed figure by its caption with both figures, the
// screen shows the invoice as it now is with the typing over it, "Valor da
// Nota" worked out from the row as it now is, and the same "Salvar" writes
// that without writing back a figure the clerk did not type.
void TestNotaFiscal::freightChangedWhileExpensesTyped()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QStringList, named);
    QFETCH(QString, total);
    QFETCH(QString, stored);
    const qint64 key = issue(2);
    // Stores an explicit zero so that the refusal can quote 0,00 as the figure on the screen.
    tests::exec(u"update nfsaidas set VlFrete = 0"_s);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    w.show();
    // setFocus gives the field real focus only in an active window. The rows that press Salvar
    // straight from the field depend on it, since the press is what makes the field lose focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnAlterar->click();
    auto *edit = child<QLineEdit>(&w, qPrintable(field));
    edit->setFocus();
    type(edit, typed);
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile); });
    // The refusal comes either from leaving the field or from the press on Salvar, depending on
    // the row. Lenient mode covers both, and the count of one message below checks that it is not
    // raised twice.
    tests::dialogs().setLenient(true);
    if (left)
        leaveField(edit);
    else
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    tests::dialogs().setLenient(false);
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    for (const QString &figure : named)
        QVERIFY2(told.first().contains(figure), qPrintable(told.first()));
    QVERIFY2(told.first().endsWith(u"A tela já mostra o registro como está agora, com o que foi digitado."_s),
             qPrintable(told.first()));
    QCOMPARE(w.lblVlNota->text(), total);
    // format() writes 160.49 and the replace turns it into 160,49. This matches the screen only
    // below a thousand, where format() adds no grouping comma.
    QCOMPARE(w.edtVlIPI->text(),
             row(u"select replace(format(VlIPI, 2), '.', ',') from nfsaidas"_s));
    // The edit stays open after the refusal, with the typing in place, so pressing Salvar again is
    // enough. startsWith allows for the field having reformatted 10 as 10,00.
    QVERIFY(w.qryNota->Editing());
    QVERIFY2(edit->text().startsWith(typed), qPrintable(edit->text()));
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.qryNota->Editing());
    // concat_ws skips nulls, which would shift the remaining parts, so ifnull keeps all five
    // places filled.
    QCOMPARE(row(u"select concat_ws('|', VlFrete, ifnull(vldespacessoria, 0), VlIPI, vlnota, "
                 u"ifnull(Transportador, '')) from nfsaidas"_s),
             stored);
    QCOMPARE(w.lblVlNota->text(), total);
}

// A filled ProtocoloNFe marks the invoice as transmitted. prepare then shows the message itself,
// so its answer is queued before the window is opened.
void TestNotaFiscal::transmittedInvoiceIsOnlyShownAndPrinted()
{
    const qint64 key = issue(1);
    tests::exec(u"update nfsaidas set ProtocoloNFe = '223260000012345'"_s);
    tests::dialogs().answer(Button::Ok);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmNotaFiscal::kTransmitted});
    QCOMPARE(enabledButtons(&w, {u"btnImprimir"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnImprimir"_s, u"btnSair"_s}));
    // What stays reachable refuses to change it.
    tests::dialogs().answer(Button::Ok);
    // The payer box and the rates action still respond, each with the same message and no change;
    // one answer is queued for each.
    QVERIFY(chooseItem(w.cbxModFrete, u"Destinatário"_s));
    tests::dialogs().answer(Button::Ok);
    w.actAlteraAliquotas->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmNotaFiscal::kTransmitted, TfrmNotaFiscal::kTransmitted}));
    QVERIFY(!w.pnlAliquotas->isVisibleTo(&w));
    QCOMPARE(w.cbxModFrete->currentText(), u"Emitente"_s);
    // The column is still null although the box reads Emitente, the text it also shows when no
    // payer is stored.
    QVERIFY(tests::scalar(u"select ModFrete from nfsaidas"_s).isNull());
}

// Prints two items on a form of three and compares the whole page. Volumes are 2.6 + 1 = 3,6 and
// both weights 2.6 x 0.5 + 1 x 2 = 3,30. The header ICMS of 547.349 prints as 547,35, and the
// total stays 3.219,70 because nothing made the screen work it out again. The seal's 700 is the
// SeloFiscal from init.
void TestNotaFiscal::printedFormMatchesItsLayout()
{
    seedLayout(3);
    const qint64 key = issue(2);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    // The typed nature replaces the one from cadcfop on paper, in capitals.
    type(w.edtNatOper, u"venda a ordem"_s);
    type(w.edtObservacoes[0], u"pedido 900 entregue"_s);
    type(w.edtObservacoes[2], u"volta"_s);
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir nota fiscal agora?"_s});
    // The mark at the default pitch, the fields compressed, the foot at 17
    // characters per inch; texts cut to their widths (not the city), amounts
    // right-aligned in their masks' width, the quantity 2,6 as "3" while its
    // line total takes 2,6; the CPF where the CNPJ is empty, freight "2" for
    // no payer chosen, volumes and weights from the lines.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  70..70          32  X\n"
        u"02  85..86+4       129  1500\n"
        u"04  1..7+8         128  VENDA A ORDEM\n"
        u"04  30..31+4       128  5102\n"
        u"06  1..12          128  JOSE DAS COUVES - 10\n"
        u"06  50..57+4       128  123.456.789-09\n"
        u"06  80..85         128  16/03/2026\n"
        u"07  1..7+2         128  RUA DO SOL N\n"
        u"07  20..21+4       128  1234\n"
        u"07  30..35         128  CENTRO HIS\n"
        u"07  50..54+4       128  60000-000\n"
        u"07  80..85         128  16/03/2026\n"
        u"08  1..5+4         128  FORTALEZA\n"
        u"08  30..37+4       128  (85) 3333-4444\n"
        u"08  50..50+2       128  CE\n"
        u"08  60..62+6       128  ISENTO\n"
        u"11  1..0+6         128  1\n"
        u"11  6..12+2        128  PARAFUSO SEX\n"
        u"11  25..25+2       128  00\n"
        u"11  30..30+2       128  UN\n"
        u"11  35+2..34+8     128  3\n"
        u"11  40+6..44+4     128  1.234,50\n"
        u"11  50+6..54+4     128  3.209,70\n"
        u"11  62+4..62+6     128  17\n"
        u"11  70..69+6       128  5\n"
        u"11  75+8..78+4     128  160,49\n"
        u"12  1..0+6         128  2\n"
        u"12  6..12+2        128  CAIXA ORGANI\n"
        u"12  25..25+2       128  00\n"
        u"12  30..30+2       128  CX\n"
        u"12  35+2..34+8     128  1\n"
        u"12  42+4..44+4     128  10,00\n"
        u"12  52+4..54+4     128  10,00\n"
        u"12  62+4..62+6     128  17\n"
        u"12  70..69+6       128  0\n"
        u"12  77..78+4       128  0,00\n"
        u"16  1+6..5+4       128  3.219,70\n"
        u"16  13+8..16+4     128  547,35\n"
        u"16  26..27+4       128  0,00\n"
        u"16  37..38+4       128  0,00\n"
        u"16  45+6..49+4     128  3.219,70\n"
        u"17  4..5+4         128  0,00\n"
        u"17  15..16+4       128  0,00\n"
        u"17  26..27+4       128  0,00\n"
        u"17  35+8..38+4     128  160,49\n"
        u"17  45+6..49+4     128  3.219,70\n"
        u"19  30..29+6       128  2\n"
        u"21  1..1+8         128  3,6\n"
        u"21  33..34+4       128  3,30\n"
        u"21  48..49+4       128  3,30\n"
        u"23  1..6           128  PRIMEIRA P\n"
        u"23  50..53+8       128  PEDIDO 9\n"
        u"24  1..6           128  ARTE SEGUN\n"
        u"25  1..6           128  DA PARTE T\n"
        u"25  50..52         128  VOLTA\n"
        u"26  1..4+2         128  ERCEIRA\n"
        u"29  1..7            65  16/03/2026\n"
        u"29  20..23+9        65  AC  700\n"
        u"29  60..61+4       129  1500\n"));
}

// One row fits the form exactly and the other exceeds it by two. Number printing is on in the
// first and off in the second, so both settings are covered without further rows.
void TestNotaFiscal::formCapacity_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("printNumber");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("boxes");
    const QString question = u"Deseja imprimir nota fiscal agora?"_s;
    QTest::newRow("cabem_todos") << 3 << 3 << u"S"_s << QStringList{u"1"_s, u"2"_s, u"3"_s}
                                 << QStringList{question};
    QTest::newRow("excede") << 5 << 3 << u"N"_s << QStringList{u"1"_s, u"2"_s, u"3"_s}
                            << QStringList{question, invoiceprint::kTooManyItems};
}

// At most the form's capacity of items (not one more, which would print over
// the form's totals); the user is told when some did not fit. The number
// prints only when the parameters say so.
void TestNotaFiscal::formCapacity()
{
    QFETCH(int, lines);
    QFETCH(int, capacity);
    QFETCH(QString, printNumber);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, boxes);
    seedLayout(capacity);
    tests::exec(u"update cadparametos set ImprimeNumNota = ?"_s, {printNumber});
    const qint64 key = issue(lines);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    tests::dialogs().answer(Button::Yes);
    // The second answer is queued only when the notice about items left out is expected, so the
    // answers match the dialogs one for one.
    if (boxes.size() > 1)
        tests::dialogs().answer(Button::Ok);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QStringList printed;
    bool number = false;
    // Each printed run reads as line, column span, pitch and text, so "11  1..0+6  128  1" splits
    // into four parts with the item code last. Lines up to 15 are searched, beyond the capacity of
    // 3, so an extra item would be caught; the span starting with "1.." picks the code column.
    for (const QString &run : paper.split(u'\n')) {
        const QStringList parts = run.simplified().split(u' ');
        if (parts.size() >= 4 && parts[0].toInt() >= 11 && parts[0].toInt() <= 15 && parts[1].startsWith(u"1.."))
            printed << parts[3];
        // The two spaces before 1500 tie the match to a run whose whole text is the number. It
        // prints at the head and the foot, so one stray copy is enough to fail the row where it is
        // off.
        number = number || run.endsWith(u"  1500"_s);
    }
    QCOMPARE(printed, codes);
    QCOMPARE(number, printNumber == u"S"_s);
}

// The first three prices end in a half cent that a double cannot hold exactly: 1.005 is stored
// slightly below, so plain binary rounding would give 1,00.
void TestNotaFiscal::lineTotalToTheCent_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("total");
    QTest::newRow("1,005") << 1.005 << 1.0 << u"1,01"_s;
    QTest::newRow("2,675") << 2.675 << 1.0 << u"2,68"_s;
    QTest::newRow("0,285") << 0.285 << 1.0 << u"0,29"_s;
    QTest::newRow("19,99_x_3") << 19.99 << 3.0 << u"59,97"_s;
    QTest::newRow("19,99_a_10%_x_3") << 17.991 << 3.0 << u"53,97"_s;
    QTest::newRow("quatro_casas_x_fracao") << 0.9165 << 0.3 << u"0,28"_s;
    // Here the two roundings matter: 0.735 x 14.17 = 10.41495 becomes 10.4150 and then 10,42,
    // while rounding straight to the cent would give 10,41. The next row does the same, from
    // 133.68495 through 133.6850 to 133,69.
    QTest::newRow("tres_casas_x_fracao") << 0.735 << 14.17 << u"10,42"_s;
    QTest::newRow("tres_casas_x_duas") << 6.701 << 19.95 << u"133,69"_s;
}

// A line's total is its price times its quantity rounded to four decimals,
// halves away from zero, on the exact product, then to the cent by the mask:
// 0,9165 x 0,3 is 0,27495, so 0,2750 and 0,28, never the 0,2749 of its
// binary neighbour.
void TestNotaFiscal::lineTotalToTheCent()
{
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(QString, total);
    seedLayout(3);
    invoicing::InvoiceDraft d;
    d.header = {{u"codcli"_s, 10}, {u"tipo"_s, u"A"_s}, {u"cfop"_s, u"5102"_s}, {u"numped"_s, 900}};
    d.lines = {{{u"codprod"_s, 3}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, quantity}, {u"prvenda"_s, price}}};
    const qint64 key = invoicing::issueGoodsInvoice(d).numtranssaida;
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QStringList printed;
    for (const QString &run : paper.split(u'\n')) {
        const QStringList parts = run.simplified().split(u' ');
        // Amounts are aligned to the right, so the start of the span varies with their length
        // while its end, 54+4, stays that of the line total column. The unit price and the IPI end
        // elsewhere and are left out.
        if (parts.size() >= 4 && parts[0] == u"11" && parts[1].endsWith(u"..54+4"))
            printed << parts[3];
    }
    QCOMPARE(printed, QStringList{total});
}

// seedLayout is not called, so codLayoutVenda is still null from init. The question comes before
// the layout is looked for, which is why two answers are queued and the message is the second
// text.
void TestNotaFiscal::noLayoutNoPrint()
{
    const qint64 key = issue(1);
    TfrmNotaFiscal w;
    w.prepare(chosen(key));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnImprimir->click();
    // value(1) gives an empty string when the second dialog is missing, so the check fails cleanly
    // where indexing would be out of range.
    QCOMPARE(tests::dialogs().takeTexts().value(1),
             u"Nenhum layout de nota fiscal de venda foi escolhido nos parâmetros."_s);
}

// The service form: no mark, number or CFOP; items from the description's
// line, each with its complement; the total and the dashes of the invoice's
// total; the simple-regime text centred on the observation's place.
void TestNotaFiscal::serviceInvoiceForm()
{
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, QtLinhasDoc, QtColunasDoc, LinIndicSaida, "
                u"ColIndicSaida, LinNome, ColNome, TamNome, LinCNPJ, ColCNPJ, LinDtEmissao, ColDtEmissao, "
                u"LinDescricao, ColDescricao, TamDescricao, ColUnd, ColQtde, ColVlUnit, ColVlTotal, QtdeItens, "
                u"PulaLinhas, LinVlTotalProdutos, ColVlTotalProdutos, LinVlTotalNF, ColVlTotalNF, "
                u"LinObsAleatoria, ColObsAleatoria, LinObsAleatoria2, ColObsAleatoria2, TamObsAleatoria2) "
                u"values (4, 'SERVICO', 20, 80, 2, 70, 3, 1, 30, 3, 50, 4, 1, 6, 1, 25, 30, 35, 40, 52, 2, 2, "
                u"12, 52, 13, 52, 15, 40, 16, 1, 10)"_s);
    tests::exec(u"update cadparametos set codLayoutServico = 4"_s);
    // With a CNPJ filled in, the form prints it instead of the CPF that the goods form shows for
    // this customer.
    tests::exec(u"update cadcliente set cnpj = '12.345.678/0001-90'"_s);
    const auto customer = platform::sql::rows("select * from cadcliente where codcli = 10");
    const platform::QueryRows customerRows(*customer);
    const platform::TableRows header({u"dtemissao"_s}, {{QDate(2026, 3, 16)}});
    // The second and third items have a null complement, and their description must print with
    // nothing added.
    const platform::TableRows lines({u"descricao"_s, u"Complemento"_s, u"und"_s, u"qtsaida"_s, u"prvenda"_s},
                                    {{u"MAO DE OBRA"_s, u"TROCA DE PECA"_s, u"HR"_s, 1.5, 80.0},
                                     {u"VISITA TECNICA"_s, QVariant(), u"UN"_s, 1.0, 45.0},
                                     {u"DESLOCAMENTO"_s, QVariant(), u"KM"_s, 10.0, 1.0}});
    // service() returns an empty optional when it finds no layout, so the check has to come before
    // the dereferences below.
    const std::optional<invoiceprint::FormLayout> layout = invoiceprint::FormLayout::service();
    QVERIFY(layout);
    platform::PrintJob job(layout->profile(u"Nota de Servico"_s));
    // The total is given by the caller and printed as it is: 1.5 x 80 + 45 + 10 x 1 = 175,
    // including the third item that does not fit. As on the goods form, the quantity 1.5 prints as
    // 2 while its line total is 120,00. The items are passed by pointer, so they must outlive the
    // call.
    const bool fitted = invoiceprint::printServiceInvoice(
        job, *layout,
        {.header = platform::PrintContext(header, 0),
         .customer = platform::PrintContext(customerRows, 0),
         .lines = &lines,
         .total = platform::Money::fromDouble(175),
         .observations = {u"GARANTIA DE 90 DIAS"_s}});
    // A false result is how the caller learns that items were left out; the function is called
    // without the screen here, so no dialog is involved.
    QVERIFY(!fitted);
    // Two items on a form of two; the third is left out.
    QCOMPARE(tests::paperText(job), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"03  1..12          128  JOSE DAS COUVES LTDA\n"
        u"03  50..59+8       128  12.345.678/0001-90\n"
        u"04  1..14+4        128  16        03        2026\n"
        u"06  1..15          128  MAO DE OBRA TROCA DE PECA\n"
        u"06  30..30+2       128  HR\n"
        u"06  36+2..35+8     128  2\n"
        u"06  43..45         128  80,00\n"
        u"06  54+4..57       128  120,00\n"
        u"08  1..8+4         128  VISITA TECNICA\n"
        u"08  30..30+2       128  UN\n"
        u"08  36+2..35+8     128  1\n"
        u"08  43..45         128  45,00\n"
        u"08  55..57         128  45,00\n"
        u"12  53+8..56+4     128  175,00\n"
        u"13  52..57+6       128  -- -- -- --\n"
        u"15  31+8..48+2     128  OPTANTE PELO SIMPLES NACIONAL\n"
        u"16  1..6           128  GARANTIA D\n"));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below,
// after the class.
TARVELO_TEST_MAIN(TestNotaFiscal)
#include "tst_notafiscal.moc"
