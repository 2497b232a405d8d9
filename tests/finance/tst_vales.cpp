/*
 * Drives the voucher entry form and the settlement form as a clerk would, then compares the rows
 * left in vale, contaspagar and contasreceber with the texts, grids and buttons shown. Vouchers
 * come either from typing into the entry form or from rows inserted straight into vale. Answers to
 * message boxes are queued before the click that opens them, and the texts shown are collected
 * afterwards, so the two must be kept in step. The expected bookings take the current day to be
 * 2026-03-16 and depend on the login globals and parameters set up before each test.
 */
#include "tests/finance/cashboxrows.h"
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "finance/payroll/tfrminclusaovale.h"
#include "finance/payroll/tfrmpesquisafuncionariovale.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The buttons fall into two states: Novo and Sair while browsing, Salvar and Cancel while a
// voucher is being typed. btnAlterar is in neither expected list, so a form that enabled it would
// fail the comparisons.
const QStringList kEntryButtons{u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancel"_s,
                                u"btnSair"_s};
const QString kSaveQuestion = u"Deseja gravar esse vale?"_s;

// Returns one value as text, so a whole row can be compared at once after concat_ws has joined it.
// concat_ws drops nulls without leaving a gap, which is why the queries wrap columns expected to
// be null in coalesce(..., '-').
QString stored(const QString &sql)
{
    return tests::scalar(sql).toString();
}

// The table name is joined into the SQL because an identifier can't be bound as a value; pass
// literals.
int count(const char *table)
{
    return tests::scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt();
}

// Open vouchers 1 (due 05/04) and 2 (past due, of a shop purchase) and a
// settled one, 3.
void seedVouchers()
{
    // Against the test day of 2026-03-16, voucher 2 (due 2026-03-05) is late and voucher 1 (due
    // 2026-04-05) is not. Voucher 3 belongs to the same employee as voucher 1, so it would turn up
    // in the lists if settled vouchers were not left out. Employees 12 and 13 come from init.
    tests::exec(u"insert into vale (codvale, codfunc, dtvale, dtvenc, valor, historico, codconta, "
                "quitado, dtpagamento, numped) values "
                "(1, 12, '2026-03-10', '2026-04-05', 150, 'ADIANTAMENTO', 9, 'N', null, null), "
                "(2, 13, '2026-02-20', '2026-03-05', 89.9, 'PEDIDO DE FUNCIONARIO', 9, 'N', null, 55), "
                "(3, 12, '2026-01-10', '2026-02-05', 40, 'QUITADO', 9, 'S', '2026-02-05', null)"_s);
}

// The voucher typed as the clerk does.
void typeVoucher(TfrmInclusaoVale &w, const QString &code, const QString &value)
{
    // Novo has to come first, as it puts the form into entry. The function stops short of saving:
    // the caller queues the answers and then clicks btnSalvar.
    w.btnNovo->click();
    type(w.edtCodFunc, code);
    // Typed as day, month and year without separators; it is stored as 2026-04-05.
    type(w.edtDtVenc, u"05042026"_s);
    type(w.edtValor, value);
    w.memHistorico->setPlainText(u"ADIANTAMENTO PARA VIAGEM"_s);
}

} // namespace

// Employee vouchers: the entry with its paid cash-out, the list and its
// receipt, and the settlement that books the money coming back.
class TestVales : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void gravarValeLancaSaidaPaga();
    void recusasNaoGravam_data();
    void recusasNaoGravam();
    void funcionarioConferidoAoSairEPesquisado();
    void listaDeAbertos();
    void reciboDoVale();
    void quitarLancaRecebimento();
    void quitadoPorOutraEstacaoNaoLancaDeNovo();
    void quitarComCommitRecusado();
    void semCaixaDoUsuarioNaoLancaNemQuita_data();
    void semCaixaDoUsuarioNaoLancaNemQuita();
};

// Qt Test runs this before each test function and again before each row of a data table, so a row
// never sees what the previous one saved.
void TestVales::init()
{
    tests::TestCase::init();
    // Several checks select from these tables without a where clause, or count all their rows, so
    // leftovers from another test would break them.
    tests::truncate({u"vale"_s, u"contaspagar"_s, u"contasreceber"_s, u"cadfunc"_s,
                     u"cadparametos"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, cpf) values (12, 'ANA SOUZA', "
                "'123.456.789-09'), (13, 'BRUNO LIMA', '987.654.321-00')"_s);
    // These two settings reappear in the bookings: moedadinheiro as moeda 1 and contavale as
    // codconta 9.
    tests::exec(u"insert into cadparametos (codempresa, moedadinheiro, contavale) values (1, 1, 9)"_s);
    // This table is not emptied above, so account 9 may already be there; the update clause lets
    // the insert be repeated.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (9, 'VALES') on duplicate key update descricao = values(descricao)"_s);
    // Registers the cash box that CurrentCashAccount names below. The bookings are expected with
    // codbanco 3.
    tests::registered(tests::Register::CashBox, {3});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"3"_s;
}

// Runs after a failed test too, so the login globals don't leak into the next one.
void TestVales::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// One save writes two rows that differ in state: the voucher stays open (quitado N, no payment
// date), while the cash-out is already paid (quitado S, vlpago equal to valor). The voucher falls
// due on the typed date, the cash-out on the current day.
void TestVales::gravarValeLancaSaidaPaga()
{
    TfrmInclusaoVale w;
    w.show();
    QCOMPARE(enabledButtons(&w, kEntryButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    typeVoucher(w, u"12"_s, u"150,00"_s);
    QCOMPARE(enabledButtons(&w, kEntryButtons), (QStringList{u"btnSalvar"_s, u"btnCancel"_s}));
    // Both boxes open inside the click, so their answers must be waiting: Yes for the question, Ok
    // for the success message.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{kSaveQuestion, u"Vale gravado com sucesso!"_s}));

    // The voucher on the vouchers' account, as its payable: the account a
    // company has, not a fixed code a new company's register lacks.
    QCOMPARE(stored(u"select concat_ws('|', codfunc, dtvale, dtvenc, valor, historico, codconta, "
                    "quitado, codusur, nomeusur, coalesce(dtpagamento, '-')) from vale"_s),
             u"12|2026-03-16|2026-04-05|150|ADIANTAMENTO PARA VIAGEM|9|N|7|MARIA|-"_s);
    // The cash leaving the user's box, paid on the day on the voucher account.
    QCOMPARE(stored(u"select concat_ws('|', codfunc, dtlancamento, dtvencimento, dtpagamento, "
                    "valor, vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, "
                    "codbanco, codusurbaixa, coalesce(codfornec, '-')) from contaspagar"_s),
             u"12|2026-03-16|2026-03-16|2026-03-16|150|150|1|LANÇAMENTO REF. VALE DO FUNCIONARIO "
             "ANA SOUZA|9|S|7|MARIA|3|7|-"_s);
    // The form relists by itself after saving, and the buttons return to the browsing state.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"16/03/2026|05/04/2026|150,00|1|12|ANA SOUZA"_s});
    QCOMPARE(enabledButtons(&w, kEntryButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestVales::recusasNaoGravam_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Button>("answer");
    // Also tells the test which boxes to expect: empty means no message follows the question, and
    // a leading quote means the field refuses the value before the question is asked.
    QTest::addColumn<QString>("told");
    // An empty code makes the test click Novo and type nothing at all.
    QTest::newRow("campos_vazios") << QString() << QString() << Button::Yes
                                   << u"Por favor, verifique os campos em destaques e veja se "
                                      "estão preenchidos"_s;
    // init creates employees 12 and 13, so 99 is unknown.
    QTest::newRow("funcionario_inexistente")
        << u"99"_s << u"150,00"_s << Button::Yes
        << u"Funcionário inexistentente, por favor, verifique se digitou corretamente o código "
           "dele."_s;
    QTest::newRow("valor_zero") << u"12"_s << u"0,00"_s << Button::Yes
                                << u"Por favor, informe um valor para o vale"_s;
    // Refused by its field as the save takes what was typed: nothing is asked.
    QTest::newRow("valor_negativo") << u"12"_s << u"-150,00"_s << Button::Yes
                                    << u"'-150,00' não é um valor válido: o valor não pode ser negativo."_s;
    QTest::newRow("resposta_nao") << u"12"_s << u"150,00"_s << Button::No << QString();
}

void TestVales::recusasNaoGravam()
{
    QFETCH(QString, code);
    QFETCH(QString, value);
    QFETCH(Button, answer);
    QFETCH(QString, told);
    TfrmInclusaoVale w;
    w.show();
    if (code.isEmpty())
        w.btnNovo->click();
    else
        typeVoucher(w, code, value);
    // Decides what to queue and what to expect. valor_zero queues Yes and Ok and expects the
    // question, then the message. valor_negativo queues Ok alone and expects one text.
    // resposta_nao queues No alone and expects just the question.
    const bool fieldRefuses = told.startsWith(u'\'');
    if (!fieldRefuses)
        tests::dialogs().answer(answer);
    if (!told.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QStringList expected;
    if (!fieldRefuses)
        expected << kSaveQuestion;
    if (!told.isEmpty())
        expected << told;
    QCOMPARE(tests::dialogs().takeTexts(), expected);
    // Both tables are counted, because a save that wrote only one of its two rows would be as
    // wrong as one that wrote both.
    QCOMPARE(count("vale"), 0);
    QCOMPARE(count("contaspagar"), 0);
    // A refusal keeps the voucher in entry; No gives it up.
    QCOMPARE(w.btnSalvar->isEnabled(), answer == Button::Yes);
}

void TestVales::funcionarioConferidoAoSairEPesquisado()
{
    TfrmInclusaoVale w;
    w.show();
    // Qt gives keyboard focus to widgets of the active window, and the check under test runs when
    // the focus leaves a field.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    // Puts the focus in the code field first, so that moving to edtDtVenc really leaves it and
    // triggers the check, then returns the texts shown.
    const auto leaveWith = [&](const QString &code) {
        w.edtCodFunc->setFocus();
        type(w.edtCodFunc, code);
        tests::dialogs().answer(Button::Ok);
        w.edtDtVenc->setFocus();
        return tests::dialogs().takeTexts();
    };
    QCOMPARE(leaveWith(QString()), QStringList{u"Por favor, selecione um funcionário"_s});
    // After a refusal the focus goes back to the code, so the clerk can't move on with a bad one.
    QCOMPARE(QApplication::focusWidget(), w.edtCodFunc);
    QCOMPARE(leaveWith(u"99"_s),
             QStringList{u"Funcionário inexistentente, por favor, verifique se digitou "
                         "corretamente o código dele."_s});

    QStringList listed;
    // Registered before the click, since the search dialog is modal and the handler runs while it
    // is open. It records the list before and after filtering: "br" finds BRUNO LIMA whatever the
    // case and drops ANA SOUZA. Return then picks the remaining row.
    tests::dialogs().onModal(u"TfrmPesquisaFuncionarioVale"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmPesquisaFuncionarioVale *>(d);
        listed << gridRows(search->DBGrid1).join(u',');
        type(search->searchEdit, u"br"_s);
        listed << gridRows(search->DBGrid1).join(u',');
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.btnBuscaFunc->click();
    // Compared out here because QCOMPARE leaves a failing function with a bare return, which
    // doesn't fit a lambda returning int.
    QCOMPARE(listed, (QStringList{u"12|ANA SOUZA,13|BRUNO LIMA"_s, u"13|BRUNO LIMA"_s}));
    QCOMPARE(w.edtCodFunc->text(), u"13"_s);
    QCOMPARE(w.lblNome->text(), u"BRUNO LIMA"_s);
}

void TestVales::listaDeAbertos()
{
    seedVouchers();
    TfrmInclusaoVale w;
    w.show();
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Dt. Vale"_s, u"Vencimento"_s, u"Valor"_s,
                                                 u"Vale"_s, u"Código"_s, u"Nome"_s}));
    // The earliest due first; the settled one is gone; the one past due is red.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"20/02/2026|05/03/2026|89,90|2|13|BRUNO LIMA"_s,
                          u"10/03/2026|05/04/2026|150,00|1|12|ANA SOUZA"_s}));
    // Row 0 is voucher 2, due 05/03 and so late on 16/03; row 1 is due 05/04 and must keep another
    // colour.
    const QAbstractItemModel *m = w.DBGrid1->model();
    QCOMPARE(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(m->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color() != QColor(Qt::red));
    // "an" matches ANA SOUZA regardless of case and is not found in BRUNO LIMA.
    type(w.Edit1, u"an"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|05/04/2026|150,00|1|12|ANA SOUZA"_s});
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblCodVale->text(), u"1"_s);
    QCOMPARE(w.lblNome->text(), u"ANA SOUZA"_s);
    QCOMPARE(w.memHistorico->toPlainText(), u"ADIANTAMENTO"_s);
    // A saved voucher is not changed here.
    QCOMPARE(enabledButtons(&w, kEntryButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestVales::reciboDoVale()
{
    seedVouchers();
    // Gives the history accented letters, so the printed text shows whether they were replaced by
    // plain ones.
    tests::exec(u"update vale set historico = 'Adiantamento para viagem à São Paulo' where codvale = 1"_s);
    TfrmInclusaoVale w;
    w.show();
    // The list opens with voucher 2 first, being the earliest due, so the voucher to print has to
    // be made current. The receipt carries that voucher's own date, 10 March, not the current day.
    QVERIFY(w.list()->Locate(u"codvale"_s, 1));
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        // The text is taken while the preview is still open and kept in paper for the comparison
        // after the trigger returns.
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.ImprimirVale1->trigger();
    // The value in figures and in words, the date with its weekday and month
    // names, no accents.
    QCOMPARE(paper, QString::fromUtf16(
                        u"== página 1 de 1 ==\n"
                        u"02  1..33+6          9  Recibo de Vale\n"
                        u"02  45..58+4         8  Valor:\n"
                        u"02  67+2..87+8       9  R$ 150,00\n"
                        u"05  1..18           33  Valor por Extenso:\n"
                        u"06  1..16+1         64  cento e cinquenta reais\n"
                        u"08  1..10           33  Historico:\n"
                        u"09  1..21+6        128  Adiantamento para viagem a Sao Paulo\n"
                        u"20  1..41           33  Data:  terca-feira , 10 de marco de 2026.\n"
                        u"25  1..56           32  ________________________________________________________\n"
                        u"26  1..9            33  ANA SOUZA\n"
                        u"27  1..19           32  CPF: 123.456.789-09\n"));
}

void TestVales::quitarLancaRecebimento()
{
    seedVouchers();
    TfrmBaixaVales w;
    w.show();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Cód.Vale"_s, u"Dt.Vale"_s, u"Cód.Func."_s,
                                                 u"Funcionário"_s, u"Vencimento"_s, u"Valor"_s}));
    // The latest due first.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"1|10/03/2026|12|ANA SOUZA|05/04/2026|150,00"_s,
                          u"2|20/02/2026|13|BRUNO LIMA|05/03/2026|89,90"_s}));
    QCOMPARE(w.DBGrid1->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::red));

    // Declining also ends in a message, hence a second answer. The same voucher is then settled
    // with Yes, which shows that the refusal left it open.
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar esse vale?"_s, u"A operação foi cancelada com sucesso."_s}));
    QCOMPARE(count("contasreceber"), 0);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar esse vale?"_s, u"Vale quitado com sucesso."_s}));
    QCOMPARE(stored(u"select concat_ws('|', codfunc, dtfaturamento, dtvencimento, dtquitacao, "
                    "vltotal, vlliq, moeda, historico, codconta, acertado, codusur, nomeusur, "
                    "codbanco, codusurbaixa) from contasreceber"_s),
             u"12|2026-03-16|2026-03-16|2026-03-16|150|150|1|LANÇAMENTO REF. VALE DO FUNCIONARIO "
             "ANA SOUZA|9|S|7|MARIA|3|7"_s);
    // The voucher is closed with the same day and user as its repayment, so the two records agree.
    QCOMPARE(stored(u"select concat_ws('|', dtpagamento, quitado, codusurbaixa, nomeusurbaixa) "
                    "from vale where codvale = 1"_s),
             u"2026-03-16|S|7|MARIA"_s);
    // Voucher 2 is now the first row, and the steps below act on it without selecting anything.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|20/02/2026|13|BRUNO LIMA|05/03/2026|89,90"_s});

    // The voucher of a shop purchase is settled as any other.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblFuncionario->text(), u"BRUNO LIMA"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    // Empties the recorded texts, so that the empty list expected further down speaks for the last
    // click alone.
    tests::dialogs().takeTexts();
    // Without the order by, group_concat could return the two amounts in either order.
    QCOMPARE(stored(u"select group_concat(vltotal order by codrec) from contasreceber"_s),
             u"150,89.9"_s);
    // Nothing listed, nothing settled.
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(count("contasreceber"), 2);
}

void TestVales::quitadoPorOutraEstacaoNaoLancaDeNovo()
{
    seedVouchers();
    TfrmBaixaVales w;
    w.show();
    // Changed behind the form's back after it loaded its list. The question still appears, because
    // the list shows the voucher as open; the settlement must find out from the database that it
    // is not.
    tests::exec(u"update vale set quitado = 'S', dtpagamento = '2026-03-16' where codvale = 1"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar esse vale?"_s,
                          u"Este vale já foi quitado por outro usuário."_s}));
    QCOMPARE(count("contasreceber"), 0);
    // The refusal also refreshes the list: of the two open vouchers only voucher 2 is left.
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

// A commit the server refuses once is run again unseen: one repayment, the
// voucher closed, and the clerk hears only of the success.
void TestVales::quitarComCommitRecusado()
{
    seedVouchers();
    TfrmBaixaVales w;
    w.show();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        // Created after the seeding and the opening of the form, so that the refusal meets the
        // settlement's commit and not an earlier one. The braces end it before the results are
        // read.
        const tests::RefusedCommits refused(1);
        w.btnQuitar->click();
        // Shows that a commit was in fact refused; otherwise the test could pass without a second
        // attempt.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar esse vale?"_s, u"Vale quitado com sucesso."_s}));
    // A first attempt that had left its row behind would give "150,150".
    QCOMPARE(stored(u"select group_concat(vltotal) from contasreceber"_s), u"150"_s);
    QCOMPARE(stored(u"select quitado from vale where codvale = 1"_s), u"S"_s);
}

#include "tst_vales.moc"
void TestVales::semCaixaDoUsuarioNaoLancaNemQuita_data()
{
    // The rows come from a shared helper and must supply the columns cashBox and told, which the
    // test fetches by name.
    cashboxrows::userCashBoxRows();
}

// The voucher's money leaves, and its repayment comes back to, the user's
// cash box: without one, or on one the register lacks, neither the voucher
// nor its settlement books anything, and each stays where it was.
void TestVales::semCaixaDoUsuarioNaoLancaNemQuita()
{
    QFETCH(QString, cashBox);
    QFETCH(QString, told);
    // Makes sure that a row using cash box 99 names one the register doesn't have.
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    // Replaces the box 3 set by init, before either form is opened.
    CurrentCashAccount = cashBox;
    {
        // The entry half comes first, in its own scope, because its check that vale is empty would
        // fail once the vouchers are seeded.
        TfrmInclusaoVale w;
        w.show();
        typeVoucher(w, u"12"_s, u"150,00"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{kSaveQuestion, told}));
        QCOMPARE(count("vale"), 0);
        QCOMPARE(count("contaspagar"), 0);
        // The form is still in entry, so the typed voucher is not lost.
        QCOMPARE(enabledButtons(&w, kEntryButtons), (QStringList{u"btnSalvar"_s, u"btnCancel"_s}));
    }
    seedVouchers();
    TfrmBaixaVales w;
    w.show();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja quitar esse vale?"_s, told}));
    QCOMPARE(count("contasreceber"), 0);
    // The S belongs to voucher 3, seeded as settled; vouchers 1 and 2 must both still be open.
    QCOMPARE(tests::scalar(u"select group_concat(quitado order by codvale) from vale"_s).toString(), u"N,N,S"_s);
}

TARVELO_TEST_MAIN(TestVales)
