/*
 * Drives the windows that show and change who holds a receivable title, using real widgets on a
 * seeded database. The tests click, type and read the grids as a clerk would, then compare the
 * rows of the portador table or the text of the printed page. The tables and the login globals are
 * shared state, so init() refills them before a test and cleanup() clears the login after it.
 * Dialogs block the code that opens them, so their answers and handlers are queued before the
 * click or trigger that raises them.
 */
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/finance/holderlog.h"
#include "finance/holders/holderhistoryprint.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "finance/holders/tfrmconsultaportador.h"
#include "finance/holders/tfrmextratoportador.h"
#include "finance/holders/tfrmtransferenciaportador.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using platform::Button;

// Lets a Button be a test data column: addColumn<Button> and QFETCH in transferenciaRecusada need
// the metatype. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(platform::Button)

namespace {

// The keys the query lists, in its order.
QStringList listedTitles(TfrmConsultaPortador &w)
{
    QStringList keys;
    // Grid rows come as cells joined by a bar, so the part before the first bar is the title's
    // key: "202|501|2|11|..." gives "202".
    for (const QString &row : gridRows(w.DBGrid1))
        keys << row.section(u'|', 0, 0);
    return keys;
}

// CodFunc|CodBanco|CodCli|CodFornec|CodRec|Historico of the holder log.
QStringList holderLog()
{
    QStringList out;
    const int count = tests::scalar(u"select count(*) from portador"_s).toInt();
    // One query per row, picked by offset in key order, because scalar() yields a single value; an
    // empty table gives an empty list. concat_ws skips NULL arguments, so the coalesce calls keep
    // the four holder positions fixed: a title held by customer 11 reads "||11||201|...", and
    // without them the leading bars would vanish.
    for (int i = 0; i < count; ++i)
        out << tests::scalar(u"select concat_ws('|', coalesce(CodFunc, ''), coalesce(CodBanco, ''), "
                             "coalesce(CodCli, ''), coalesce(CodFornec, ''), CodRec, Historico) "
                             "from portador order by CodPortador limit 1 offset "_s +
                             QString::number(i))
                   .toString();
    return out;
}

// A row of the holder log as another operation would have written it.
void logRow(const char *holderColumn, const QVariant &holder, int codrec, int user,
            const QString &history, const QString &time)
{
    // The column name is spliced into the text because a placeholder can only stand for a value;
    // callers pass literals such as "CodFunc". The date is fixed at 10/03/2026, so rows written
    // here differ only in their hour, holder, user, title and history. The values must keep the
    // order of the columns listed in the statement.
    tests::exec(u"insert into portador (DtPorte, HrPorte, "_s + QString::fromLatin1(holderColumn) +
                    u", Historico, CodUsuario, Usuario, CodRec) values ('2026-03-10', ?, ?, ?, ?, "
                    "?, ?)"_s,
                {time, holder, history, user, user == 1 ? u"ADMIN"_s : u"MARIA"_s, codrec});
}

} // namespace

// Titles by holder: the query, the transfer to another holder and the history.
class TestPortadores : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and around each row of a
    // data-driven one, so no row sees what the previous one wrote.
    void init();
    void cleanup();

    void consultaAbreComOsCheques();
    // A slot ending in _data fills the table for the slot of the same name without the suffix; the
    // pairing is by name alone, so the two must be renamed together.
    void filtros_data();
    void filtros();
    void transferenciaParaCliente();
    void transferenciaRecusada_data();
    void transferenciaRecusada();
    void transferenciaComCommitRecusado();
    void extratoEmOrdem();
    void extratoImpresso();
    void extratoComUsuarioCheio();
};

void TestPortadores::init()
{
    tests::TestCase::init();
    // portador is emptied and not refilled here, which is why holderLog() can be compared whole:
    // it holds just what the test itself caused.
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"portador"_s, u"cadfunc"_s,
                     u"cadfornec"_s, u"cadbanco"_s, u"bancos"_s});
    // Customer 10 has only a CPF and customer 11 only a CNPJ and an IE, so a search on one of
    // these documents can match one customer at most.
    tests::exec(u"insert into cadcliente (codcli, cliente, cpf, cnpj, ie, endereco, cidade, "
                "bairro, uf) values "
                "(10, 'JOAO DA SILVA', '123.456.789-09', '', '', 'RUA A, 1', 'RECIFE', 'CENTRO', "
                "'PE'), "
                "(11, 'ANA COMERCIO', '', '11.222.333/0001-81', '123', 'RUA B, 2', 'OLINDA', "
                "'SE', 'PE')"_s);
    // Titles 201 and 202 have a cheque number and moedaorig '2'; 203 has neither and is listed
    // only with the cheque box off. Title 201 has moeda 1 and still counts as a cheque, so the
    // current moeda does not decide it. Only 202 is settled, which separates the open and settled
    // filters.
    tests::exec(u"insert into contasreceber (codrec, codcli, numped, parcela, vlliq, numcheque, "
                "moeda, moedaorig, dtquitacao) values "
                "(201, 10, 500, '1', 150, '000201', 1, '2', null), "
                "(202, 11, 501, '2', 80, '000202', 2, '2', '2026-03-10'), "
                "(203, 10, 502, '1', 30, null, 1, '1', null)"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (12, 'CARLOS PEREIRA')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values "
                "(3, 'ACME LTDA', 'ACME')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco) values (1, 'CAIXA LOJA'), "
                "(2, 'BANCO DO BRASIL AG 1')"_s);
    // Code 2 exists here and in cadbanco under different names, on purpose: extratoEmOrdem expects
    // the cadbanco name for 2 and falls to this table for 341, which cadbanco lacks. The update
    // clause renames a row already present instead of failing on its key.
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU'), (2, 'BRADESCO') on duplicate key update banco = values(banco)"_s);
    // The login ends up in the history text ("por MARIA"). The employee code must be other than 0
    // for a transfer to be accepted, as the row usuario_sem_funcionario shows by replacing it.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestPortadores::cleanup()
{
    // The login lives in globals that outlast the test object, so it is cleared here and does not
    // leak into the next test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestPortadores::consultaAbreComOsCheques()
{
    TfrmConsultaPortador w;
    // The window is never shown: its constructor alone has set the defaults and read the list.
    // Item 0 searches by customer, and item 2 of the second group takes open and settled titles
    // alike.
    QCOMPARE(w.RadioGroup1->itemIndex(), 0);
    QCOMPARE(w.RadioGroup2->itemIndex(), 2);
    QVERIFY(w.CheckBox1->isChecked());
    QCOMPARE(w.Label1->text(), u"Digite o nome do Cliente desejado:"_s);
    QCOMPARE(w.Label2->text(), u"Quantidade: 02"_s);
    // ANA comes before JOAO although her title has the higher key, so the opening order is by
    // customer and not by codrec. A missing document leaves an empty cell, seen as two bars in a
    // row. The list is in parentheses because the commas inside its braces would otherwise split
    // the macro's arguments.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"202|501|2|11|80,00|ANA COMERCIO||11.222.333/0001-81|RUA B, 2|OLINDA|"
                          "SE|PE|000202|CHEQUE"_s,
                          u"201|500|1|10|150,00|JOAO DA SILVA|123.456.789-09||RUA A, 1|RECIFE|"
                          "CENTRO|PE|000201|CHEQUE"_s}));
}

void TestPortadores::filtros_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    // Index of the button in RadioGroup2: 0 open titles, 1 settled ones, 2 both.
    QTest::addColumn<int>("settlement");
    QTest::addColumn<bool>("chequesOnly");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("hint");
    QTest::newRow("cliente") << 0 << u"JO"_s << 2 << true << QStringList{u"201"_s}
                             << u"Digite o nome do Cliente desejado:"_s;
    // A typed wildcard is matched as a plain character. Were it passed through to the search, both
    // cheques would be listed.
    QTest::newRow("cliente_com_curinga_digitado") << 0 << u"%"_s << 2 << true << QStringList()
                                                  << u"Digite o nome do Cliente desejado:"_s;
    QTest::newRow("lancamento") << 1 << u"202"_s << 2 << true << QStringList{u"202"_s}
                                << u"Digite o Lançamento desejado:"_s;
    // Text that is not a number finds nothing; it is not cut down to its leading digits.
    QTest::newRow("lancamento_nao_numerico") << 1 << u"20X"_s << 2 << true << QStringList()
                                             << u"Digite o Lançamento desejado:"_s;
    // Both numbers start with 0002, so both titles match, and they come as 201, 202: the reverse
    // of the order seen in the search by customer.
    QTest::newRow("cheque") << 2 << u"0002"_s << 2 << true
                            << QStringList{u"201"_s, u"202"_s}
                            << u"Digite o Número do Cheque desejado:"_s;
    QTest::newRow("cpf") << 3 << u"123."_s << 2 << true << QStringList{u"201"_s}
                         << u"Digite o CPF desejado:"_s;
    QTest::newRow("cnpj") << 4 << u"11."_s << 2 << true << QStringList{u"202"_s}
                          << u"Digite o CNPJ desejado:"_s;
    QTest::newRow("ie") << 5 << u"12"_s << 2 << true << QStringList{u"202"_s}
                        << u"Digite a Inscrição Estadual desejada:"_s;
    // The order filter has no hint of its own: the last one stays.
    QTest::newRow("pedido_de_outra_especie") << 6 << u"502"_s << 2 << false
                                             << QStringList{u"203"_s}
                                             << u"Digite o nome do Cliente desejado:"_s;
    // With no text the settlement filter works alone. Title 203 is open as well but stays out
    // because the cheque box is still on.
    QTest::newRow("somente_abertos") << 0 << QString() << 0 << true << QStringList{u"201"_s}
                                     << u"Digite o nome do Cliente desejado:"_s;
    QTest::newRow("somente_quitados") << 0 << QString() << 1 << true << QStringList{u"202"_s}
                                      << u"Digite o nome do Cliente desejado:"_s;
    QTest::newRow("todas_as_especies") << 0 << QString() << 2 << false
                                       << QStringList{u"202"_s, u"201"_s, u"203"_s}
                                       << u"Digite o nome do Cliente desejado:"_s;
}

void TestPortadores::filtros()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(int, settlement);
    QFETCH(bool, chequesOnly);
    QFETCH(QStringList, titles);
    QFETCH(QString, hint);
    TfrmConsultaPortador w;
    // The box starts checked, so one click turns it off; clicking it when chequesOnly is true
    // would invert the case.
    if (!chequesOnly)
        w.CheckBox1->click();
    w.RadioGroup2->button(settlement)->click();
    w.RadioGroup1->button(filter)->click();
    // Typed last, after the filter is chosen, so the text is searched in the intended column.
    type(w.Edit1, text);
    QCOMPARE(listedTitles(w), titles);
    QCOMPARE(w.Label1->text(), hint);
    // The count is padded to two digits: no title gives "00" and three give "03".
    QCOMPARE(w.Label2->text(), u"Quantidade: %1"_s.arg(titles.size(), 2, 10, QLatin1Char('0')));
}

// From the query's menu: the title handed to a customer, then its history.
void TestPortadores::transferenciaParaCliente()
{
    TfrmConsultaPortador w;
    // The menu acts on the current row. The list opens with 202 on top, so 201 has to be made
    // current first.
    QVERIFY(w.qryTitulos->Locate(u"codrec"_s, 201));
    tests::dialogs().onModal(u"TfrmTransferenciaPortador"_s, [&](QDialog *dialog) {
        auto *t = static_cast<TfrmTransferenciaPortador *>(dialog);
        // A failing QCOMPARE executes a bare return, which does not compile in a lambda that
        // returns a value. The inner void lambda takes that return, and the handler still reaches
        // its own return and ends the dialog.
        [&] {
            QCOMPARE(t->lblCliente->text(), u"JOAO DA SILVA"_s);
            QCOMPARE(t->lblValor->text(), u"150,00"_s);
            QCOMPARE(t->lblLancamento->text(), u"201"_s);
            QCOMPARE(t->lblNumCheque->text(), u"000201"_s);
            QCOMPARE(t->RadioGroup1->itemIndex(), 0);
            t->DBLookupComboBox1->showPopup();
            t->DBLookupComboBox1->hidePopup();
            QCOMPARE(t->DBLookupComboBox1->count(), 2); // the banks and cash boxes
            // Changing the kind of holder replaces the entries of the same combo box: the banks
            // give way to customers, so an index chosen before the click would not mean the same
            // holder after it.
            t->RadioGroup1->button(1)->click();
            QCOMPARE(t->DBLookupComboBox1->itemText(0), u"ANA COMERCIO"_s);
            t->DBLookupComboBox1->setCurrentIndex(0);
            QCOMPARE(t->DBText1->text(), u"ANA COMERCIO"_s);
            type(t->edtHistorico, u"entregue a cliente"_s);
            // Queued before the click, because btnProcessar asks its question during the click and
            // does not return until it is answered.
            tests::dialogs().answer(Button::Yes);
            t->btnProcessar->click();
            QVERIFY(!t->isVisible());
        }();
        return 1;
    });
    w.AlterarPortador1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja mudar o portador?"_s});
    // Only the customer position is filled, so the new holder is customer 11 of title 201. The
    // history was typed in small letters and is stored in capitals, followed by the date, the hour
    // and the login.
    QCOMPARE(holderLog(),
             QStringList{u"||11||201|ENTREGUE A CLIENTE - 16/03/2026 às 10:30:00 por MARIA"_s});
    // The title itself is not changed.
    QCOMPARE(tests::scalar(u"select codcli from contasreceber where codrec = 201"_s).toInt(), 10);

    // Uses the row written by the transfer above and the title still current in the query window,
    // so this part depends on the first one having succeeded.
    tests::dialogs().onModal(u"TfrmExtratoPortador"_s, [&](QDialog *dialog) {
        auto *e = static_cast<TfrmExtratoPortador *>(dialog);
        [&] {
            QCOMPARE(e->lblCpf->text(), u"123.456.789-09"_s);
            QCOMPARE(e->lblPedido->text(), u"500"_s);
            const QStringList rows = gridRows(e->DBGrid1);
            QCOMPARE(rows.size(), 1);
            QVERIFY(rows.first().startsWith(u"ANA COMERCIO|CLIENTE|"_s));
        }();
        return 1;
    });
    w.Verextrato1->trigger();
}

void TestPortadores::transferenciaRecusada_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<bool>("holderChosen");
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::newRow("nao_muda") << Button::No << u"DEPOSITO NO BANCO"_s << u"12"_s << true
                              << QString();
    // Six characters typed but four once the outer blanks are gone, which is too short. With
    // historico_de_cinco_passa this pins the limit: four are refused, five accepted.
    QTest::newRow("historico_de_quatro") << Button::Yes << u" ABCD "_s << u"12"_s << true
                                         << u"Por favor, digite um histórico válido"_s;
    QTest::newRow("usuario_sem_funcionario")
        << Button::Yes << u"DEPOSITO NO BANCO"_s << u"0"_s << true
        << finance::kMissingEmployeeMessage;
    QTest::newRow("sem_portador_escolhido")
        << Button::Yes << u"DEPOSITO NO BANCO"_s << u"12"_s << false
        << u"Por favor, selecione o novo portador do título."_s;
    QTest::newRow("historico_de_cinco_passa") << Button::Yes << u"ABCDE"_s << u"12"_s << true
                                              << QString();
}

void TestPortadores::transferenciaRecusada()
{
    QFETCH(Button, answer);
    QFETCH(QString, history);
    QFETCH(QString, employee);
    QFETCH(bool, holderChosen);
    QFETCH(QString, refusal);
    // Overrides the code given by init(), and does so before the window is built and used.
    CurrentEmployeeCode = employee;
    TfrmTransferenciaPortador t;
    t.show();
    t.prepare({.codrec = 201, .cliente = u"JOAO DA SILVA"_s});
    if (holderChosen)
        t.DBLookupComboBox1->setCurrentIndex(t.DBLookupComboBox1->findText(u"BANCO DO BRASIL AG 1"_s));
    t.edtHistorico->setText(history);
    tests::dialogs().answer(answer);
    // A refusal is a second box with only an Ok, shown after the question, so its answer is queued
    // after the first one.
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    t.btnProcessar->click();
    const QStringList boxes = tests::dialogs().takeTexts();
    QCOMPARE(boxes.first(), u"Deseja mudar o portador?"_s);
    // An empty refusal does not by itself mean success: answering No also gives no message, yet
    // writes nothing. Both conditions are needed to tell the two apart.
    const bool written = answer == Button::Yes && refusal.isEmpty();
    QCOMPARE(boxes.size(), refusal.isEmpty() ? 1 : 2);
    if (!refusal.isEmpty())
        QCOMPARE(boxes.last(), refusal);
    // The history is fixed as ABCDE because the one data row that gets written is the one that
    // types it. The 2 in the second position is the bank's code.
    QCOMPARE(holderLog(),
             written ? QStringList{u"|2|||201|ABCDE - 16/03/2026 às 10:30:00 por MARIA"_s}
                     : QStringList());
    // The window closes only when the row was written; after a No or a refusal it stays open with
    // what was typed.
    QCOMPARE(t.isVisible(), !written);
}

// A commit the server refuses once is run again unseen: one holder-log row,
// and the window closes as after any transfer.
void TestPortadores::transferenciaComCommitRecusado()
{
    TfrmTransferenciaPortador t;
    t.show();
    t.prepare({.codrec = 201, .cliente = u"JOAO DA SILVA"_s});
    t.DBLookupComboBox1->setCurrentIndex(t.DBLookupComboBox1->findText(u"BANCO DO BRASIL AG 1"_s));
    type(t.edtHistorico, u"ABCDE"_s);
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        t.btnProcessar->click();
        // Shows that a commit really was refused. Without this check the test would also pass if
        // the refusal never took place.
        QCOMPARE(refused.refused(), 1);
    }
    // One question only: the second run of the transaction does not ask the clerk again.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja mudar o portador?"_s});
    QCOMPARE(holderLog(), QStringList{u"|2|||201|ABCDE - 16/03/2026 às 10:30:00 por MARIA"_s});
    QVERIFY(!t.isVisible());
}

// Every kind of holder, oldest first; another title's rows are not this one's.
void TestPortadores::extratoEmOrdem()
{
    logRow("CodFunc", 12, 201, 7, u"Fechamento de caixa dia 10/03/2026 às 18:00:00 por MARIA"_s,
           u"18:00:00"_s);
    logRow("CodFornec", 3, 201, 7, u"Pagamento a Fornecedor ref. Lançamento: 9"_s, u"18:01:00"_s);
    // A row of title 202 placed among those of 201; its hour, 18:02:00, must be absent from the
    // list expected below.
    logRow("CodCli", 11, 202, 7, u"OUTRO TITULO"_s, u"18:02:00"_s);
    logRow("CodCli", 11, 201, 7, u"DEVOLVIDO"_s, u"18:03:00"_s);
    // Employee 0 names no one, so the user decides what is shown: user 1 appears as ADMIN with
    // ADM. SISTEMA, while the same code written by user 7 appears as MARIA with USUÁRIO.
    logRow("CodFunc", 0, 201, 1, u"Recebimento Total de Contas a Receber no dia 10/03/2026"_s,
           u"18:04:00"_s);
    logRow("CodBanco", 341, 201, 7, u"Cheque enviado para Custódia ref. Custódia: 4"_s,
           u"18:05:00"_s);
    logRow("CodBanco", 2, 201, 7, u"PARA O BANCO - 10/03/2026"_s, u"18:06:00"_s);
    // Cheque moves write for a user without an employee too: the row shows
    // under the login (an employee code that names no one alike).
    logRow("CodFunc", 0, 201, 7, u"Cheque devolvido pela 1ª vez.  dia 10/03/2026"_s, u"18:07:00"_s);
    // Employee 99 was deleted after the row was written.
    tests::registered(tests::Register::Employee, {99});
    logRow("CodFunc", 99, 201, 7, u"Cheque recebido em mãos dia 10/03/2026"_s, u"18:08:00"_s);
    tests::deregistered(tests::Register::Employee, {99});
    TfrmExtratoPortador e;
    e.prepare({.codrec = 201, .numped = 500, .cliente = u"JOAO DA SILVA"_s,
               .numcheque = u"000201"_s, .valor = platform::Money(150)});
    QCOMPARE(gridTitles(e.DBGrid1), (QStringList{u"PORTADOR"_s, u"Tp. Portador"_s, u"DtPorte"_s,
                                                 u"HrPorte"_s, u"Historico"_s, u"CodUsuario"_s,
                                                 u"Usuario"_s}));
    QStringList holders;
    // Keeps the holder, its kind and the hour, skipping the date in between: sections 0 to 1 and
    // then section 3, as in "ACME|FORNECEDOR|18:01:00". The hour identifies the row, as no two
    // share one.
    for (const QString &row : gridRows(e.DBGrid1))
        holders << row.section(u'|', 0, 1) + u'|' + row.section(u'|', 3, 3);
    QCOMPARE(holders, (QStringList{u"CARLOS PEREIRA|FUNCIONÁRIO|18:00:00"_s,
                                   u"ACME|FORNECEDOR|18:01:00"_s,
                                   u"ANA COMERCIO|CLIENTE|18:03:00"_s,
                                   u"ADMIN|ADM. SISTEMA|18:04:00"_s,
                                   u"ITAU|BANCO|18:05:00"_s,
                                   u"BANCO DO BRASIL AG 1|BANCO|18:06:00"_s,
                                   u"MARIA|USUÁRIO|18:07:00"_s, u"MARIA|USUÁRIO|18:08:00"_s}));
}

void TestPortadores::extratoImpresso()
{
    logRow("CodFunc", 12, 201, 7,
           u"Recebimento Total de Contas a Receber no dia 10/03/2026 às 18:00:00 por MARIA"_s,
           u"18:00:00"_s);
    // Written second but with an earlier hour than the first row on the same date. It is still
    // printed second, so the statement follows the order of writing and not the hour.
    logRow("CodFornec", 3, 201, 7,
           u"Pagamento a Fornecedor ref. Lançamento: 9 dia 12/03/2026 às 09:15:00 por MARIA"_s,
           u"09:15:00"_s);
    TfrmExtratoPortador e;
    e.prepare({.codrec = 201, .numped = 500, .cliente = u"JOÃO DA SILVA"_s,
               .numcheque = u"000201"_s, .valor = platform::Money(1500)});
    QString paper;
    QString title;
    // The preview is read inside the handler, while the dialog and its print job still exist;
    // title and paper carry the result out for the checks after the click.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *dialog) {
        title = dialog->windowTitle();
        paper = tests::paperText(tests::previewJob(dialog));
        return 0;
    });
    e.btnImprimir->click();
    QCOMPARE(title, u"Extrato de Portador de Título"_s);
    // The expected page covers position as well as text, so moving a column breaks it. Accents are
    // dropped on paper: JOÃO prints as JOAO and "às" as "as", while the window's title keeps its
    // own.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  20+3..69+7       8  Extrato de Portadores\n"
        u"02  34+5..55+5      33  Cliente: JOAO DA SILVA\n"
        u"03  12..78          32  Pedido: 500 - No Cheque: 000201 - Lancamento: 201 - Valor: 1.500,00\n"
        u"04  1..4+8         129  PORTADOR\n"
        u"04  13..14+4       129  TIPO\n"
        u"04  23..26+2       129  DtPorte\n"
        u"04  30..33+2       129  HrPorte\n"
        u"04  38..42+4       129  Historico\n"
        u"04  88..91+2       129  Usuario\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..8+4         128  CARLOS PEREIRA\n"
        u"06  13..18+6       128  FUNCIONARIO\n"
        u"06  23..28         128  10/03/2026\n"
        u"06  30..33+8       128  18:00:00\n"
        u"06  38..83+2       128  Recebimento Total de Contas a Receber no dia 10/03/2026 as 18:00:00 por MARIA\n"
        u"06  88..87+6       128  7\n"
        u"06  90..92         128  MARIA\n"
        u"07  1..2+4         128  ACME\n"
        u"07  13..18         128  FORNECEDOR\n"
        u"07  23..28         128  10/03/2026\n"
        u"07  30..33+8       128  09:15:00\n"
        u"07  38..83+8       128  Pagamento a Fornecedor ref. Lancamento: 9 dia 12/03/2026 as 09:15:00 por MARIA\n"
        u"07  88..87+6       128  7\n"
        u"07  90..92         128  MARIA\n"));
}

// A user's code of four digits and a login of twenty letters: the code keeps
// clear of the login, the login of the rule's end.
void TestPortadores::extratoComUsuarioCheio()
{
    // Rows built by hand go straight to printHolderHistory, with no window or query in between, so
    // the widths can be pushed to the limit: 80 letters of history next to the user's columns.
    const platform::TableRows rows(
        {u"PORTADOR"_s, u"TIPO"_s, u"DtPorte"_s, u"HrPorte"_s, u"Historico"_s, u"CodUsuario"_s, u"Usuario"_s},
        {{u"BANCO DO NORDESTE"_s, u"CLIENTE"_s, QDate(2026, 3, 16), u"10:30:00"_s, QString(80, u'H'), 1234,
          u"ADMINISTRADORGERALXY"_s},
         {u"CAIXA"_s, u"LOJA"_s, QDate(2026, 3, 16), u"10:31:00"_s, u"TRANSFERIDO"_s, 12, u"ADMINISTRADORGERALXY"_s}});
    platform::PrintJob job(platform::PrintProfile{.title = u"Extrato"_s});
    printHolderHistory(job, TitleOfHolderQuery{.codrec = 1, .cliente = u"JOSE"_s}, rows);
    QStringList users;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &text : pages.at(0).texts) { // fails on a text over another
        QVERIFY2(text.end() <= 960, qPrintable(text.text));
        if (text.line >= 6 && text.x >= 870)
            users << text.text;
    }
    // A four-digit code shares one text with the login, which is cut to ten letters. The two-digit
    // code is a text of its own, and its login keeps eleven: ADMINISTRAD.
    QCOMPARE(users, (QStringList{u"1234 ADMINISTRA"_s, u"12"_s, u"ADMINISTRADO"_s.left(11)}));
}

// Supplies the program's entry point for this class. The include after it is needed because a
// Q_OBJECT class defined in a .cpp has its meta-object code compiled into that same unit, after
// the class is known.
TARVELO_TEST_MAIN(TestPortadores)
#include "tst_portadores.moc"
