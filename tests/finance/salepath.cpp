/*
 * Drives the application's windows as a clerk would, carrying goods and a sale through receipt,
 * order, billing, payment split, invoice, NF-e file, load, settlement, deposit and cash closing.
 * Answers to message boxes and handlers for modal windows are queued before the click that raises
 * them, and the texts shown are then usually compared with the exact list expected. The steps
 * wrapped in checked() report a failed check as false, or as 0 where a number is returned, and the
 * caller has to stop there. The order number from saveOrder() is what later steps use to find
 * their row.
 */
#include "tests/finance/salepath.h"

#include "tests/app/shellfixture.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "services/serviceorders/tfrmservicosnq.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

namespace salepath {

namespace {

// Runs a step whose checks return early on failure; whether the test still
// stands afterwards.
template <typename Steps> bool checked(Steps &&steps)
{
    // The check macros leave only the function they stand in, here the lambda, so the outcome is
    // read from the test itself. That flag covers the whole test function: after one failure,
    // later steps report false too, even if their own checks pass.
    steps();
    return !QTest::currentTestFailed();
}

} // namespace

// Receives 10 units at 18,50, which is 185,00 of goods, and leaves issue date, CFOP and total to
// the defaults of ReceivedNote.
bool receiveRings(QWidget *owner)
{
    return receiveNote(owner, {.supplier = u"1"_s, .number = u"4512"_s, .product = u"1"_s, .quantity = u"10"_s,
                               .price = u"18,50"_s});
}

// The exit handlers are called by hand after typing, in the order in which a clerk would leave the
// fields. The header comes before the item, and the item button must be enabled by then.
bool receiveNote(QWidget *owner, const ReceivedNote &note)
{
    return checked([&] {
        TfrmEntMercadoria receipt(owner);
        receipt.show();
        receipt.btnNovo->click();
        type(receipt.edtCodFornec, note.supplier);
        receipt.edtCodFornecExit();
        type(receipt.edtNumNota, note.number);
        receipt.edtNumNotaExit();
        type(receipt.edtSerie, u"1"_s);
        // Optional fields are typed only when given, so otherwise the window's own values stand.
        // The date is typed as bare digits: 10 March 2026 becomes 10032026.
        if (note.issued.isValid()) {
            receipt.edtEmissao->setFocus();
            type(receipt.edtEmissao, note.issued.toString(u"ddMMyyyy"_s));
            receipt.edtEmissaoExit();
        }
        if (!note.cfop.isEmpty()) {
            type(receipt.edtCFOP, note.cfop);
            receipt.edtCFOPExit();
        }
        if (!note.total.isEmpty()) {
            // One figure fills both fields, so the items and the note have the same total.
            type(receipt.edtVlItens, note.total);
            type(receipt.edtVlTotal, note.total);
        }
        receipt.rgTipo->setItemIndex(note.type);
        // Setting the index from code is not a click, so the signal is emitted as well to run
        // whatever is connected to it.
        Q_EMIT receipt.rgTipo->itemClicked(note.type);
        receipt.edtCodProd->setText(note.product);
        receipt.edtCodProdExit();
        receipt.edtQt->setText(note.quantity);
        receipt.edtPrUnit->setText(note.price);
        QVERIFY(receipt.btnAdicionaItem->isEnabled());
        receipt.btnAdicionaItem->click();
        // Saving raises three boxes in a row, and their answers must be waiting in this order. The
        // size check below catches a box more or less, and a failure prints all the texts.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        receipt.btnSalvar->click();
        const QStringList told = tests::dialogs().takeTexts();
        QCOMPARE(told.size(), 3);
        QVERIFY2(told.last().startsWith(u"A esta nota está salva com sucesso e seu estoque atualizado"_s),
                 qPrintable(told.join(u'\n')));
    });
}

// The parts add up to 30,00 + 40,00 + 20,00 = 90,00, so this plan suits an order of that total.
// The cheque part is the kind splitWithCheque() looks for, and the duplicata the kind
// receiveDuplicata() settles.
void planCashChequeDuplicata(TfrmParcelasPedido &plan)
{
    const auto add = [&plan](const QString &species, const QDate &due, const QString &value) {
        plan.DBLookupComboBox1MouseActivate();
        chooseItem(plan.DBLookupComboBox1, species);
        plan.DBLookupComboBox1CloseUp();
        plan.edtVencimento->setDate(due);
        type(plan.edtValor, value);
        plan.Button1Click();
    };
    add(u"DINHEIRO"_s, QDate(2026, 3, 16), u"30,00"_s);
    add(u"CHEQUE"_s, QDate(2026, 4, 16), u"40,00"_s);
    add(u"DUPLICATA SIMPLES"_s, QDate(2026, 3, 16), u"20,00"_s);
}

// Runs the field handlers in the order the clerk passes through them, with the insert last. It
// checks nothing itself; saveOrder() verifies after the final line that no message came up.
void typeOrderLine(TfrmVendasNQ &order, const QString &reference, const QString &quantity)
{
    type(order.edtCodProd, reference);
    order.edtCodProdExit();
    order.edtQtEnter();
    type(order.edtQt, quantity);
    order.edtQtExit();
    order.edtDescExit();
    order.sbInserirClick();
}

// Shorthand for an order of one line, with no salesperson set.
qint64 saveOrder(QWidget *owner, const QString &codcli, const QString &reference, const QString &quantity,
                 const std::function<void(TfrmParcelasPedido &)> &plan)
{
    return saveOrder(owner, Order{codcli, {{reference, quantity}}}, plan);
}

qint64 saveOrder(QWidget *owner, const Order &typed, const std::function<void(TfrmParcelasPedido &)> &plan)
{
    qint64 numped = 0;
    const bool stood = checked([&] {
        TfrmVendasNQ order(owner);
        order.show();
        // A new order starts with the consumer customer; the customer is typed over it.
        order.sbNovo->click();
        // Taking the texts also empties the list, so the same check after the lines sees only
        // messages raised in between.
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        type(order.dbedtCodCli, typed.codcli);
        order.dbedtCodCliExit();
        if (!typed.salesperson.isEmpty()) {
            // "Sim" of "Comissão" asks for the salesperson.
            tests::dialogs().answerInput(typed.salesperson);
            // The answer is queued first because the question comes up within this click.
            order.RGComissaoItems->button(0)->click();
        }
        for (const auto &[reference, quantity] : typed.lines)
            typeOrderLine(order, reference, quantity);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        // The number is read before saving and kept outside the lambda, since the window is
        // destroyed when the lambda ends.
        numped = order.currentOrder();
        QVERIFY(numped > 0);
        // Save asks for the installments, then prints the order.
        tests::dialogs().onModal(u"TfrmParcelasPedido"_s, [&plan](QDialog *d) {
            auto &window = *static_cast<TfrmParcelasPedido *>(d);
            // Without a plan the installments window is confirmed as it opens.
            if (plan)
                plan(window);
            window.SpeedButton1Click();
            return 0;
        });
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        QCOMPARE(shelltest::takeBoxes().size(), 0);
    });
    return stood ? numped : 0;
}

// Locate makes the order the current row, and Return acts on that row. The exact comparison also
// proves that nothing beyond the one question was shown.
bool billOrder(TfrmFaturamento &desk, qint64 numped)
{
    return checked([&] {
        QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
        tests::dialogs().answer(Button::Yes);
        QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja faturar este pedido?"_s});
    });
}

// A species missing from the list ends this function only. The caller's loop goes on to the next
// part, but the test is already marked as failed, so billAndSplit() returns false.
void addPart(PaymentPartsWindow &window, const Part &part)
{
    window.DBLookupComboBox1MouseActivate();
    QVERIFY2(chooseItem(window.DBLookupComboBox1, part.species), qPrintable(part.species));
    window.DBLookupComboBox1CloseUp();
    window.edtVencimento->setEnabled(true);
    window.edtVencimento->setDate(part.due);
    // A cheque number brings bank 341 with it, so callers give only the number.
    if (!part.cheque.isEmpty()) {
        type(window.edtNumCheque, part.cheque);
        type(window.edtNumBanco, u"341"_s);
    }
    if (!part.document.isEmpty())
        type(window.edtDocumento, part.document);
    if (!part.authorization.isEmpty())
        type(window.edtAutorizacao, part.authorization);
    type(window.edtValor, part.value);
    window.Button1->click();
}

bool billAndSplit(QWidget *owner, qint64 numped, const QList<Part> &parts)
{
    return checked([&] {
        TfrmFaturamento desk(owner);
        desk.show();
        QVERIFY(billOrder(desk, numped));
        // The handler is set after billing and before Return on the pending grid, the key that
        // opens the split.
        tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&parts](QDialog *d) {
            auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
            for (const Part &part : parts)
                addPart(split, part);
            split.SpeedButton1->click();
            return 1;
        });
        QVERIFY(desk.qryPendentes->Locate(u"numped"_s, numped));
        QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    });
}

// Expects the order to be the current row of the pending grid and its parts to cover the total
// already, hence the balance of 0,00. Only the cheque's number and bank are filled in.
bool splitWithCheque(TfrmFaturamento &desk, const QString &chequeNumber)
{
    return checked([&] {
        tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&chequeNumber](QDialog *d) {
            auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
            // The check macros expand to a bare return, which a handler that returns an int cannot
            // contain. The inner lambda takes that return, so the handler still ends with 1 after
            // a failed check.
            [&] {
                QCOMPARE(split.lblSaldo->text(), u"0,00"_s);
                QVERIFY(split.qryParcelas->Locate(u"forma"_s, u"CHEQUE"_s));
                QTest::keyClick(split.DBGrid1, Qt::Key_Return);
                QVERIFY(split.Panel4->isVisible());
                // The clerk is told where the cheque's holder is given.
                QVERIFY(split.lblChequeSemCorrentista->isVisible());
                type(split.edtEdNumCheque, chequeNumber);
                type(split.edtEdNumBanco, u"341"_s);
                split.Button2->click();
                split.SpeedButton1->click();
            }();
            return 1;
        });
        QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        // The grid must end up empty, so this order has to be the only pending one.
        QCOMPARE(gridRows(desk.DBGrid2).size(), 0);
    });
}

bool printInvoice(QWidget *owner, qint64 numped, PrintedInvoice *printed)
{
    return checked([&] {
        TfrmGeraNotaFiscal invoicing(owner);
        invoicing.show();
        QVERIFY(invoicing.qryPedidos->Locate(u"numped"_s, numped));
        // Filled inside the modal handler and copied to the caller only after the texts have
        // matched, so on failure the caller's struct stays untouched. Passing null for it is
        // allowed.
        PrintedInvoice seen;
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [&seen](QDialog *d) {
            auto &invoice = *static_cast<TfrmNotaFiscal *>(d);
            seen.lines = gridRows(invoice.grdItens);
            // This second Yes answers the print question, which comes up only when the button
            // below is clicked; the first one answered the question to issue the invoice.
            tests::dialogs().answer(Button::Yes);
            seen.paper = tests::previewedPaper([&] { invoice.btnImprimir->click(); });
            return 0;
        });
        invoicing.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{TfrmGeraNotaFiscal::kEmitirAgora, u"Deseja imprimir nota fiscal agora?"_s}));
        if (printed)
            *printed = seen;
    });
}

// Works on the caller's window and expects no note added to it before: adding must switch to the
// second tab, index 1, and leave exactly one row there.
bool writeNfeFile(TfrmGeradorArqNFe &nfe, const QVariant &invoice)
{
    return checked([&] {
        QVERIFY(nfe.qryListagem->Locate(u"numtranssaida"_s, invoice));
        nfe.AdicionaNota();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(nfe.PageControl1->currentIndex(), 1);
        QCOMPARE(gridRows(nfe.grdNotas).size(), 1);
        QVERIFY(nfe.btnNovo->isVisible());
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        nfe.btnNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja gerar o arquivo da NF-e agora?"_s,
                              u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s}));
    });
}

bool putOnLoad(TfrmMotagemLote &assembly, const QString &codlote, qint64 numped)
{
    return checked([&] {
        QVERIFY(chooseItem(assembly.cbLote, codlote));
        // The box is ticked before the search, so the order is looked up in the list as it stands
        // with billed orders chosen.
        assembly.chkFaturados->setChecked(true);
        QVERIFY(assembly.qrySemLote->Locate(u"numped"_s, numped));
        assembly.Agrupar1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    });
}

bool receiveDuplicata(QWidget *owner, qint64 numped)
{
    return checked([&] {
        TfrmRecebimentoCaixa receipts(owner);
        receipts.show();
        // The duplicata and the cheque (no cheque control in the demo).
        const QStringList offered = gridRows(receipts.DBGrid1);
        // Two titles must be on offer in the whole list, none of them cash, so other open titles
        // in the database would break this step.
        QCOMPARE(offered.size(), 2);
        QVERIFY2(!offered.join(u'\n').contains(u"DINHEIRO"_s), qPrintable(offered.join(u'\n')));
        QVERIFY(receipts.qryReceber->Locate(u"numped"_s, numped));
        // The duplicata and the cheque can carry the same order number, and Locate stops at one
        // row. This check makes sure the duplicata is the one settled.
        QCOMPARE(receipts.qryReceber->FieldByName(u"moeda"_s).AsString(), u"DUPLICATA SIMPLES"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        receipts.btnBaixar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Tem certeza de que quer baixar esse título e escolheu código do banco correto?"_s,
                              u"Título baixado com sucesso."_s}));
    });
}

// Returns the highest codrec after saving, which relies on the new title getting the largest code;
// 0 means a check failed.
qint64 typeReceivable(QWidget *owner, const TypedReceivable &title)
{
    const bool stood = checked([&] {
        TfrmLancamentoAvulsoContasReceber w(owner);
        w.show();
        w.btnNovo->click();
        type(w.edtCodCli, title.codcli);
        type(w.edtValor, title.value);
        type(w.edtVencimento, title.due);
        w.edtHistorico->setPlainText(title.history);
        // The species are read again as the mouse drops the list down.
        QTest::mousePress(w.DBLookupComboBox1, Qt::LeftButton);
        w.DBLookupComboBox1->hidePopup();
        const int index = w.DBLookupComboBox1->findText(title.species);
        QVERIFY2(index >= 0, qPrintable(title.species));
        w.DBLookupComboBox1->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, so it is sent by hand after the
        // index is set from code.
        Q_EMIT w.DBLookupComboBox1->activated(index);
        // The boxes of this save are not compared. Lenient mode covers just the click, and take()
        // discards what was collected, so the next step starts with nothing left over.
        tests::dialogs().setLenient(true);
        w.btnSalvar->click();
        tests::dialogs().setLenient(false);
        tests::dialogs().take();
    });
    return stood ? tests::scalar(u"select max(codrec) from contasreceber"_s).toLongLong() : 0;
}

// The Yes confirms the closing and the Ok dismisses the success message. Both are queued before
// the click.
bool closeCashDay(QWidget *owner)
{
    return checked([owner] {
        TfrmFaturamento desk(owner);
        desk.show();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        desk.btnEncerrar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Tem certeza de que quer fechar o caixa?"_s, u"Caixa fechado com sucesso."_s}));
    });
}

bool depositCheque(QWidget *owner, const QVariant &codrec)
{
    return checked([&] {
        TfrmDepositoCheque deposit(owner);
        deposit.show();
        // Focus moves between fields only in the active window, and the focus changes below stand
        // for the clerk leaving one field for the next.
        QApplication::setActiveWindow(&deposit);
        deposit.btnNovo->click();
        deposit.edtNumBanco->setFocus();
        type(deposit.edtNumBanco, u"1"_s);
        deposit.edtAgencia->setFocus();
        type(deposit.edtAgencia, u"1234-5"_s);
        type(deposit.edtContaCorrente, u"98765-4"_s);
        deposit.edtCodigo->setFocus();
        type(deposit.edtCodigo, codrec.toString());
        // The code field has to lose focus before the insert, as when the clerk tabs on to the
        // grid. The single row expected afterwards shows that the cheque was taken.
        deposit.DBGrid1->setFocus();
        deposit.btnInserir->click();
        QCOMPARE(gridRows(deposit.DBGrid1).size(), 1);
        tests::dialogs().answer(Button::Yes);
        deposit.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este depósito?"_s});
    });
}

// Types a line for customer 2 with the first service type and 0,5 kg received. It neither inserts
// the line nor checks anything; both are left to the caller.
void typeServiceLine(TfrmServicosNQ &order, const QString &reference)
{
    type(order.dbedtCodCli, u"2"_s);
    order.dbedtCodCliExit();
    type(order.edtCodProd, reference);
    order.edtCodProdExit();
    order.cbxTipoServico->setCurrentIndex(0);
    type(order.edtKgEntrada, u"0,5"_s);
    order.edtKgEntradaExit();
}

} // namespace salepath
