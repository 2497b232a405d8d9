/*
 * Takes a company that starts from the set-up script through its own windows and checks in the
 * database, on paper and in the NF-e file what those windows leave behind. The first test is one
 * long chain in which the rows saved by one window are picked up by code in the next: section,
 * supplier, product, customer, order, invoice, driver, load. The order of its blocks therefore
 * matters, as the expected codes come from it. The second test plants its own driver and load and
 * needs just the accounts the script provides. Both book the trip through bookTrip and read the
 * result with tripPayables.
 */
#include "tests/app/shellfixture.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/shell/tfrmparametros.h"
#include "db/schema.h"
#include "finance/financing/tfrmemissaopromissoria.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "platform/dateedit.h"
#include "platform/settings.h"
#include "registers/accounts/tfrmcadastrocontagerencial.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "registers/customers/tfrmcadastrofornecedores.h"
#include "registers/products/tfrmcustos.h"
#include "registers/tfrmcadastrodefuncionarios.h"
#include "registers/tfrmcadastrodepartamento.h"
#include "registers/tfrmcadastroempresa.h"
#include "registers/tfrmcadsecao.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmcadlote.h"
#include "sales/loads/tfrmlanccontapagarlote.h"
#include "sales/loads/tfrmmotagemlote.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Types into the field and leaves it by Tab.
void typeAndTab(QLineEdit *edit, const QString &text)
{
    // Qt sends focus-out to the widget that holds the focus, so the field has to have it before
    // Tab can leave it. Later checks, such as the driver's name after his code, are made on what
    // the window shows once the field has been left.
    edit->setFocus();
    type(edit, text);
    pressTab(edit);
}

// The trip expense and the trip voucher of the load chosen in the assembly,
// booked through its menu, the box each "Salvar" shows answered so; what each
// window told.
struct TripBooking
{
    // Stays empty if the window does not open, so comparing it with the expected text also proves
    // that the menu action opened it.
    QStringList expense;
    QStringList voucher;
};

// Yes suits the question asked before a booking is saved; a caller that expects the refusal
// message passes Ok instead. The load must already be chosen in the assembly.
TripBooking bookTrip(TfrmMotagemLote &assembly, const QString &expense, const QString &voucher,
                     Button answer = Button::Yes)
{
    TripBooking told;
    // The handler is set before the menu action is triggered, because the action opens a modal
    // window and does not return until that window closes. The handler runs inside the trigger
    // call and fills told by reference.
    tests::dialogs().onModal(u"TfrmLancContaPagarLote"_s, [&](QDialog *d) {
        // The cast is unchecked and rests on the class name passed to onModal, so the two have to
        // change together.
        auto &w = *static_cast<TfrmLancContaPagarLote *>(d);
        w.btnNovo->click();
        type(w.edtValor, expense);
        // Whatever the window put in the history is removed first, so that the stored text can be
        // foretold: this word comes back from the table as COMBUSTÍVEL.
        w.edtHistorico->clear();
        type(w.edtHistorico, u"combustível"_s);
        // Queued before the click, since the box appears while the click is still being handled.
        tests::dialogs().answer(answer);
        w.btnSalvar->click();
        // Taken here, inside the expense window, so that the voucher's list starts empty and holds
        // just its own box.
        told.expense = tests::dialogs().takeTexts();
        w.btnSair->click();
        return 0;
    });
    assembly.grdSemLoteMouseDown();
    assembly.OpLancViagem1->trigger();
    tests::dialogs().onModal(u"TfrmLancValesViagem"_s, [&](QDialog *d) {
        auto &w = *static_cast<TfrmLancValesViagem *>(d);
        w.btnNovo->click();
        type(w.edtValor, voucher);
        w.edtHistorico->clear();
        type(w.edtHistorico, u"adiantamento"_s);
        w.edtData->setFocus();
        // Digits alone, day, month and year: 16/03/2026.
        type(w.edtData, u"16032026"_s);
        tests::dialogs().answer(answer);
        w.btnSalvar->click();
        told.voucher = tests::dialogs().takeTexts();
        w.btnSair->click();
        return 0;
    });
    assembly.grdSemLoteMouseDown();
    assembly.OpLancValeViagem1->trigger();
    return told;
}

// Gives one text line per payable, in the order of coddebito. For example
// 2|55|55|S|11|1|1|COMBUSTÍVEL is employee 2, value 55, paid 55, settled, account 11, currency 1,
// load 1. An empty table makes group_concat return null, which becomes an empty string. Note that
// concat_ws leaves out null columns, so a missing value shows as a shorter line and not as an
// empty place.
QString tripPayables()
{
    return tests::scalar(u"select group_concat(concat_ws('|', codfunc, valor, vlpago, quitado, codconta, moeda, "
                         "codlote, historico) order by coddebito separator '\n') from contaspagar"_s)
        .toString();
}

} // namespace

// A company of one's own, made as the set-up command makes one, walked from
// its first login to a booklet, an invoice and its NF-e file, and a trip as
// the README's "A company of your own" tells it, through the windows alone.
class TestEmpresaPropria : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once, then init and cleanup around each test slot, and runs the
    // test slots in the order they are declared here.
    void initTestCase();
    void init();
    void cleanup();
    void primeiroDiaPelasJanelas();
    void contasDeViagemEscolhidasNosParametros();
};

void TestEmpresaPropria::initTestCase()
{
    // The starting rows every company has are the test database's; the rest
    // through the same loader the set-up command runs.
    db::applyScript(tests::TestDatabase::connection(), u":/db/own_company.sql"_s);
}

void TestEmpresaPropria::init()
{
    // This slot hides the base class's one, so the base set-up has to be called by name; the
    // program's state is reset after it.
    tests::TestCase::init();
    shelltest::resetProgramState();
}

void TestEmpresaPropria::cleanup()
{
    // Both helpers return an empty string when the stored totals agree. They run while the test's
    // rows are still in place, before the login is cleared and the base class cleans up, so a sale
    // or title left out of step fails the test that caused it.
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::salesTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Each window lives in its own braces and is destroyed before the next one opens, so what passes
// from one to the other goes through the database. Moving a block changes the codes that the later
// ones type.
void TestEmpresaPropria::primeiroDiaPelasJanelas()
{
    // Declared before the main window so that it is destroyed after it.
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    // Drops the boxes left by the start and the login; otherwise they would turn up in the first
    // takeTexts comparison below.
    tests::dialogs().take();

    // The company's name, as its booklets print it.
    {
        TfrmCadastroEmpresa company(window.get());
        company.show();
        company.btnAlterar->click();
        // Typed in small letters throughout; the stored and printed texts are expected in
        // capitals, as PRATA FINA on the booklet.
        type(company.fieldOf(u"razaosocial"_s), u"prata fina comércio ltda"_s);
        type(company.fieldOf(u"fantasia"_s), u"prata fina"_s);
        company.btnSalvar->click();
        tests::dialogs().take();
    }
    // The margin the accessories are priced by, and the company's state for
    // the NF-e's access key.
    {
        TfrmParametros parameters(window.get());
        parameters.show();
        parameters.btnEditar->click();
        // This has to be saved before the product is entered, because the product's price is
        // worked out from it.
        typeAndTab(parameters.dbedtMgLucroAcessorio, u"100"_s);
        parameters.PageControl1->setCurrentWidget(parameters.tsNFe);
        typeAndTab(parameters.dbedtCodUFEmpresa, u"23"_s);
        tests::dialogs().answer(Button::Ok);
        parameters.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alterações salvas com sucesso."_s});
    }
    // An account of the company's own, booked to the plan it starts with.
    {
        TfrmCadastroContaGerencial accounts(window.get());
        accounts.show();
        // Focus events reach the fields of the active window, and typeAndTab depends on them, so a
        // window whose fields react on exit is made active first.
        QApplication::setActiveWindow(&accounts);
        accounts.btnNovo->click();
        // The 2 typed here is stored as codgrupoconta, as the query below shows; the account's own
        // code is not typed.
        typeAndTab(accounts.edtCodConta, u"2"_s);
        type(accounts.edtDescricao, u"aluguel"_s);
        typeAndTab(accounts.edtCodContaContabil, u"4.01.01.02.001"_s);
        accounts.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // The filter passes over the accounts the company starts with and leaves the one just saved.
    // Its description is expected in capitals.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codgrupoconta, descricao, CodContaN4) from cadcontagerencial "
                           "where codconta > 13"_s)
                 .toString(),
             u"2|ALUGUEL|4.01.01.02.001"_s);
    // A department and a section of accessories under it.
    {
        TfrmCadastroDepartamento departments(window.get());
        departments.show();
        departments.btnNovo->click();
        type(departments.edtDepartamento, u"joias"_s);
        departments.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    {
        TfrmCadSecao sections(window.get());
        sections.show();
        QApplication::setActiveWindow(&sections);
        sections.btnNovo->click();
        typeAndTab(sections.edtSecao, u"acessórios"_s);
        // Department 1 is the one saved in the block above.
        typeAndTab(sections.edtCodDepto, u"1"_s);
        // These two letters come back as the start of the product's generated reference, AC0001.
        typeAndTab(sections.DBEdit3, u"ac"_s);
        // The buttons are reached by object name; findChild returns null for a name that does not
        // exist, so a renamed button breaks the test at this line.
        sections.findChild<QRadioButton *>(u"DBRadioGroup11"_s)->click(); // Miudeza
        sections.findChild<QRadioButton *>(u"DBRadioGroup21"_s)->click(); // Não
        sections.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // The supplier.
    {
        TfrmCadastroFornecedores suppliers(window.get());
        suppliers.show();
        QApplication::setActiveWindow(&suppliers);
        suppliers.btnNovo->click();
        type(suppliers.edtFornecedor, u"prataria limeira ltda"_s);
        // The two check digits, 61, are right for this number, and the empty list of boxes below
        // shows that the window raised no objection.
        typeAndTab(suppliers.edtCnpj, u"11444777000161"_s);
        suppliers.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // The product, priced by its purchase and the accessories' margin.
    {
        TfrmCustos products(window.get());
        products.show();
        QApplication::setActiveWindow(&products);
        products.btnNovo->click();
        tests::dialogs().answer(Button::Yes); // "Deseja Gerar uma Nova Referencia?"
        typeAndTab(products.edtSecao, u"1"_s);
        type(products.edtDescricao, u"CORRENTE DE PRATA"_s);
        typeAndTab(products.edtCodFornec, u"1"_s);
        typeAndTab(products.edtcompra, u"20"_s);
        typeAndTab(products.edtMObra, u"0"_s);
        // The purchase price of 20,00 plus the 100 percent margin saved in the parameters gives
        // 40,00. The same figure is expected as punit once the product is saved, and the sale is
        // built on it.
        QCOMPARE(products.PrFinalAC->text(), u"40,00"_s);
        products.btnSalvar->click();
        tests::dialogs().take();
    }
    QCOMPARE(tests::scalar(u"select concat_ws('|', Referencia, descricao, codsecao, codfornec, punit) from cadprod"_s)
                 .toString(),
             u"AC0001|CORRENTE DE PRATA|1|1|40"_s);

    // The customer, with the credit a booklet is sold on.
    {
        TfrmCadastroClientes customers(window.get());
        customers.show();
        QApplication::setActiveWindow(&customers);
        // Queued ahead of the click because the question comes up while the new record is being
        // started.
        tests::dialogs().answer(Button::Yes); // pessoa física
        customers.btnNovo->click();
        typeAndTab(customers.edtCpf, u"11144477735"_s);
        type(customers.edtCliente, u"joana batista"_s);
        typeAndTab(customers.edtCodMunicipio, u"2304400"_s);
        type(customers.edtEndereco, u"rua das flores"_s);
        // A field on a hidden page cannot take the focus, so the page is brought forward before
        // the limit is typed.
        customers.PageControl1->setCurrentIndex(2); // "Análise de Crédito"
        // The limit leaves ample room for the 80,00 sold below.
        typeAndTab(customers.edtLimCred, u"500,00"_s);
        customers.btnSalvar->click();
        tests::dialogs().take();
    }
    const QString codcli = tests::scalar(u"select codcli from cadcliente where cliente = 'JOANA BATISTA'"_s).toString();
    QCOMPARE(codcli, u"2"_s); // after the consumer customer

    // The sale: no installments at the order, the cash desk takes them.
    qint64 numped = 0;
    {
        TfrmVendasNQ order(window.get());
        order.show();
        order.sbNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        type(order.dbedtCodCli, codcli);
        // Called directly in place of leaving the field, so the customer is settled before the
        // first order line is typed.
        order.dbedtCodCliExit();
        // Two pieces at 40,00 make 80,00, the total that the installments, the booklet, the
        // invoice and the NF-e file are checked against.
        salepath::typeOrderLine(order, u"AC0001"_s, u"2"_s);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        numped = order.currentOrder();
        // A modal preview opened during the save would wait for a user; this handler ends it at
        // once.
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        QCOMPARE(shelltest::takeBoxes().size(), 0);
    }
    // The queries and windows below look the sale up by this number, so the test stops here if the
    // order did not get one.
    QVERIFY(numped > 0);
    // Two installments of 40,00 add up to the order's 80,00.
    QVERIFY(salepath::billAndSplit(window.get(), numped,
                                   {{u"CARNÊ"_s, QDate(2026, 4, 16), u"40,00"_s},
                                    {u"CARNÊ"_s, QDate(2026, 5, 16), u"40,00"_s}}));
    // Both installments are read as one text, in order of parcela, so a missing, extra or wrongly
    // dated one shows in a single comparison.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', parcela, vlliq, moeda, dtvencimento) order by parcela) "
                           "from contasreceber where numped = ?"_s, {numped})
                 .toString(),
             u"1|40|10|2026-04-16,2|40|10|2026-05-16"_s);

    // Its booklet.
    {
        TfrmEmissaoPromissoria booklet(window.get());
        booklet.show();
        // The list has one row for the order, not one per installment: 80,00 is the sum of the
        // two.
        QCOMPARE(gridRows(booklet.DBGrid1), QStringList{u"%1|2|JOANA BATISTA|2|80,00"_s.arg(numped)});
        QString paper;
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [&paper](QDialog *d) {
            // The print job belongs to the preview, so its text is copied out while the preview is
            // still open.
            paper = tests::paperText(tests::previewJob(d));
            return 0;
        });
        booklet.ImprimirMatricial1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
        // Finding both due dates shows that both installments reached the paper.
        for (const QString &printed : {u"PRATA FINA"_s, u"JOANA BATISTA"_s, u"16/04/2026"_s, u"16/05/2026"_s})
            QVERIFY2(paper.contains(printed), qPrintable(printed + u"\n"_s + paper));
    }

    // The sale's invoice, at the order's prices, from the generation list.
    {
        TfrmGeraNotaFiscal invoices(window.get());
        invoices.show();
        // Nothing in this test ticks the box; the check pins the state in which the window opens.
        QVERIFY(invoices.chkClienteEspecial->isChecked());
        // The double-click signal carries no row, so the list has to stand on the right order
        // before it is emitted.
        QVERIFY(invoices.qryPedidos->Locate(u"numped"_s, numped));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [](QDialog *) { return 0; });
        Q_EMIT invoices.DBGrid1->rowDoubleClicked();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmGeraNotaFiscal::kEmitirAgora});
    }
    // Invoice 1 of series 1, with goods and total both at 80, the order's two pieces at 40.
    QCOMPARE(tests::scalar(u"select concat_ws('|', numnota, serie, vlprod, vlnota) from nfsaidas where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1|1|80|80"_s);
    // Its NF-e file: the invoice put on the work list, then "Gerar Arquivo".
    {
        TfrmGeradorArqNFe nfe(window.get());
        nfe.show();
        // The double-click puts the listed invoice on the work list, which is why the second grid
        // is then expected to hold one row.
        QCOMPARE(gridRows(nfe.grdListagem).size(), 1);
        Q_EMIT nfe.grdListagem->rowDoubleClicked();
        QCOMPARE(gridRows(nfe.grdNotas).size(), 1);
        // The answers are used up in the order the boxes appear: Yes for the question, then Ok for
        // the message that the file was written.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        nfe.btnNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja gerar o arquivo da NF-e agora?"_s,
                                                            u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s}));
    }
    // The program's constant is a Windows path; windowsPath turns it into one that can be opened
    // where the test runs.
    QFile file(platform::windowsPath(QString::fromLatin1(nfe::kFilePath)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lines end in CR LF and the split is on LF, so a CR stays at the end of a record. The first
    // comparison expects it; the record lambda below trims it, without which the endsWith check on
    // W02 would fail.
    const QList<QByteArray> records = file.readAll().split('\n');
    QCOMPARE(records.value(0), QByteArray("NOTAFISCAL|1\r"));
    // Returns the first record with this identifier. The bar is part of the match, so that asking
    // for B does not find a longer identifier that begins with B. When there is none the result is
    // empty and the check that uses it fails.
    const auto record = [&records](const QByteArray &id) {
        for (const QByteArray &r : records) {
            if (r.startsWith(QByteArray(id).append('|')))
                return r.trimmed();
        }
        return QByteArray();
    };
    QVERIFY2(record("B").contains("|55|1|1|2026-03-16|"), record("B").constData());
    // The item as quantity, unit price and value: 2 times 40 is 80. The file uses a decimal point
    // where the windows use a comma.
    QVERIFY2(record("I").contains("|2.0000|40.0000|80.00|"), record("I").constData());
    QVERIFY2(record("W02").endsWith("|80.00|"), record("W02").constData());

    // The driver, his load, and the trip's expense and voucher.
    {
        TfrmCadastroDeFuncionarios employees(window.get());
        employees.show();
        employees.btnNovo->click();
        type(employees.edtNome, u"carlos pereira"_s);
        // The nickname, not the full name, is what the voucher's history ends with.
        type(employees.edtApelido, u"carlos"_s);
        employees.btnSalvar->click();
        tests::dialogs().take();
    }
    {
        TfrmCadLote load(window.get());
        load.show();
        QApplication::setActiveWindow(&load);
        load.btnNovo->click();
        type(load.edtLote, u"rota do sertão"_s);
        type(load.edtDtSaida, u"17032026"_s);
        type(load.edtDtChegada, u"19032026"_s);
        // Code 2 is the driver saved in the block above; his name on the label proves that the
        // lookup on leaving the field found him.
        typeAndTab(load.edtCodFunc, u"2"_s);
        QCOMPARE(load.lblNomeFunc->text(), u"CARLOS PEREIRA"_s);
        load.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    {
        TfrmMotagemLote assembly(window.get());
        assembly.show();
        QVERIFY(chooseItem(assembly.cbLote, u"1"_s));
        const TripBooking told = bookTrip(assembly, u"55,00"_s, u"100,00"_s);
        // One box for each booking: the question, and no further message once it is answered with
        // Yes.
        QCOMPARE(told.expense, QStringList{u"Deseja salvar este lançamento?"_s});
        QCOMPARE(told.voucher, QStringList{u"Deseja salvar este lançamento?"_s});
    }
    // Both rows are owed by driver 2 for load 1 and are paid in full from the start, vlpago being
    // equal to valor. Accounts 11 and 12 were not typed in any window here; the booking finds them
    // by itself.
    QCOMPARE(tripPayables(), u"2|55|55|S|11|1|1|COMBUSTÍVEL\n2|100|100|S|12|1|1|ADIANTAMENTO - CARLOS"_s);
}

// A company whose trip accounts were never named (one made before they were
// given at the start): the trip refuses as it always did, naming the field,
// and the manager names them on the parameters window; then the trip is
// booked on them.
void TestEmpresaPropria::contasDeViagemEscolhidasNosParametros()
{
    // The table is emptied so that tripPayables shows just what this test books, and the two
    // accounts are set to null to make the company that has not named them.
    tests::exec(u"delete from contaspagar"_s);
    tests::exec(u"update cadparametos set ContaDespesaViagem = null, ContaDespesaValeViagem = null"_s);
    // The driver and the load get code 7 by hand, so the expected rows do not depend on numbering.
    // His nickname differs from his name, which makes it visible which of the two goes into the
    // voucher's history.
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, ativo) values (7, 'ANTONIO MOTA', 'TONHO', 'S')"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote, CodFunc, codos) "
                "values (7, 'ROTA DA SERRA', '2026-03-16', 7, 0)"_s);
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    tests::dialogs().take();
    {
        TfrmMotagemLote assembly(window.get());
        assembly.show();
        QVERIFY(chooseItem(assembly.cbLote, u"7"_s));
        // Ok and not Yes, because the window answers "Salvar" with a refusal to be acknowledged,
        // not with a question.
        const TripBooking told = bookTrip(assembly, u"30,00"_s, u"50,00"_s, Button::Ok);
        QCOMPARE(told.expense, QStringList{u"Não é possível continuar com o processo de lançamento pelo fato de não "
                                           "ter conta informada no campo de CONTA DE DESPESAS DE VIAGEM no cadastro "
                                           "de parâmetros."_s});
        QCOMPARE(told.voucher, QStringList{u"Não é possível continuar com o processo de lançamento pelo fato de não "
                                           "ter conta informada no campo de CONTA DE DESPESAS DE VALES DE VIAGEM no "
                                           "cadastro de parâmetros."_s});
    }
    // An empty text means the table is still empty: neither refusal left a row behind.
    QCOMPARE(tripPayables(), QString());
    {
        TfrmParametros parameters(window.get());
        parameters.show();
        parameters.PageControl1->setCurrentWidget(parameters.tsContas);
        parameters.btnEditar->click();
        // The items are matched by their whole text, code and description; the check fails here if
        // the account is not on offer.
        QVERIFY(chooseItem(parameters.lkContaDespesaViagem, u"11 - DESPESAS DE VIAGEM"_s));
        QVERIFY(chooseItem(parameters.lkContaDespesaValeViagem, u"12 - VALES DE VIAGEM"_s));
        tests::dialogs().answer(Button::Ok);
        parameters.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alterações salvas com sucesso."_s});
    }
    {
        TfrmMotagemLote assembly(window.get());
        assembly.show();
        QVERIFY(chooseItem(assembly.cbLote, u"7"_s));
        // The same load and amounts as the refused attempt, now with the default Yes, so the two
        // accounts are what makes the difference. The boxes are not compared this time; the rows
        // below are the proof.
        bookTrip(assembly, u"30,00"_s, u"50,00"_s);
    }
    // The accounts are the two just chosen, 11 for the expense and 12 for the voucher, and the
    // voucher's history ends with the driver's nickname.
    QCOMPARE(tripPayables(), u"7|30|30|S|11|1|7|COMBUSTÍVEL\n7|50|50|S|12|1|7|ADIANTAMENTO - TONHO"_s);
}

TARVELO_TEST_MAIN(TestEmpresaPropria)
#include "tst_empresapropria.moc"
