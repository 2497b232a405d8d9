/*
 * Drives the customer register window, and the dialogs it opens, as a clerk would: a test seeds
 * rows with SQL, shows a TfrmCadastroClientes, types and clicks, then compares the widgets, the
 * boxes that came up and the rows left in the database. Boxes and modal windows are answered from
 * a queue filled beforehand, so an answer or handler has to be in place before the click or focus
 * change that raises its box. The setup run before each test empties the tables they share and
 * restores the login, so a test starts with no customers and seeds what it needs. Printed output
 * is checked as text read from the preview's job, and one test swaps the queue for real boxes that
 * are clicked.
 */
#include "tests/support/widgets.h"

#include "core/finance/moneyplaces.h"

#include <QApplication>

#include "app/logincontext.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "registers/customers/browser.h"
#include "registers/customers/creditrules.h"
#include "registers/customers/mappage.h"
#include "platform/data/statement.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "registers/customers/tfrmfichadecliente.h"
#include "registers/customers/tfrmmapacliente.h"
#include "registers/customers/tfrmpedidoconsulta.h"
#include "registers/customers/tfrmprocmunicipios.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

QString dumpOf(QDialog *preview)
{
    return tests::paperText(tests::previewJob(preview));
}

// The lines of the first page with texts drawn in red (paper has no colour).
QList<int> redLines(QDialog *preview)
{
    // Collected in printing order and without repeats, because a printed line is made of several
    // items: a title's species, dates, delay and value all share one line and would otherwise list
    // it five times. The job must have at least one page, since first() is taken without a check.
    QList<int> lines;
    for (const platform::PrintItem &item : tests::previewJob(preview).pages().first().items) {
        if (item.colour == QColor(Qt::red) && !lines.contains(item.line))
            lines << item.line;
    }
    return lines;
}

// A click as the window system gives it: on the window, where the control is.
void clickOn(QWidget *control)
{
    // The event goes to the window's handle instead of the control, so Qt itself finds the
    // receiver: an open drop-down list or a modal box in front takes the click, as it would on
    // screen. Calling click() on the control would bypass that. The window must have been shown,
    // because windowHandle() is null until the native window exists.
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// The program's boxes shown for real and answered as a person does, with a
// click on the button captioned as the next answer; their texts kept.
class ClickedBoxes : public tests::ScriptedDialogs
{
public:
    // Captions of the buttons to press, first box first. Each box takes one off the front; when
    // the list is empty the box is answered with "OK".
    QStringList answers;
    // The text of each box in the order they came up. It is only ever added to here, so a test
    // clears it to look at the boxes of one step alone.
    QStringList texts;

    // Opens the real message box and has a timer press the button. The call blocks until the box
    // closes, so the click cannot be made after it: the timer is started first and fires from the
    // event loop the box itself runs. The lambda holds references to locals, which stay alive
    // because the function does not return before the box is closed.
    Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        texts << request.text;
        const QString answer = answers.isEmpty() ? QStringLiteral("OK") : answers.takeFirst();
        // An interval of zero fires whenever the event loop is idle, so the box is looked for
        // again and again until it is the active modal widget and visible. A round that comes too
        // early just returns and leaves the timer running.
        QTimer meet;
        meet.setInterval(0);
        QObject::connect(&meet, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the click, since the click ends the box and may lead to another one;
            // a timer still running could then press a button there with this box's answer. From
            // here on there is no second try: an answer must equal one of the captions, or no
            // button is pressed and the box stays open.
            meet.stop();
            for (QAbstractButton *b : box->buttons()) {
                if (platform::plainCaption(b->text()) == answer)
                    clickOn(b);
            }
        });
        meet.start();
        // The widget service shows the box for real, whereas the inherited one would answer from
        // the queue without showing a window to click on.
        return platform::WidgetDialogService().messageBox(parent, request);
    }
};

} // namespace

// QtTest pairs each slot with the one of the same name ending in _data and runs init() and
// cleanup() around every row of it, not just once for the function. Rows therefore cannot see each
// other's customers, boxes or login.
class TestClientes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void proximaVisita_data();
    void proximaVisita();
    void novoPessoaFisicaGravaComMunicipio();
    void nomeLongoGravadoMostraSeuComeco();
    void novoMostraCodigoEsperadoEFocaODocumento_data();
    void novoMostraCodigoEsperadoEFocaODocumento();
    void periodicidadeDigitadaSemEditarEntraEmEdicao();
    void camposComMascaraDigitadosAposUmClique();
    void semNavegadorAvisa();
    void semNomeNaoGrava_data();
    void semNomeNaoGrava();
    void camposDeixadosVaziosRecebemPadrao_data();
    void camposDeixadosVaziosRecebemPadrao();
    void formatosMascaraEObservacoes();
    void contaCorrenteMostraDiasDoRegistro();
    void botoesSeguemORegistro_data();
    void botoesSeguemORegistro();
    void tituloDaListagemOrdenaEVaiAoPrimeiro();
    void listasRelidasAoAbrirCombo();
    void codigoCurtoProcuraMunicipio();
    void municipioDeNomeLongo_data();
    void municipioDeNomeLongo();
    void documentosRecusados_data();
    void documentosRecusados();
    void cancelarDepoisDaCaixaDoCpf_data();
    void cancelarDepoisDaCaixaDoCpf();
    void salvarVoltaComEdicaoDoUsuario_data();
    void salvarVoltaComEdicaoDoUsuario();
    void editarMesmoCnpjNaoDuplica();
    void documentoRepetidoRecusadoAoSalvar_data();
    void documentoRepetidoRecusadoAoSalvar();
    void excluirRecusaNaOrdem_data();
    void excluirRecusaNaOrdem();
    void exclusaoEsperaPedidoSendoGravado();
    void filtroDaListagemTrataCuringas();
    void limiteDeCreditoSoComMensagensFinanc_data();
    void limiteDeCreditoSoComMensagensFinanc();
    void limiteDeCreditoDigitadoEntraEmEdicao();
    void figuraColadaNaoECortada_data();
    void figuraColadaNaoECortada();
    void municipiosReaisPorNome();
    void analiseDeCreditoEImpressao();
    void analiseDeCreditoNaLarguraCheia();
    void enterNaoCarregaAnaliseDeCredito();
    void pedidoDoTitulo_data();
    void pedidoDoTitulo();
    void fichaDeClienteImpressa();
    void mapaEscapaEndereco();

private:
    // Addresses the program asked a browser to open, in order. The opener set in initTestCase()
    // fills it and init() empties it, so a test sees just its own.
    QList<QUrl> m_opened;
};

// Replaces the program's way of opening a page for the whole run, so no test starts a real
// browser. Returning true reports the page as opened; with false the program shows a box saying
// there is no browser, which semNavegadorAvisa() checks by swapping the opener for a while.
void TestClientes::initTestCase()
{
    browserOpener() = [this](const QUrl &url) {
        m_opened << url;
        return true;
    };
}

// The base class's setup runs first, then the tables and the login are put in a known state. The
// login has to be set before a window is built, since the window reads it as it opens: the credit
// limit and the print button already follow CurrentMensagensFinanc at that point.
void TestClientes::init()
{
    tests::TestCase::init();
    // Covers customers and the orders, titles, invoices and other money rows tied to them, which
    // would otherwise block a deletion or change a total. Sellers, products, lines of business and
    // street types are not in the list, so tests that add those use "on duplicate key update",
    // empty the table themselves or delete their rows at the end.
    tests::truncate({QStringLiteral("cadcliente"), QStringLiteral("pedido"),
                     QStringLiteral("contasreceber"), QStringLiteral("nfsaidas"),
                     QStringLiteral("pedidoitens"), QStringLiteral("contaspagar"), QStringLiteral("credcli"),
                     QStringLiteral("aprcred"), QStringLiteral("recibo"), QStringLiteral("portador")});
    // This name and the code below it are what a new customer must carry in usuario and
    // codusuario; novoPessoaFisicaGravaComMunicipio() expects "ADMIN|1" in the saved row.
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentUserCode = QStringLiteral("1");
    // "S" frees the credit limit and the print button. Tests of the locked state overwrite it
    // before they create the window.
    CurrentMensagensFinanc = QStringLiteral("S");
    m_opened.clear();
}

// Clears the login before the base class's cleanup, so that no user set by one test is still
// logged in when the next one begins.
void TestClientes::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestClientes::proximaVisita_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDate>("expected");
    // 16/03/2026 is a Monday.
    QTest::newRow("zero: hoje") << 0 << QDate(2026, 3, 16);
    QTest::newRow("cai na quarta") << 2 << QDate(2026, 3, 18);
    // Sixteen plus five is Saturday the 21st, which moves on two days to Monday the 23rd. The next
    // row lands on Sunday the 22nd and moves one day to the same Monday, so a visit never falls on
    // a weekend and never moves backwards.
    QTest::newRow("sábado vai à segunda") << 5 << QDate(2026, 3, 23);
    QTest::newRow("domingo vai à segunda") << 6 << QDate(2026, 3, 23);
    // Counted in calendar days across the end of the month: 15/04/2026 is a Wednesday and stays as
    // it is. Were only working days counted, the date would come out later.
    QTest::newRow("trinta dias") << 30 << QDate(2026, 4, 15);
}

void TestClientes::proximaVisita()
{
    QFETCH(int, interval);
    QFETCH(QDate, expected);
    QCOMPARE(nextVisit(QDate(2026, 3, 16), interval), expected);
}

// A new person is typed in, saved and read back, with few fields filled so that the rest show
// their defaults. The answer to the person question comes first because Novo asks it at once, and
// that answer decides which document field is open.
void TestClientes::novoPessoaFisicaGravaComMunicipio()
{
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::Yes); // pessoa física
    w.btnNovo->click();
    QVERIFY(w.edtCpf->isEnabled());
    QVERIFY(!w.edtCNPJ->isEnabled());
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("0")); // expected; the database gives the real one
    type(w.edtCliente, QStringLiteral("maria da silva"));
    w.edtCpf->setFocus();
    type(w.edtCpf, QStringLiteral("52998224725"));
    w.edtCodMunicipio->setFocus();
    type(w.edtCodMunicipio, QStringLiteral("3550308"));
    // Leaving the municipality code is what looks it up and fills the city. Without this change of
    // focus the city checked on the next line would still be empty.
    w.edtEndereco->setFocus();
    QCOMPARE(w.edtCidade->text(), QStringLiteral("SÃO PAULO"));
    w.btnSalvar->click();
    // Only name, CPF and municipality were typed; the other values are defaults, the login and the
    // program's day in the tests, 16/03/2026. The name typed in small letters is stored in
    // capitals and the CPF with its punctuation. concat_ws skips null columns, so a default left
    // null would shorten the text and fail the comparison.
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', cliente, cpf, cidade, uf, pais, codpais, "
                               "cep, tel1, periodicidade, revenda, usuario, codusuario, dtcadastro, Ativo) "
                               "from cadcliente")).toString(),
             QStringLiteral("MARIA DA SILVA|529.982.247-25|SÃO PAULO|SP|BRASIL|1058|00.000-000|"
                            "(00)0000-0000|30|N|ADMIN|1|2026-03-16|S"));
    QVERIFY(!w.isEditing());
    QCOMPARE(w.lblCodigo->text(), tests::scalar(QStringLiteral("select codcli from cadcliente"))
                                      .toString());
}

// A name longer than its field, typed to its end and saved: the record is
// read from the name's first words, as any record the list opens.
void TestClientes::nomeLongoGravadoMostraSeuComeco()
{
    // Typing leaves the cursor after the last letter, which scrolls a long name to its end. The
    // save reads the record again, and that has to bring the cursor back to the start.
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::Yes); // pessoa física
    w.btnNovo->click();
    const QString name = QStringLiteral("MARIA APARECIDA DE SOUZA MONTEIRO DOS SANTOS FIGUEIREDO E OLIVEIRA");
    w.edtCpf->setFocus();
    type(w.edtCpf, QStringLiteral("52998224725"));
    w.edtCliente->setFocus();
    QTest::keyClicks(w.edtCliente, name);
    // Makes sure the case is a real one: the name must be wider on screen than the field,
    // otherwise the field would show all of it wherever the cursor stood and the final check would
    // prove nothing.
    QVERIFY(w.edtCliente->fontMetrics().horizontalAdvance(name) > w.edtCliente->width());
    QCOMPARE(w.edtCliente->cursorPosition(), name.size());
    w.edtCodMunicipio->setFocus();
    type(w.edtCodMunicipio, QStringLiteral("3550308"));
    w.edtEndereco->setFocus();
    w.btnSalvar->click();
    tests::dialogs().take();
    QVERIFY(!w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select cliente from cadcliente")).toString(), name);
    QCOMPARE(w.edtCliente->text(), name);
    // A line edit narrower than its text scrolls to keep the cursor in sight, so a cursor at 0
    // means the first words are the ones shown.
    QCOMPARE(w.edtCliente->cursorPosition(), 0);
}

void TestClientes::novoMostraCodigoEsperadoEFocaODocumento_data()
{
    QTest::addColumn<QString>("codes"); // customers already registered
    QTest::addColumn<bool>("person");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("focused");
    // With no customers there is no highest code to add one to, and the window shows 0, not 1.
    QTest::newRow("tabela vazia, física") << "" << true << "0" << "edtCpf";
    // The highest code counts, not the latest inserted: 7 and 3 give 7 + 1 = 8. The answer No
    // makes the customer a company, so the focus goes to the CNPJ.
    QTest::newRow("maior mais um, jurídica") << "7,3" << false << "8" << "edtCNPJ";
}

// The code shown stays the expected one while the new customer is typed, and
// becomes the database's at the save.
void TestClientes::novoMostraCodigoEsperadoEFocaODocumento()
{
    // Seeds the codes, starts a new customer and watches the label through a change and a cancel.
    // An empty list of codes splits into no parts, because empty ones are skipped, so the first
    // row inserts nothing.
    QFETCH(QString, codes);
    QFETCH(bool, person);
    QFETCH(QString, expected);
    QFETCH(QString, focused);
    for (const QString &code : codes.split(u',', Qt::SkipEmptyParts))
        tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (?, 'C')"),
                    {code.toInt()});
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    // focusWidget() answers for the active window only, and activation can arrive some time after
    // show(). Without waiting, the check of the focused field could find null.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tests::dialogs().answer(person ? Button::Yes : Button::No);
    w.btnNovo->click();
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(w.lblCodigo->text(), expected);
    // Written straight into the record instead of typed, to raise the change that refreshes the
    // window without moving the focus. The expected code must survive that refresh, as the record
    // has none of its own until it is saved.
    w.table()->FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("NOVO"));
    QCOMPARE(w.lblCodigo->text(), expected);
    w.btnCancelar->click();
    QVERIFY(w.lblCodigo->text() != expected); // the record on screen again
}

// The visit interval is never locked: typed while browsing it puts the
// customer into editing, and the save keeps it.
void TestClientes::periodicidadeDigitadaSemEditarEntraEmEdicao()
{
    // The customer is seeded with a municipality because Salvar looks that up first; without one
    // it would stop to offer the search instead of saving the interval.
    tests::exec(QStringLiteral("insert into cadcliente (cliente, periodicidade, codmunicipio) "
                               "values ('ANA', 30, '3550308')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.edtPeriodicidade->isEnabled()); // before any customer is chosen
    // Return in the list brings the customer to the screen for reading only: the name stays
    // locked, and the interval is the field that can be typed in.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QVERIFY(!w.isEditing());
    QVERIFY(w.edtPeriodicidade->isEnabled());
    QVERIFY(!w.edtCliente->isEnabled());
    w.edtPeriodicidade->setFocus();
    // The stored 30 is selected so that the keys replace it. Typed at the cursor instead, the 15
    // would join the old digits.
    w.edtPeriodicidade->selectAll();
    QTest::keyClicks(w.edtPeriodicidade, QStringLiteral("15"));
    QVERIFY(w.isEditing());
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QVERIFY(!w.isEditing());
    QVERIFY(w.edtPeriodicidade->isEnabled());
    QCOMPARE(tests::scalar(QStringLiteral("select periodicidade from cadcliente")).toInt(), 15);
}

// A click anywhere in a masked field and the digits typed fill the mask: a
// phone that still holds its zeros, a half-typed one, a date.
void TestClientes::camposComMascaraDigitadosAposUmClique()
{
    // Each field is entered by a click at a chosen place, because the place decides where a plain
    // masked field would put the first digit: past the end, at the start or in the middle. The
    // saved row at the end shows that the mask got the same digits wherever the click fell.
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::Yes); // pessoa física
    w.btnNovo->click();
    type(w.edtCliente, QStringLiteral("maria da silva"));
    type(w.edtCpf, QStringLiteral("52998224725"));
    w.edtCodMunicipio->setFocus();
    type(w.edtCodMunicipio, QStringLiteral("3550308"));
    const auto clickAndType = [](QLineEdit *edit, int x, const QString &keys) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
        // Runs whatever the click left queued before the first key arrives, as happens between a
        // person's click and typing. Without it the keys could be handled ahead of that work.
        QCoreApplication::processEvents();
        QTest::keyClicks(edit, keys);
    };
    // Four pixels from the right edge is beyond the text, where the cursor would stand after the
    // last place of the mask. The ten digits must still start at the area code.
    clickAndType(w.edtTel1, w.edtTel1->width() - 4, QStringLiteral("8532221111"));
    QCOMPARE(w.edtTel1->text(), QStringLiteral("(85)3222-1111"));
    // Four of the ten digits. The field is left like this and entered again below, where 998877
    // completes it to (85)9999-8877: what was already typed may not be wiped as the zeros are.
    clickAndType(w.edtTel2, 4, QStringLiteral("8599"));
    w.edtTel3->setFocus();
    // Back into the half-typed field: the cursor goes after its last digit.
    clickAndType(w.edtTel2, 4, QStringLiteral("998877"));
    // A second click into the field that has the focus, as after a box: the
    // zeros are replaced all the same.
    clickAndType(w.edtTel3, 4, {});
    clickAndType(w.edtTel3, w.edtTel3->width() / 2, QStringLiteral("8531112222"));
    clickAndType(w.edtDtNascimento, 4, QStringLiteral("15051990"));
    QCOMPARE(w.edtDtNascimento->text(), QStringLiteral("15/05/1990"));
    // A digit typed into a full field takes the place of the one after the cursor.
    w.edtTel1->setCursorPosition(1);
    // The cursor stands between the parenthesis and the 8, so the 9 replaces the 8 and (85)
    // becomes (95). The digits after it do not shift.
    QTest::keyClicks(w.edtTel1, QStringLiteral("9"));
    QCOMPARE(w.edtTel1->text(), QStringLiteral("(95)3222-1111"));
    w.edtEndereco->setFocus();
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', tel1, tel2, tel3, dtnascimento) "
                                          "from cadcliente"))
                 .toString(),
             QStringLiteral("(95)3222-1111|(85)9999-8877|(85)3111-2222|1990-05-15"));
}

void TestClientes::semNavegadorAvisa()
{
    // The opener is put back as soon as the box texts are taken and before the first check, since
    // a failed check returns from the function at once and would leave the failing opener to the
    // tests that follow.
    const auto keep = browserOpener();
    browserOpener() = [](const QUrl &) { return false; };
    TfrmCadastroClientes w;
    w.show();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton2->click(); // CPF
    const QStringList shown = tests::dialogs().takeTexts();
    browserOpener() = keep;
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Não há um navegador de internet neste "
                                                     "computador para abrir a página:\n")),
             qPrintable(shown.first()));
}

void TestClientes::semNomeNaoGrava_data()
{
    QTest::addColumn<QString>("municipio");
    QTest::addColumn<QString>("message");
    QTest::newRow("com município: pede o nome")
        << "3550308" << QStringLiteral("Por favor, digite o nome do cliente.");
    // The municipality is looked up first, as Salvar always did.
    QTest::newRow("sem município: procura o município primeiro")
        << "" << QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?");
}

// Tries to save a company without a name and reads which box comes first. In both rows nothing may
// be written and the window must stay in editing, so that what was typed can still be completed.
void TestClientes::semNomeNaoGrava()
{
    QFETCH(QString, municipio);
    QFETCH(QString, message);
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::No);
    w.btnNovo->click();
    type(w.edtCodMunicipio, municipio);
    // The box differs with the row: without a municipality it is a question and is refused with
    // No, otherwise it is a plain message closed with Ok.
    tests::dialogs().answer(municipio.isEmpty() ? Button::No : Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Esse cliente é PESSOA FÍSICA?"), message}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(), 0);
    QVERIFY(w.isEditing());
}

void TestClientes::camposDeixadosVaziosRecebemPadrao_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("país vazio") << "edtPais" << "pais" << "" << "BRASIL";
    QTest::newRow("país digitado fica") << "edtPais" << "pais" << "CHILE" << "CHILE";
    // Here the field left and the field checked are different ones: going through the payment term
    // fills in the country, though nobody touched the country.
    QTest::newRow("prazo deixado completa o país") << "edtPrazo" << "pais" << "10" << "BRASIL";
    QTest::newRow("código do país vazio") << "edtCodPais" << "codpais" << "" << "1058";
    QTest::newRow("redução vazia") << "edtReducao" << "reducaoicms" << "" << "0";
    QTest::newRow("desconto miudeza vazio") << "edtDescMiudeza" << "descontomiudeza" << "" << "0";
    QTest::newRow("desconto corrente vazio") << "edtDescCorrente" << "descontocorrente" << ""
                                             << "0";
    // A zero counts as not filled in and becomes 30 just as an empty field does, while the 45
    // typed two rows below stays as it is.
    QTest::newRow("dias da conta corrente zero") << "edtPrazoCorrente" << "PrazoContaCorrente"
                                                 << "0" << "30";
    QTest::newRow("dias da conta corrente vazios") << "edtPrazoCorrente" << "PrazoContaCorrente"
                                                   << "" << "30";
    QTest::newRow("dias da conta corrente digitados") << "edtPrazoCorrente"
                                                      << "PrazoContaCorrente" << "45" << "45";
    QTest::newRow("limite de crédito vazio") << "edtLimCred" << "limcred" << "" << "0";
}

// Types into one control, leaves it, and reads the value from the record in memory. Nothing is
// saved, so what is checked is the default given on leaving the field, not one given by the save
// or by the database.
void TestClientes::camposDeixadosVaziosRecebemPadrao()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::No); // a company: leaving the empty CNPJ asks nothing
    w.btnNovo->click();
    tests::dialogs().takeTexts();
    // The days of a running account show only once "Sim" is chosen.
    w.rgCorrente->findChildren<QRadioButton *>().first()->click();
    // The control is found by its name, so a row can name any line edit of the window. Its page is
    // then brought to the front, since a control on a hidden page cannot take the focus, and
    // without the focus there would be no leaving it either.
    auto *edit = child<QLineEdit>(&w, control.toLatin1().constData());
    for (int i = 0; i < w.PageControl1->count(); ++i) {
        if (w.PageControl1->widget(i)->isAncestorOf(edit))
            w.PageControl1->setCurrentIndex(i);
    }
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    type(edit, typed);
    // Changing the page and moving to the name takes the focus away from the control, and that is
    // the moment its default is written.
    w.PageControl1->setCurrentWidget(w.tsDetalhes);
    w.edtCliente->setFocus();
    QCOMPARE(w.table()->FieldByName(field).AsString(), stored);
}

// Reads the formats of a stored record, then changes two fields and saves. The numbers gain their
// screen form: 7 becomes "07 %", 1500 becomes "1.500,00" and 2.5 becomes "2,50".
void TestClientes::formatosMascaraEObservacoes()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, PercICMS, limcred, "
                               "descontomiudeza, codmunicipio, TipoBairro) values (3, 'ANA', 7, "
                               "1500, 2.5, 3550308, 'JARDIM')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.edtPercIcms->text(), QStringLiteral("07 %"));
    QCOMPARE(w.edtLimCred->text(), QStringLiteral("1.500,00"));
    QCOMPARE(w.edtDescMiudeza->text(), QStringLiteral("2,50"));
    QCOMPARE(child<QComboBox>(&w, "cbTipoBairro")->currentText(), QStringLiteral("JARDIM"));
    // The notes sit on the credit tab and turn yellow while typed into.
    QVERIFY(w.TabSheet3->isAncestorOf(w.memo));
    // Editing has to be on before the notes are typed. The yellow background follows the focus, so
    // it is checked on entering the notes and must be white again after leaving them.
    w.btnAlterar->click();
    w.PageControl1->setCurrentWidget(w.TabSheet3);
    w.memo->setFocus();
    QCOMPARE(w.memo->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClicks(w.memo, QStringLiteral("PAGA EM DIA"));
    w.edtLimCred->setFocus();
    QCOMPARE(w.memo->palette().color(QPalette::Base), QColor(Qt::white));
    w.PageControl1->setCurrentWidget(w.tsDetalhes);
    w.edtDtNascimento->setFocus();
    // Day first: 01021990 is the first of February, shown as 01/02/1990 and stored as 1990-02-01.
    // A month-first reading would store January the 2nd.
    type(w.edtDtNascimento, QStringLiteral("01021990"));
    w.edtCliente->setFocus();
    QCOMPARE(w.edtDtNascimento->text(), QStringLiteral("01/02/1990"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', dtnascimento, obs) from "
                                          "cadcliente")).toString(),
             QStringLiteral("1990-02-01|PAGA EM DIA"));
}

// The days field follows the record shown. ANA has a running account and 45 days; BIA has none and
// null days, so going from one to the other must hide the field again.
void TestClientes::contaCorrenteMostraDiasDoRegistro()
{
    tests::exec(QStringLiteral("insert into cadcliente (cliente, ContaCorrente, PrazoContaCorrente)"
                               " values ('ANA', 'S', 45), ('BIA', 'N', null)"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(!w.edtPrazoCorrente->isVisibleTo(&w));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QVERIFY(w.edtPrazoCorrente->isVisibleTo(&w));
    QCOMPARE(w.edtPrazoCorrente->text(), QStringLiteral("45"));
    // Next() only moves the list to BIA. Her record comes to the screen with the Return that
    // follows, which is why the field is checked after it.
    w.list()->Next();
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QVERIFY(!w.edtPrazoCorrente->isVisibleTo(&w));
}

void TestClientes::botoesSeguemORegistro_data()
{
    QTest::addColumn<int>("customers");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("enabled");
    // Two states cover all the rows: with no customer on screen only Novo and Sair work, and with
    // one on screen Alterar and Excluir join them. Both lists keep the order in which the buttons
    // are asked for at the end of the test, because lists compare in order.
    const QStringList browse{QStringLiteral("btnNovo"), QStringLiteral("btnSair")};
    const QStringList onRecord{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                               QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};
    QTest::newRow("ao abrir") << 2 << "" << browse;
    QTest::newRow("depois de salvar um novo") << 0 << "salvar" << onRecord;
    QTest::newRow("novo cancelado em tabela vazia") << 0 << "cancelar" << browse;
    QTest::newRow("edição cancelada") << 1 << "editar e cancelar" << onRecord;
    // After a deletion the customer that is left takes the screen, so the buttons stay on. In the
    // next row none is left and they go back to the opening state.
    QTest::newRow("excluído com outro restante") << 2 << "excluir" << onRecord;
    QTest::newRow("excluído o último") << 1 << "excluir" << browse;
}

// Brings the window to one of its states by the steps a clerk takes, then compares which buttons
// are enabled. An empty step leaves the window as it opened, with two customers listed and none
// chosen.
void TestClientes::botoesSeguemORegistro()
{
    QFETCH(int, customers);
    QFETCH(QString, step);
    QFETCH(QStringList, enabled);
    for (int i = 1; i <= customers; ++i)
        tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (%1, 'C%1')")
                        .arg(i));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    if (step == u"salvar" || step == u"cancelar") {
        tests::dialogs().answer(Button::No);
        w.btnNovo->click();
        w.edtCliente->setFocus();
        type(w.edtCliente, QStringLiteral("NOVA"));
        w.edtCodMunicipio->setFocus();
        type(w.edtCodMunicipio, QStringLiteral("3550308"));
        // Moves out of the municipality code so that it is looked up before the button is pressed;
        // an unknown municipality would make Salvar ask instead of saving.
        w.edtCliente->setFocus();
        (step == u"salvar" ? w.btnSalvar : w.btnCancelar)->click();
    } else if (step == u"editar e cancelar") {
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        w.btnAlterar->click();
        w.btnCancelar->click();
    } else if (step == u"excluir") {
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        // Deleting raises two boxes, the question and then the message that it is done, so two
        // answers are queued in that order.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnExcluir->click();
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(),
                 customers - 1);
        // The code shown is the record's, now the customer left on screen.
        QCOMPARE(w.lblCodigo->text(), customers > 1 ? QStringLiteral("2") : QString());
    }
    // The boxes of the steps are not what is checked here, so their texts are taken and dropped
    // before the buttons are compared.
    tests::dialogs().takeTexts();
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                                 QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                                 QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}),
             enabled);
    if (enabled.contains(QStringLiteral("btnAlterar"))) {
        // Editar works on the record on screen.
        const QString shown = w.edtCliente->text();
        w.btnAlterar->click();
        QVERIFY(w.isEditing());
        QCOMPARE(w.edtCliente->text(), shown);
        // Two empty texts would also compare equal above, so the name on screen must be there at
        // all. Otherwise an Editar working on no record would pass.
        QVERIFY(!shown.isEmpty());
    }
}

// The three customers are seeded so that each order starts with another one: by code BIA, by code
// descending CAIO, by name ANA. Finding the expected one as the current record shows both that the
// order changed and that the list went to its first row.
void TestClientes::tituloDaListagemOrdenaEVaiAoPrimeiro()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (1, 'BIA'), "
                               "(2, 'ANA'), (3, 'CAIO')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    QHeaderView *header = w.DBGrid1->horizontalHeader();
    const auto clickTitle = [&](int section) {
        // A press on the border between two titles drags the column's width instead of sorting, so
        // the click lands five pixels inside the title. It goes to the header's viewport, which is
        // the widget that receives its mouse events.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5,
                                 header->height() / 2));
    };
    const auto current = [&] {
        return w.list()->FieldByName(QStringLiteral("cliente")).AsString();
    };
    // Moves away from the first row beforehand. Otherwise a list that was sorted but kept its
    // place could already be standing on the right customer.
    w.list()->Last();
    clickTitle(0); // Código, ascending
    QCOMPARE(current(), QStringLiteral("BIA"));
    w.list()->Last();
    clickTitle(0); // descending
    QCOMPARE(current(), QStringLiteral("CAIO"));
    QCOMPARE(w.list()->sortOrder(), Qt::DescendingOrder);
    clickTitle(1); // Cliente, ascending again
    QCOMPARE(current(), QStringLiteral("ANA"));
    QCOMPARE(w.Label40->text(), QStringLiteral("3"));
}

void TestClientes::listasRelidasAoAbrirCombo()
{
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::No);
    w.btnNovo->click();
    tests::dialogs().takeTexts();
    // Counted after the window has filled its lists and before the new rows are inserted, so the
    // one extra item found later can only come from a new reading. Counting relative to this keeps
    // the test free of how many rows the tables hold.
    const int branches = w.DBLookupComboBox1->count();
    const int streets = w.cbTipoLogradouro->count();
    tests::exec(QStringLiteral("insert into cadramosativ (Ramo) values ('ZZ OURIVES')"));
    tests::exec(QStringLiteral("insert into TipoLogradouro (Logradouro) values ('ZZ VIELA')"));
    for (QComboBox *combo : {w.DBLookupComboBox1, w.cbTipoLogradouro}) {
        // The click that drops the list down is what reads the table again. The list is closed at
        // once, because an open one would take the click meant for the next combo.
        QTest::mouseClick(combo, Qt::LeftButton);
        combo->hidePopup();
    }
    QCOMPARE(w.DBLookupComboBox1->count(), branches + 1);
    QCOMPARE(w.cbTipoLogradouro->count(), streets + 1);
    // The list is sorted by name, so a street type beginning with ZZ comes out last.
    QCOMPARE(w.cbTipoLogradouro->itemText(w.cbTipoLogradouro->count() - 1),
             QStringLiteral("ZZ VIELA"));
    // init() does not empty these two tables, so the added rows are removed here to keep them out
    // of the other tests' lists.
    tests::exec(QStringLiteral("delete from cadramosativ where Ramo = 'ZZ OURIVES'"));
    tests::exec(QStringLiteral("delete from TipoLogradouro where Logradouro = 'ZZ VIELA'"));
}

// A code that matches no municipality sends Salvar to the search window. The pick fills in the
// code and the city but does not carry on with the save: the table is still empty after it, and a
// second Salvar is needed.
void TestClientes::codigoCurtoProcuraMunicipio()
{
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::No);
    w.btnNovo->click();
    w.edtCliente->setFocus();
    type(w.edtCliente, QStringLiteral("JOIAS LTDA"));
    w.edtCodMunicipio->setFocus();
    type(w.edtCodMunicipio, QStringLiteral("123"));
    tests::dialogs().answer(Button::Yes);
    int listed = 0;
    // The handler runs while the search window is open, inside the click on Salvar below. It sets
    // the filter, keeps how many towns are left and picks with Return; the count is compared
    // outside, because a failed check in here would leave only the handler and not the test.
    tests::dialogs().onModal(QStringLiteral("TfrmProcMunicipios"), [&](QDialog *d) -> int {
        auto *search = static_cast<TfrmProcMunicipios *>(d);
        search->MaskEdit2->setText(QStringLiteral("RIBEIRÃO PRE"));
        listed = search->query()->RecordCount();
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return -1;
    });
    w.btnSalvar->click();
    QList<tests::RecordedDialog> shown = tests::dialogs().take();
    // The search window is recorded along with the message boxes, so it is dropped to leave the
    // two questions for comparison.
    shown.removeIf([](const tests::RecordedDialog &d) {
        return d.kind != tests::RecordedDialog::Kind::Box;
    });
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("Esse cliente é PESSOA FÍSICA?"));
    QCOMPARE(shown[1].text,
             QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"));
    QCOMPARE(shown[1].icon, platform::Icon::Warning);
    QCOMPARE(shown[1].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(listed, 1);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(), 0);
    // The pick is written with plain letters; the next Salvar saves.
    QCOMPARE(w.edtCidade->text(), QStringLiteral("RIBEIRAO PRETO"));
    QCOMPARE(w.edtCodMunicipio->text(), QStringLiteral("3543402"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat(cidade, '/', uf) from cadcliente"))
                 .toString(),
             QStringLiteral("RIBEIRAO PRETO/SP"));
}

void TestClientes::municipioDeNomeLongo_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("search"); // typed in the municipality search, when the code is not found
    QTest::addColumn<QString>("city");
    // The full name has 32 characters, and the first 30 end in "TRINDA". The second row has 31 and
    // loses one letter. The third reaches the same town through the search, which writes it
    // without accents, so its text differs from the first row's while the cut is the same.
    QTest::newRow("vila bela, 32 caracteres") << "5105507" << "" << "VILA BELA DA SANTÍSSIMA TRINDA";
    QTest::newRow("são francisco de assis, 31") << "2209658" << "" << "SÃO FRANCISCO DE ASSIS DO PIAU";
    QTest::newRow("vila bela pela busca") << "9999999" << "VILA BELA DA SANT" << "VILA BELA DA SANTISSIMA TRINDA";
}

// A town whose name is longer than the customer's city (55 against 30)
// gives the customer the first 30 characters of it, and the customer is
// saved: the city is never typed, so nothing else would let him be.
void TestClientes::municipioDeNomeLongo()
{
    QFETCH(QString, code);
    QFETCH(QString, search);
    QFETCH(QString, city);
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(Button::Yes);
    w.btnNovo->click();
    type(w.edtCliente, QStringLiteral("MARIA"));
    type(w.edtCpf, QStringLiteral("52998224725"));
    w.edtCodMunicipio->setFocus();
    type(w.edtCodMunicipio, code);
    // The answer and the handler are queued only for the row that needs them: a code that is found
    // raises no question.
    if (!search.isEmpty()) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(QStringLiteral("TfrmProcMunicipios"), [&](QDialog *d) -> int {
            auto *found = static_cast<TfrmProcMunicipios *>(d);
            found->MaskEdit2->setText(search);
            QTest::keyClick(found->DBGrid1, Qt::Key_Return);
            return -1;
        });
    }
    // Tab leaves the code field, and the lookup, with the search it may offer, runs inside this
    // key press. The city can therefore be compared on the next line.
    QTest::keyClick(w.edtCodMunicipio, Qt::Key_Tab);
    QCOMPARE(w.edtCidade->text(), city);
    w.btnSalvar->click();
    QList<tests::RecordedDialog> shown = tests::dialogs().take();
    shown.removeIf([](const tests::RecordedDialog &d) { return d.kind != tests::RecordedDialog::Kind::Box; });
    QCOMPARE(shown.size(), search.isEmpty() ? 1 : 2); // the person question, the search's offer
    QVERIFY(!w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select concat(cliente, '|', cidade) from cadcliente")).toString(),
             QStringLiteral("MARIA|") + city);
}

// An invalid number and a repeated one are told apart by what happens to Salvar: after an invalid
// one it stays enabled, after a repeated one it is disabled. Answers are held as int because the
// rows travel through QtTest's table and are turned back into buttons in the test.
void TestClientes::documentosRecusados_data()
{
    QTest::addColumn<bool>("person");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("salvar");
    const QString askCpf = QStringLiteral("Esse cliente é PESSOA FÍSICA?");
    // The check digits for 123456789 are 09, so a number ending in 00 is wrong by itself. With 09,
    // in the next row, it is valid and equal to the CPF of the seeded customer.
    QTest::newRow("cpf inválido, corrigir")
        << true << "cpf" << "12345678900" << QList<int>{int(Button::Yes)}
        << QStringList{askCpf, QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?")}
        << true;
    QTest::newRow("cpf duplicado")
        << true << "cpf" << "12345678909" << QList<int>{int(Button::Ok)}
        << QStringList{askCpf, QStringLiteral("Este CPF já está cadastrado em outro cliente, não "
                                              "posso permitir a gravação.")}
        << false;
    QTest::newRow("cnpj inválido, apagar")
        << false << "cnpj" << "11222333000100" << QList<int>{int(Button::No)}
        << QStringList{askCpf, QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?")}
        << true;
    QTest::newRow("cnpj duplicado")
        << false << "cnpj" << "11222333000181" << QList<int>{int(Button::Ok)}
        << QStringList{askCpf, QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não "
                                              "posso permitir a gravação.")}
        << false;
    // The state registration is typed with its dots, exactly as it is stored for the other
    // customer, unlike the CPF and CNPJ, which are typed as bare digits.
    QTest::newRow("ie duplicada")
        << false << "ie" << "110.042.490.114" << QList<int>{int(Button::Ok)}
        << QStringList{askCpf, QStringLiteral("Esta Inscrição Estadual já está cadastrada em outro "
                                              "cliente, não posso permitir a gravação.")}
        << false;
}

// Types a document for a new customer while another one already holds all three, then leaves the
// field. The check happens on leaving, so the answers are queued before the focus moves.
void TestClientes::documentosRecusados()
{
    QFETCH(bool, person);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, salvar);
    tests::exec(QStringLiteral("insert into cadcliente (cliente, cpf, cnpj, ie) values ('OUTRO', "
                               "'123.456.789-09', '11.222.333/0001-81', '110.042.490.114')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    tests::dialogs().answer(person ? Button::Yes : Button::No);
    w.btnNovo->click();
    QLineEdit *edit = field == u"cpf" ? w.edtCpf : field == u"cnpj" ? w.edtCNPJ : w.edtIe;
    edit->setFocus();
    type(edit, typed);
    for (int a : answers)
        tests::dialogs().answer(Button(a));
    w.edtCliente->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(w.btnSalvar->isEnabled(), salvar);
    // Answering No to correcting the number erases it from the record, so the field does not keep
    // an invalid CNPJ.
    if (field == u"cnpj" && answers.first() == int(Button::No))
        QCOMPARE(w.table()->FieldByName(QStringLiteral("cnpj")).AsString(), QString());
}

void TestClientes::cancelarDepoisDaCaixaDoCpf_data()
{
    QTest::addColumn<QString>("typed");   // into the CPF
    QTest::addColumn<QString>("clicked"); // the control clicked next
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("texts");
    const QString blank =
        QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?");
    const QString wrong = QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?");
    // A CPF nobody typed asks nothing when a click leaves it (the list takes
    // the click): only a typed one raises the box these rows are about.
    QTest::newRow("errado, lista de logradouros, corrigir")
        << "123" << "cbTipoLogradouro" << QStringList{u"Sim"_s} << QStringList{wrong};
    // Two boxes in a row: No to correcting the wrong CPF erases it, and the CPF now empty raises
    // the question about going on without one, which is refused too.
    QTest::newRow("errado, vendedor, apagar e Não")
        << "12345678900" << "rgVendedor" << QStringList{u"Não"_s, u"Não"_s} << QStringList{wrong, blank};
}

// The box leaving the CPF raises when the clerk clicks another control spends
// that click: answered, it leaves no list dropped down behind it to take the
// next click, and one click on "Cancelar" gives the new customer
// up. Clicks and answers as the window system gives them, on a shown window.
void TestClientes::cancelarDepoisDaCaixaDoCpf()
{
    // Uses real boxes and clicks sent to the window, since the case depends on which widget
    // receives a click after a box has closed. The scripted answers show no box and would never
    // put the window in that situation.
    QFETCH(QString, typed);
    QFETCH(QString, clicked);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, texts);
    // The sellers are not emptied by init(). With just one inserted, and one who earns commission,
    // the seller group clicked in the second row has a known content.
    tests::truncate({u"cadfunc"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, recebecomissao) values (3, 'ANA PAULA', 'S')"_s);
    platform::DialogService::install(std::make_unique<ClickedBoxes>());
    // Puts the scripted answers back however the function ends, a failed check included, because
    // the cleanup and the other tests work through them. The window is declared after this guard
    // and so is destroyed before the service is exchanged.
    const auto back = qScopeGuard([] { platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>()); });
    auto &boxes = static_cast<ClickedBoxes &>(platform::DialogService::current());
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    boxes.answers = {u"Sim"_s}; // PESSOA FÍSICA
    clickOn(w.btnNovo);
    QVERIFY(w.isEditing());
    QVERIFY(w.edtCpf->hasFocus());
    QTest::keyClicks(w.edtCpf, typed);
    // Drops the text of the person question, so that only the boxes raised by leaving the CPF are
    // compared.
    boxes.texts.clear();
    boxes.answers = answers;
    auto *control = w.findChild<QWidget *>(clicked);
    QVERIFY(control);
    clickOn(control);
    QCOMPARE(boxes.texts, texts);
    // The click that raised the box was aimed at a combo in one of the rows. If it were also
    // passed on to the combo, its list would be open now and would swallow the click on Cancelar
    // that follows.
    QVERIFY(!QApplication::activePopupWidget());
    clickOn(w.btnCancelar);
    QVERIFY2(!w.isEditing(), "o clique em Cancelar não cancelou");
    QCOMPARE(tests::scalar(u"select count(*) from cadcliente"_s).toInt(), 0);
}

// Each row changes something through another kind of control: a line edit, a check box, the notes,
// a group of options or the refused document itself. Any of them must give Salvar back. In the two
// rows with no control named, nothing is changed and the button has to stay disabled.
void TestClientes::salvarVoltaComEdicaoDoUsuario_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("salvar");
    QTest::newRow("cpf recusado, nome digitado") << "cpf" << "edtCliente" << true;
    QTest::newRow("cpf recusado, o próprio cpf redigitado") << "cpf" << "edtCpf" << true;
    QTest::newRow("cpf recusado, ativo marcado") << "cpf" << "chkAtivo" << true;
    QTest::newRow("cpf recusado, observação digitada") << "cpf" << "memo" << true;
    QTest::newRow("cpf recusado, dado pessoal digitado") << "cpf" << "edtmae" << true;
    QTest::newRow("cnpj recusado, vendedor escolhido") << "cnpj" << "rgVendedor" << true;
    QTest::newRow("cnpj recusado, gera crédito escolhido") << "cnpj" << "rgCredIcms" << true;
    QTest::newRow("ie recusada, bairro digitado") << "ie" << "edtBairro" << true;
    QTest::newRow("cpf recusado, nada mudado") << "cpf" << "" << false;
    QTest::newRow("cnpj recusado, nada mudado") << "cnpj" << "" << false;
}

// First gets a repeated document refused, which disables Salvar, then makes the one change the row
// names and looks at the button again. Only the button and the editing state are checked; nothing
// is saved.
void TestClientes::salvarVoltaComEdicaoDoUsuario()
{
    QFETCH(QString, field);
    QFETCH(QString, control);
    QFETCH(bool, salvar);
    tests::exec(QStringLiteral("insert into cadcliente (cliente, cpf, cnpj, ie) values ('OUTRO', "
                               "'123.456.789-09', '11.222.333/0001-81', '110.042.490.114')"));
    // The seller group offers employees who earn commission, so there must be one to choose with
    // the Down key. The employees are not emptied between tests, hence the update when code 77 is
    // already there.
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, recebecomissao) values "
                               "(77, 'VENDEDORA', 'S') on duplicate key update nome = values(nome), recebecomissao = values(recebecomissao)"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    const bool person = field == u"cpf";
    tests::dialogs().answer(person ? Button::Yes : Button::No);
    w.btnNovo->click();
    QCOMPARE(w.edtRg->isEnabled(), person);
    QLineEdit *edit = person ? w.edtCpf : field == u"cnpj" ? w.edtCNPJ : w.edtIe;
    edit->setFocus();
    type(edit, person ? QStringLiteral("12345678909")
                      : field == u"cnpj" ? QStringLiteral("11222333000181")
                                         : QStringLiteral("110.042.490.114"));
    tests::dialogs().answer(Button::Ok);
    w.edtFantasia->setFocus();
    QCOMPARE(tests::dialogs().takeTexts().size(), 2); // the person question, the refusal
    QVERIFY(!w.btnSalvar->isEnabled());
    // The RG that Novo locked for a company came back with the first change typed.
    QVERIFY(w.edtRg->isEnabled());

    if (control == u"memo") {
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        w.memo->setFocus();
        QVERIFY(w.memo->hasFocus());
        QTest::keyClicks(w.memo, QStringLiteral("CLIENTE ANTIGO"));
    } else if (control == u"chkAtivo") {
        w.chkAtivo->click();
    } else if (control == u"rgVendedor") {
        w.rgVendedor->setFocus();
        QTest::keyClick(w.rgVendedor, Qt::Key_Down);
    } else if (control == u"rgCredIcms") {
        w.rgCredIcms->findChildren<QRadioButton *>().first()->click();
    } else if (!control.isEmpty()) {
        // The refused document itself is corrected in place; the others are empty.
        auto *typed = child<QLineEdit>(&w, control.toLatin1().constData());
        // Backspace takes the last digit off the refused number. The other fields get a letter,
        // which is a change wherever it is typed.
        QTest::keyClick(typed, typed == edit ? Qt::Key_Backspace : Qt::Key_A);
    }
    QCOMPARE(w.btnSalvar->isEnabled(), salvar);
    QVERIFY(w.isEditing());
}

// The search for a repeated CNPJ must leave out the customer being edited, who otherwise would
// always find himself. The check made on leaving the field is called directly, without moving the
// focus, and no box may come up.
void TestClientes::editarMesmoCnpjNaoDuplica()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cnpj) values (4, 'JOIAS', "
                               "'11.222.333/0001-81')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterarClick();
    QCOMPARE(w.RegisterMode, 2);
    w.edtCNPJExit();
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
}

void TestClientes::documentoRepetidoRecusadoAoSalvar_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    const QString cpf = QStringLiteral("123.456.789-09");
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    // The document still has the focus when Salvar is pressed, so the check made on leaving it has
    // not run and the save must make its own.
    QTest::newRow("cpf salvo sem sair do campo") << "cpf" << cpf << "sem_sair" << true;
    // The refusal on leaving gives Salvar back at the next change; the save refuses again.
    QTest::newRow("cpf recusado, outro campo mudado") << "cpf" << cpf << "outro_campo" << true;
    // The number is free when the field is left, because the other station's row is not committed;
    // it is taken by the time the save gets to look.
    QTest::newRow("cnpj livre, outra estação gravando")
        << "cnpj" << QStringLiteral("11.444.777/0001-61") << "outra_estacao" << true;
    QTest::newRow("cnpj livre") << "cnpj" << QStringLiteral("11.444.777/0001-61") << "" << false;
    // A customer stored before with another's CNPJ is changed without a word.
    QTest::newRow("cnpj repetido antes, inalterado") << "cnpj" << cnpj << "inalterado" << false;
}

// Reaches Salvar by one of five paths and expects either a refusal, which stores nothing and keeps
// the editing on, or a silent save. What the paths have in common is that the check made on
// leaving the field is not enough to decide.
void TestClientes::documentoRepetidoRecusadoAoSalvar()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(bool, refused);
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cpf, cnpj) values (1, 'OUTRO', "
                               "'123.456.789-09', '11.222.333/0001-81')"));
    // Inserted by SQL because the window would refuse this second customer with the same CNPJ. He
    // stands for records stored with a repeated number, which must remain editable as long as the
    // number itself is not changed.
    if (how == u"inalterado")
        tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cnpj, codmunicipio) "
                                   "values (4, 'JOIAS', '11.222.333/0001-81', 3550308)"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    const bool person = field == u"cpf";
    QLineEdit *edit = person ? w.edtCpf : w.edtCNPJ;
    std::unique_ptr<tests::OtherWorkstation> other;
    if (how == u"inalterado") {
        QTest::keyClick(w.DBGrid1, Qt::Key_Return); // JOIAS, first by name
        w.btnAlterar->click();
        type(w.edtCliente, QStringLiteral("joias finas"));
    } else {
        tests::dialogs().answer(person ? Button::Yes : Button::No);
        w.btnNovo->click();
        // Typed without leaving the document Novo focused.
        type(w.edtCliente, QStringLiteral("novo"));
        type(w.edtCodMunicipio, QStringLiteral("3550308"));
        QVERIFY(edit->hasFocus());
        type(edit, typed);
        if (how == u"outro_campo") {
            tests::dialogs().answer(Button::Ok);
            w.edtFantasia->setFocus();
            QCOMPARE(tests::dialogs().takeTexts().size(), 2); // the person question, the refusal
            type(w.edtFantasia, QStringLiteral("x"));
            QVERIFY(w.btnSalvar->isEnabled());
        } else if (how != u"sem_sair") {
            // Leaving the field runs the check and must find the number free. It has to happen
            // before the other station is started below; later, it would no longer be the case the
            // row describes.
            w.edtFantasia->setFocus(); // found free: the other's is not committed yet
        }
        if (how == u"outra_estacao") {
            // Inserts the same CNPJ on a second connection and keeps the transaction open until
            // somebody waits for it. The save below is the one that waits, so the two really meet
            // instead of depending on timing.
            other = std::make_unique<tests::OtherWorkstation>(
                tests::heldUntilWaitedFor([](platform::Connection &connection) {
                    platform::sql::run("insert into cadcliente (cliente, cnpj) "
                                       "values ('OUTRA ESTACAO', '11.444.777/0001-61')",
                                       {}, &connection);
                }));
            // Salvar may only be pressed once the other insert is in place. Pressed sooner, it
            // would find no rival and save.
            other->waitUntilReached();
        }
        tests::dialogs().takeTexts();
    }
    if (refused)
        tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    // An empty text means the other station ended without an error, so its customer is the one
    // that got the number.
    if (other)
        QCOMPARE(other->finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             refused ? QStringList{person ? QStringLiteral("Este CPF já está cadastrado em outro cliente, "
                                                           "não posso permitir a gravação.")
                                          : QStringLiteral("Este CNPJ já está cadastrado em outro cliente, "
                                                           "não posso permitir a gravação.")}
                     : QStringList{});
    QCOMPARE(w.isEditing(), refused);
    if (refused)
        QVERIFY(!w.btnSalvar->isEnabled());
    // Counts the rows holding the number, whoever owns them. A refusal leaves the other's single
    // row, a free number gives the one just saved, and the customer repeated from before makes
    // two, since he was changed and not removed.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente where %1 = ?").arg(field),
                           {typed})
                 .toInt(),
             how == u"inalterado" ? 2 : 1);
    if (how == u"inalterado")
        QCOMPARE(tests::scalar(QStringLiteral("select cliente from cadcliente where codcli = 4")).toString(),
                 QStringLiteral("JOIAS FINAS"));
}

void TestClientes::excluirRecusaNaOrdem_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("message");
    // A row fills several tables at once and expects the message of the first in the order:
    // orders, then titles, then invoices. Each later row takes the first table away, so the next
    // message in the order shows.
    QTest::newRow("pedido antes de contas")
        << QStringList{QStringLiteral("pedido"), QStringLiteral("contasreceber"),
                       QStringLiteral("nfsaidas")}
        << QStringLiteral("Não posso excluir esse cliente pelo fato de existirem pedidos de vendas "
                          "no código dele.");
    QTest::newRow("contas antes de notas")
        << QStringList{QStringLiteral("contasreceber"), QStringLiteral("nfsaidas")}
        << QStringLiteral("Não posso excluir esse cliente pelo fato de existirem contas a receber "
                          "no código dele.");
    QTest::newRow("notas") << QStringList{QStringLiteral("nfsaidas")}
                           << QStringLiteral("Não posso excluir esse cliente pelo fato de existirem "
                                             "notas fiscais no código dele.");
    // Every money row that names a customer holds it, as the schema's checks
    // list them.
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        if (qstrcmp(c.registerTable, "cadcliente") == 0)
            QTest::addRow("%s.%s", c.table, c.column)
                << QStringList{QStringLiteral("%1.%2").arg(QLatin1String(c.table), QLatin1String(c.column))}
                << QStringLiteral("Não posso excluir esse cliente pelo fato de existirem %1 no código dele.")
                       .arg(QString::fromUtf8(c.rows));
    // With nothing tied to him the customer is deleted, and the second box is the message of
    // success instead of a refusal.
    QTest::newRow("livre") << QStringList{} << QStringLiteral("Operação concluída com sucesso.");
}

// Gives customer 8 a row in each table named, tries to delete him and compares both boxes. The
// count at the end makes sure that a refusal left him in place and that a success removed him.
void TestClientes::excluirRecusaNaOrdem()
{
    QFETCH(QStringList, tables);
    QFETCH(QString, message);
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (8, 'ANA')"));
    // "table" or "table.column", the column codcli unless named.
    for (const QString &table : tables)
        tests::exec(QStringLiteral("insert into %1 (%2) values (8)")
                        .arg(table.section(u'.', 0, 0), table.contains(u'.') ? table.section(u'.', 1) : u"codcli"_s));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QVERIFY(w.btnExcluir->isEnabled());
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza que deseja excluir esse cliente?"), message}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(),
             tables.isEmpty() ? 0 : 1);
}

// Another workstation is writing an order for the customer (not committed
// yet) as the customer is deleted: the deletion waits for it and refuses,
// instead of leaving an order whose customer is gone.
void TestClientes::exclusaoEsperaPedidoSendoGravado()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (8, 'ANA')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into pedido (codcli) values (8)", {}, &connection);
    }));
    // Waits until the order is written but not committed. A deletion started before that would
    // find nothing to wait for and would go through.
    other.waitUntilReached();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza que deseja excluir esse cliente?"),
                          QStringLiteral("Não posso excluir esse cliente pelo fato de existirem pedidos de vendas "
                                         "no código dele.")}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(), 1);
}

// Filters by texts that mean something in SQL. "_" matches any character in a LIKE, so "A_" would
// list both A_B and AXB if passed on as it is; only one may remain. The quote in "C'" must
// likewise be searched for and not end the text.
void TestClientes::filtroDaListagemTrataCuringas()
{
    tests::exec(QStringLiteral("insert into cadcliente (cliente, tel1, tel2) values "
                               "('A_B', '(11)1111-1111', null), ('AXB', null, '(11)2222-2222'), "
                               "('C''D', null, null)"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.Label40->text(), QStringLiteral("3"));
    w.edtLocaliza->setText(QStringLiteral("A_"));
    QCOMPARE(w.Label40->text(), QStringLiteral("1"));
    w.edtLocaliza->setText(QStringLiteral("C'"));
    QCOMPARE(w.Label40->text(), QStringLiteral("1"));
    w.RadioGroup1->findChildren<QRadioButton *>().at(6)->click(); // Telefone
    QCOMPARE(w.Label16->text(), QStringLiteral("Digite telefone do Cliente:"));
    // AXB has only a second phone, (11)2222-2222, and a null first one. Finding him shows that the
    // search looks at the second phone too and that the null does not hide the row.
    w.edtLocaliza->setText(QStringLiteral("(11)2"));
    QCOMPARE(w.Label40->text(), QStringLiteral("1"));
    QCOMPARE(w.list()->FieldByName(QStringLiteral("cliente")).AsString(), QStringLiteral("AXB"));
}

void TestClientes::limiteDeCreditoSoComMensagensFinanc_data()
{
    QTest::addColumn<QString>("flag");
    QTest::newRow("S libera") << QStringLiteral("S");
    QTest::newRow("N bloqueia") << QStringLiteral("N");
    QTest::newRow("vazio bloqueia") << QString();
}

// Only "S" opens the credit limit; "N" and an empty flag both lock it. The state is checked twice,
// on opening and again in editing, because editing unlocks the other fields and might take this
// one with them.
void TestClientes::limiteDeCreditoSoComMensagensFinanc()
{
    QFETCH(QString, flag);
    CurrentMensagensFinanc = flag;
    const bool on = flag == u"S";
    tests::exec(QStringLiteral("insert into cadcliente (cliente) values ('ANA')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.edtLimCred->isEnabled(), on);
    QCOMPARE(w.btnImprimir->isEnabled(), on);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    // F2 opens the base window's NCM list first, then Editar.
    tests::dialogs().onModal(QStringLiteral("TfrmNomenclatura"), [](QDialog *) { return 0; });
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.isEditing());
    // This page can be used only while editing, and cancelling locks it again. The CPF stays
    // locked even in editing.
    QVERIFY(w.TabSheet6->isEnabled());
    QCOMPARE(w.edtLimCred->isEnabled(), on);
    QCOMPARE(w.btnImprimir->isEnabled(), on);
    QVERIFY(!w.edtCpf->isEnabled());
    QTest::keyClick(&w, Qt::Key_F6); // Cancelar
    QVERIFY(!w.isEditing());
    QVERIFY(!w.TabSheet6->isEnabled());
}

// The limit can be typed without pressing Editar, like the visit interval. The first key must put
// the whole record into editing, which shows in the name being unlocked as well, and the save must
// keep the figure.
void TestClientes::limiteDeCreditoDigitadoEntraEmEdicao()
{
    tests::exec(QStringLiteral("insert into cadcliente (cliente, limcred, codmunicipio) values ('ANA', 0, '3550308')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QVERIFY(!w.isEditing());
    w.edtLimCred->setFocus();
    w.edtLimCred->selectAll();
    QTest::keyClicks(w.edtLimCred, QStringLiteral("1500"));
    QVERIFY(w.isEditing());
    QVERIFY(w.btnSalvar->isEnabled());
    QVERIFY(w.edtCliente->isEnabled());
    // Calls the save directly, so the limit field still has the focus: its text has to reach the
    // record without the field being left first.
    w.btnSalvarClick();
    QVERIFY(!w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select limcred from cadcliente")).toDouble(), 1500.0);
}

// A figure pasted whole, longer than the column's digits: read or refused
// whole, never cut at ten characters ("1.234.567,8" read as 1.234.567). A
// discount is a percentage: up to 100. A figure typed that reads no way, over
// an empty column as over a stored one, is refused in words as the field is
// left and again at "Salvar", stays in the field to be mended and writes
// nothing: the field's step that fills an empty column with its default does
// not run over it.
void TestClientes::figuraColadaNaoECortada_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("typed"); // key by key, else pasted
    QTest::addColumn<bool>("empty"); // the customer's column empty before
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QVariant>("stored"); // null: nothing stored
    // Past its range, a figure is told under its field's caption.
    const auto tooLarge = [](const char *caption) {
        // The figure always goes back into the message as it was typed, so a clerk recognises it;
        // only the caption of the field changes.
        return QStringLiteral("'1.234.567,8' está fora da faixa de valores do campo \"%1\".")
            .arg(QString::fromUtf8(caption));
    };
    const auto cents = [](const char *typed) {
        return QStringLiteral("'%1' não é um valor válido: informe o valor com até duas casas decimais.")
            .arg(QString::fromLatin1(typed));
    };
    QTest::newRow("desconto_miudeza") << QStringLiteral("edtDescMiudeza") << QStringLiteral("descontomiudeza")
                                      << QStringLiteral("1.234.567,8") << false << false << tooLarge("Desc. Miudeza")
                                      << QVariant(5.0);
    QTest::newRow("desconto_corrente") << QStringLiteral("edtDescCorrente") << QStringLiteral("descontocorrente")
                                       << QStringLiteral("1.234.567,8") << false << false << tooLarge("Desc. Corrente")
                                       << QVariant(5.0);
    // A figure in range is taken whole: no refusal, and 12,5 is stored as 12.5. This keeps a rule
    // that refuses too much from passing.
    QTest::newRow("desconto_inteiro") << QStringLiteral("edtDescMiudeza") << QStringLiteral("descontomiudeza")
                                      << QStringLiteral("12,5") << false << false << QString() << QVariant(12.5);
    // Sixteen characters, well past ten, and still inside the column's range: it must be stored to
    // the last cent.
    QTest::newRow("limite_de_credito") << QStringLiteral("edtLimCred") << QStringLiteral("limcred")
                                       << QStringLiteral("1.234.567.890,12") << false << false << QString()
                                       << QVariant(1234567890.12);
    // Three decimals are refused and not rounded to 12,35 or cut to 12,34; the stored 5 stays. The
    // next row does the same over an empty column, which must remain null and not turn into the
    // default 0.
    QTest::newRow("limite_guardado_casas_digitadas")
        << QStringLiteral("edtLimCred") << QStringLiteral("limcred") << QStringLiteral("12,345") << true << false
        << cents("12,345") << QVariant(5.0);
    QTest::newRow("limite_vazio_casas_digitadas")
        << QStringLiteral("edtLimCred") << QStringLiteral("limcred") << QStringLiteral("12,345") << true << true
        << cents("12,345") << QVariant();
    QTest::newRow("limite_vazio_grande_digitado")
        << QStringLiteral("edtLimCred") << QStringLiteral("limcred") << QStringLiteral("99999999999999") << true
        << true << QStringLiteral("'99999999999999' está fora da faixa de valores do campo \"Limite de Crédito Concedido\".")
        << QVariant();
    QTest::newRow("reducao_vazia_sinal_digitado")
        << QStringLiteral("edtReducao") << QStringLiteral("reducaoicms") << QStringLiteral("-5") << true << true
        << QStringLiteral("'-5' não é um valor válido: o valor não pode ser negativo.") << QVariant();
    QTest::newRow("miudeza_vazia_casas_digitadas")
        << QStringLiteral("edtDescMiudeza") << QStringLiteral("descontomiudeza") << QStringLiteral("1,2345")
        << true << true << cents("1,2345") << QVariant();
    QTest::newRow("pais_vazio_fracao_digitada")
        << QStringLiteral("edtCodPais") << QStringLiteral("codpais") << QStringLiteral("12,5") << true << true
        << QStringLiteral("'12,5' não é um valor válido para este campo.") << QVariant();
}

// The figure is put into the field, the field is left, and then either it is saved or refused
// twice with the same words. The column is read at the end, so both a value cut short and a
// default written over an empty column would show.
void TestClientes::figuraColadaNaoECortada()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QString, pasted);
    QFETCH(bool, typed);
    QFETCH(bool, empty);
    QFETCH(QString, refusal);
    QFETCH(QVariant, stored);
    // When the row asks for an empty column the money fields are left out and stay null. Otherwise
    // they hold 5, a value no row enters, so finding it again means nothing was written.
    tests::exec(empty ? QStringLiteral("insert into cadcliente (cliente, codmunicipio) values ('ANA', '3550308')")
                      : QStringLiteral("insert into cadcliente (cliente, limcred, descontomiudeza, descontocorrente, "
                                       "codmunicipio) values ('ANA', 5, 5, 5, '3550308')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus(Qt::MouseFocusReason);
    if (typed) {
        edit->selectAll();
        QTest::keyClicks(edit, pasted);
    } else {
        paste(edit, pasted);
    }
    // The field must hold the text complete before it is judged. A limit on its length would cut
    // the figure right here, and what is left could pass as a valid smaller one.
    QCOMPARE(edit->text(), pasted);
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(tests::dialogs().takeTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    if (!refusal.isEmpty()) {
        // The refused text stays in the field, so the clerk can mend it. Salvar is then tried with
        // the same text and must refuse again, since a refusal on leaving does not by itself keep
        // the clerk from saving.
        QCOMPARE(edit->text(), pasted);
        tests::dialogs().answer(Button::Ok);
        if (typed)
            QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        else
            w.btnSalvarClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
        QCOMPARE(edit->text(), pasted);
        w.btnCancelar->click();
    } else {
        w.btnSalvarClick();
        QVERIFY(!w.isEditing());
    }
    const QVariant now = tests::scalar(QStringLiteral("select %1 from cadcliente").arg(column));
    if (stored.isNull())
        QVERIFY2(now.isNull(), qPrintable(now.toString()));
    else
        QCOMPARE(now.toDouble(), stored.toDouble());
}

// Works on the full table of municipalities, without a customer window: the opener takes the part
// of the window that asked and logs what it is given.
void TestClientes::municipiosReaisPorNome()
{
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from u_nfe_municipios")).toInt(), 5570);
    PickOpener opener;
    auto *search = new TfrmProcMunicipios(&opener);
    search->prepare(opener.target(QStringLiteral("TfrmProcMunicipios")));
    search->MaskEdit2->setText(QStringLiteral("CAMPINA GRANDE"));
    QStringList found;
    for (search->query()->First(); !search->query()->Eof(); search->query()->Next())
        found << search->query()->FieldByName(QStringLiteral("nome")).AsString() + u'/'
                     + search->query()->FieldByName(QStringLiteral("uf")).AsString();
    // The search goes by the beginning of the name, without regard to capitals, so the longer name
    // comes along. The state tells towns apart.
    QCOMPARE(found, (QStringList{QStringLiteral("Campina Grande/PB"),
                                 QStringLiteral("Campina Grande do Sul/PR")}));
    // Taken as a plain character and not as a wildcard: no town has a percent sign in its name, so
    // the list is empty. As a wildcard it would list them all.
    search->MaskEdit2->setText(QStringLiteral("%"));
    QCOMPARE(search->query()->RecordCount(), 0);
    search->MaskEdit2->setText(QStringLiteral("BRASÍLIA"));
    QTest::keyClick(search->DBGrid1, Qt::Key_Return);
    QCOMPARE(opener.log.first(), QStringLiteral("fill TfrmProcMunicipios 5300108"));
    delete search;
}

// The customer and the species at their columns' full width, with titles
// of millions, open and settled: every text of the analysis keeps to its
// place and to the paper.
void TestClientes::analiseDeCreditoNaLarguraCheia()
{
    // One title is open and one settled, so both sections of the analysis are printed, with
    // amounts of seven digits before the comma next to texts at full width.
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, cpf, endereco, numero, bairro, cidade, uf, tel1, "
        "tel2, limcred) values (5, 'JOSÉ PEREIRA', '123.456.789-09', 'RUA A', '10', 'CENTRO', "
        "'SÃO PAULO', 'SP', '(11)1111-1111', '(11)2222-2222', 9999999.99)"));
    tests::exec(QStringLiteral(
        "insert into contasreceber (codcli, numped, dtfaturamento, dtvencimento, dtquitacao, vlliq, "
        "moeda, moedaorig, avulso) values "
        "(5, 2, '2026-03-01', '2026-03-16', null, 9999999.99, 1, 1, 'N'),"
        "(5, 3, '2026-01-01', '2026-02-01', '2026-02-04', 9999999.99, 1, 1, 'N')"));
    // Done after the rows exist, as it widens what is stored. The photo is left out because it is
    // no text to print.
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadmoeda")}, {QStringLiteral("foto")});
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.DBGrid1DblClick();
    tests::dialogs().answer(Button::No); // also the settled titles
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, QStringLiteral("WWW")));
    tests::dialogs().take();
}

// Four titles cover the cases: one overdue paid by cheque, one due today, one settled three days
// late and one whose species is gone. The screen totals are checked first, then the whole printed
// page, then the screen again.
void TestClientes::analiseDeCreditoEImpressao()
{
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, cpf, endereco, numero, bairro, cidade, uf, tel1, "
        "tel2, limcred) values (5, 'JOSÉ PEREIRA', '123.456.789-09', 'RUA A', '10', 'CENTRO', "
        "'SÃO PAULO', 'SP', '(11)1111-1111', '(11)2222-2222', 1000)"));
    // Species 99 was deleted after its title was written.
    tests::writtenBeforeGone({{tests::Register::Species, 99}}, [] {
        tests::exec(QStringLiteral(
            "insert into contasreceber (codcli, numped, dtfaturamento, dtvencimento, dtquitacao, vlliq, "
            "moeda, moedaorig, avulso, StatusCH) values "
            "(5, 1, '2026-02-01', '2026-03-06', null, 150, 2, 2, 'N', 'CD3'),"
            "(5, 2, '2026-03-01', '2026-03-16', null, 100, 1, 1, 'N', null),"
            "(5, 3, '2026-01-01', '2026-02-01', '2026-02-04', 200, 1, 1, 'N', null),"
            "(5, 4, '2026-03-01', '2026-04-01', null, 50, 99, 99, 'N', null)"));
    });
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.DBGrid1DblClick();
    // Three titles are open, but the join with the species drops number 4. So the open total is
    // 150 + 100 = 250.
    QCOMPARE(w.qryAberto->RecordCount(), 2); // the species 99 has no row: not counted
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("250,00"));
    // On 16/03 only the title due on 06/03 is late; the one due that same day does not count yet.
    // Hence 150 and a single title.
    QCOMPARE(w.lblTotAtraso->text(), QStringLiteral("150,00"));
    QCOMPARE(w.lblQtAtrasados->text(), QStringLiteral("1"));
    QCOMPARE(w.lblTotQuitado->text(), QStringLiteral("200,00"));
    // Purchases are open plus settled, 250 + 200 = 450. The balance on the next line is the limit
    // less what is open, 1000 - 250 = 750; settled titles do not use up the limit.
    QCOMPARE(w.lblTotCompras->text(), QStringLiteral("450,00"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("750,00"));
    QVERIFY(w.sbFiaCliente->isEnabled());

    // Leaves the cheque title out of the printout: the page lists one open title, of 100,00, where
    // the screen shows two that add up to 250,00.
    w.CheckBox1->setChecked(true);
    QString dump;
    QList<int> red;
    tests::dialogs().answer(Button::No); // also the settled titles
    // The preview exists only while it is open, so its text and red lines are copied out in the
    // handler and compared after the click returns.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        dump = dumpOf(d);
        red = redLines(d);
        return 0;
    });
    w.btnImprimir->click();
    QCOMPARE(dump, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..18+6        128  Nao Colocar o Cheque Pre-datado\n"
        u"01  23+9..66+1       8  Analise de Credito\n"
        u"03  1..22           32  Cliente.: JOSE PEREIRA\n"
        u"03  50..73          32  CPF.....: 123.456.789-09\n"
        u"04  1..19           32  Endereco: RUA A, 10\n"
        u"04  50..86          32  Telefone: (11)1111-1111/(11)2222-2222\n"
        u"05  1..16           32  Bairro..: CENTRO\n"
        u"05  50..73          32  Cidade..: SAO PAULO - SP\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"08  1..60            8  Contas Receber em Aberto:\n"
        u"10  1..5            32  Moeda\n"
        u"10  30..38          32  Dt.Fatur.\n"
        u"10  45..54          32  Vencimento\n"
        u"10  64..69          32  Atraso\n"
        u"10  91..95          32  Valor\n"
        u"11  1..8            32  DINHEIRO\n"
        u"11  30..39          32  01/03/2026\n"
        u"11  45..54          32  16/03/2026\n"
        u"11  69..70          32  00\n"
        u"11  90..95          32  100,00\n"
        u"13  1..55+2          8  Contas Receber Quitado:\n"
        u"15  1..5            32  Moeda\n"
        u"15  30..38          32  Dt.Fatur.\n"
        u"15  45..54          32  Vencimento\n"
        u"15  64..69          32  Atraso\n"
        u"15  91..95          32  Valor\n"
        u"16  1..8            32  DINHEIRO\n"
        u"16  30..39          32  04/02/2026\n"
        u"16  45..54          32  01/02/2026\n"
        u"16  69..70          32  03\n"
        u"16  90..95          32  200,00\n"
        u"18  1..7            33  Resumo:\n"
        u"19  1..11+9         64  Total em Compras:\n"
        u"19  22+1..25+3      64  450,00\n"
        u"19  40..50+9        64  Total em Aberto.:\n"
        u"19  62+1..65+3      64  100,00\n"
        u"19  70..80+9        64  Total em Atraso.:\n"
        u"19  93+2..95        64  0,00\n"
        u"20  1..11+9         64  Total Quitado...:\n"
        u"20  22+1..25+3      64  200,00\n"
        u"20  40..50+9        64  Maximo Atraso...:\n"
        u"20  65..65+4        64  03\n"
        u"20  70..80+9        64  Qtde. Atrasados.:\n"
        u"20  95+6..96        64  00\n"
        u"22  1..11+9         64  Lim. Credito....:\n"
        u"22  20+7..25+3      64  1.000,00\n"
        u"23  1..11+9         64  Lim. Utilizado..:\n"
        u"23  22+1..25+3      64  100,00\n"
        u"24  1..11+9         64  Lim. Disponivel.:\n"
        u"24  22+1..25+3      64  750,00\n"));
    // Titles due today or overdue: in red on the drawn page.
    QCOMPARE(red, (QList<int>{11, 16}));
    // The printout was narrowed by the check box, but the screen must come back to both open
    // titles and their total.
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("250,00"));
    QCOMPARE(w.qryAberto->RecordCount(), 2);
}

// Enter in the list shows the customer without reading his titles, while a double-click reads
// them. The test goes back and forth between the two to see that figures are never shown under
// another customer's name.
void TestClientes::enterNaoCarregaAnaliseDeCredito()
{
    CurrentMensagensFinanc = QStringLiteral("N");
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, limcred) values "
                               "(5, 'ANA', 1000), (6, 'BIA', 0)"));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, dtfaturamento, "
                               "dtvencimento, vlliq, moeda, moedaorig, avulso) values "
                               "(5, 1, '2026-03-01', '2026-03-10', 250, 1, 1, 'N')"));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return); // ANA
    QVERIFY(!w.qryAberto->Active());
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("0,00"));
    QVERIFY(!w.sbFiaCliente->isEnabled());
    w.DBGrid1DblClick();
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("250,00"));
    // The limit of 1000 less the open title of 250. The title is six days late on 16/03, yet the
    // longest delay below has no number, so that label does not count titles still open.
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("750,00"));
    QCOMPARE(w.lblMaxAtraso->text(), QStringLiteral(" dias"));
    QVERIFY(w.sbFiaCliente->isEnabled()); // from the double-click only
    // Enter on ANA again keeps her analysis; on BIA it no longer shows ANA's titles.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("250,00"));
    // Moves the list to BIA and opens her with Enter. The titles read for ANA must be closed and
    // the totals zeroed, or her 250,00 would stand beside BIA's name.
    w.list()->Next();
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.edtCliente->text(), QStringLiteral("BIA"));
    QVERIFY(!w.qryAberto->Active());
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("0,00"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("0,00"));
    QVERIFY(!w.sbFiaCliente->isEnabled());
    // The printout is always of the customer on screen.
    QString dump;
    tests::dialogs().answer(Button::No);
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        dump = dumpOf(d);
        return 0;
    });
    // Called directly because the flag "N" disables the button, and click() on a disabled button
    // does nothing.
    w.btnImprimirClick();
    QVERIFY(dump.contains(QStringLiteral("Cliente.: BIA")));
    QVERIFY(!dump.contains(QStringLiteral("Contas Receber em Aberto:")));
    QVERIFY(dump.contains(
        QStringLiteral("64  Total em Compras:\n11  23+5..25+3      64  0,00\n")));
}

void TestClientes::pedidoDoTitulo_data()
{
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("shown"); // header labels, then the grid's rows
    // Takes the order number, the settlement date and the loose-title mark. The date goes in as
    // SQL, either the word null or a date with its quotes, so one text serves for open and settled
    // titles.
    const QString title = QStringLiteral(
        "insert into contasreceber (codcli, numped, dtfaturamento, dtvencimento, dtquitacao, "
        "vlliq, moeda, moedaorig, avulso) values (5, %1, '2026-03-11', '2026-04-11', %2, 100, 1, "
        "'1', '%3')");
    // Five header labels, then one text per item with its cells joined by bars. The item's price
    // times the quantity gives its value, 2 x 617,25 = 1.234,50, and with the 80,00 of the other
    // item the order comes to 1.314,50.
    const QStringList order{QStringLiteral("77"), QStringLiteral("10/03/2026"),
                            QStringLiteral("11/03/2026"), QStringLiteral("JOSÉ PEREIRA"),
                            QStringLiteral("1.314,50"),
                            QStringLiteral("901|ANEL OURO|617,25|2|1.234,50"),
                            QStringLiteral("902|BRINCO|80,00|1|80,00")};
    QTest::newRow("aberto abre a consulta 2")
        << false << title.arg(u"77", u"null", u"N") << "TfrmPedidoConsulta2" << order;
    QTest::newRow("quitado abre a consulta")
        << true << title.arg(u"77", u"'2026-03-15'", u"N") << "TfrmPedidoConsulta" << order;
    // The title points to order 78, which is not in the table. The window opens all the same, with
    // its five labels empty and no items.
    QTest::newRow("pedido que não existe mais: vazio")
        << false << title.arg(u"78", u"null", u"N") << "TfrmPedidoConsulta2"
        << QStringList{QString(), QString(), QString(), QString(), QString()};
    QTest::newRow("avulso não abre")
        << false << title.arg(u"0", u"null", u"S") << QString()
        << QStringList{QStringLiteral("Este lançamento é avulso, não está vinculado a um pedido.")};
    // The title is open, so the list of settled ones is empty and Return there has no title to
    // work on.
    QTest::newRow("sem título não abre")
        << true << title.arg(u"77", u"null", u"N") << QString()
        << QStringList{QStringLiteral("Não há item selecionado")};
}

void TestClientes::pedidoDoTitulo()
{
    QFETCH(bool, settled);
    QFETCH(QString, seed);
    QFETCH(QString, window);
    QFETCH(QStringList, shown);
    tests::exec(
        QStringLiteral("insert into cadcliente (codcli, cliente) values (5, 'JOSÉ PEREIRA')"));
    // The products cost 999 in the register, unlike in the order, so the window shows whether it
    // takes the price from the item sold.
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, punit) values "
                               "(901, 'ANEL OURO', 999), (902, 'BRINCO', 999) on duplicate key update descricao = values(descricao), punit = values(punit)"));
    // The order has no customer name of its own. The name expected in the window can only come
    // from the customer register, through code 5.
    tests::exec(QStringLiteral("insert into pedido (numped, codcli, cliente, dtpedido, dtfatura, "
                               "vlliquido) values (77, 5, null, '2026-03-10', '2026-03-11', "
                               "1314.5)"));
    // The last item belongs to order 76, for the same customer and product. It must not appear
    // among the items of 77.
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, "
                               "vlliq) values (77, 5, 901, 2, 617.25, 1234.5), "
                               "(77, 5, 902, 1, 80, 80), (76, 5, 902, 1, 80, 80)"));
    tests::exec(seed);
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The titles are read on the double-click only; with Enter both lists would be empty and no
    // order could be opened.
    w.DBGrid1DblClick();
    QStringList seen;
    if (!window.isEmpty()) {
        tests::dialogs().onModal(window, [&](QDialog *d) {
            // Both order windows derive from this base, which holds the labels and the grid, so
            // one handler reads either of them. Which of the two opened is decided by the name it
            // is registered under.
            auto *view = static_cast<PedidoConsultaBase *>(d);
            for (QLabel *l : {view->lblNumped, view->lblDtPedido, view->lblDtFatura,
                              view->lblCliente, view->lblValor})
                seen << l->text();
            const QAbstractItemModel *m = view->DBGrid1->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                seen << cells.join(u'|');
            }
            return 0;
        });
    } else {
        tests::dialogs().answer(Button::Ok);
    }
    w.PageControl2->setCurrentIndex(settled ? 1 : 0);
    // Open titles are on the first page in DBGrid3 and settled ones on the second in DBGrid2, so
    // page and grid have to be chosen together.
    QTest::keyClick(settled ? w.DBGrid2 : w.DBGrid3, Qt::Key_Return);
    QCOMPARE(window.isEmpty() ? tests::dialogs().takeTexts() : seen, shown);
}

// Prints the card of one customer with two purchases. The items are found by their customer code
// and carry their own dates; no order is inserted for them.
void TestClientes::fichaDeClienteImpressa()
{
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, endereco, cidade, bairro, uf, cep, cnpj, ie, "
        "tipofj, periodicidade) values (6, 'JOIAS LTDA', 'AV B', 'CAMPINAS', 'CAMBUI', 'SP', "
        "'13.000-000', '11.222.333/0001-81', '244.000.000.111', 'J', 5)"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, referencia) values "
                               "(901, 'ANEL OURO', 'AN0001') on duplicate key update "
                               "descricao = 'ANEL OURO'"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, dtpedido, qt, "
                               "vlliq) values (10, 6, 901, '2026-03-10', 2, 1234.5), "
                               "(11, 6, 901, '2026-03-12', 1, 80)"));
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    // The card is loaded here and not by showing the window, which stays hidden for the whole
    // test.
    w.prepare(CustomerCard{6});
    // Five days after 16/03 is Saturday the 21st, so the visit goes to Monday the 23rd, by the
    // same rule proximaVisita() checks.
    QCOMPARE(w.DtProxVisita->text(), QStringLiteral("23/03/2026"));
    QCOMPARE(w.qryGrid->RecordCount(), 2);
    QString dump;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        dump = dumpOf(d);
        return 0;
    });
    w.btnImprimir->click();
    // The newest purchase comes first, 12/03 before 10/03, although it was inserted last. The
    // total is 80,00 + 1.234,50 = 1.314,50.
    QCOMPARE(dump, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  27+3..64+7       8  Ficha de Cliente\n"
        u"04  5..15+2         64  Nome: JOIAS LTDA\n"
        u"05  5..13+8         64  Endereco: AV B\n"
        u"05  60..69+5        64  Cep: 13.000-000\n"
        u"06  5..15+2         64  Cidade: CAMPINAS\n"
        u"06  60..68+8        64  Bairro: CAMBUI\n"
        u"06  80..86          64  Estado: SP\n"
        u"07  5..20+8         64  CNPJ: 11.222.333/0001-81\n"
        u"07  60..72+3        64  IE: 244.000.000.111\n"
        u"08  5..20+8         64  Prox. Visita: 23/03/2026\n"
        u"09  2..12           32  Data Visita\n"
        u"09  15..23          32  Descricao\n"
        u"09  75..77          32  Qnt\n"
        u"09  87..96          32  Valor liq.\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  2..11           32  12/03/2026\n"
        u"11  15..23          32  ANEL OURO\n"
        u"11  75..75          32  1\n"
        u"11  92..96          32  80,00\n"
        u"12  2..11           32  10/03/2026\n"
        u"12  15..23          32  ANEL OURO\n"
        u"12  75..75          32  2\n"
        u"12  89..96          32  1.234,50\n"
        u"13  82..96          33  Total: 1.314,50\n"));
}

// The addresses go into a script in the page as texts between double quotes. The page is checked
// first as a string and then as the file the window writes and hands to the browser.
void TestClientes::mapaEscapaEndereco()
{
    const QString page = mapPage(QStringLiteral("RUA X , 1 , SP , SP"),
                                 QStringLiteral("RUA D'ÁGUA \"2\" </script><b> , 5 , SÃO PAULO , SP"),
                                 QStringLiteral("abc-123"));
    QVERIFY(page.contains(QStringLiteral("origem = \"RUA X , 1 , SP , SP\";")));
    // The quotes need a backslash to not end the text, and "</script>" becomes "<\/script>"
    // because a browser closes the script at the first such tag, even inside a text. The
    // apostrophe and the "<b>" do no harm there and stay as they are.
    QVERIFY(page.contains(
        QStringLiteral("destino = \"RUA D'ÁGUA \\\"2\\\" <\\/script><b> , 5 , SÃO PAULO , SP\";")));
    QVERIFY(page.contains(QStringLiteral("key='abc-123'")));
    QVERIFY(page.contains(QStringLiteral(" - Traçar rota</title>")));

    // The route starts at the company's own address. The row is updated, not inserted, so company
    // 1 must already be in the database.
    tests::exec(QStringLiteral("update cadempresa set endereco = 'AV PAULISTA', numero = '1000', "
                               "cidade = 'SÃO PAULO', uf = 'SP' where codempresa = 1"));
    QDialog owner;
    TfrmMapaCliente w(&owner);
    w.prepare(RouteDestination{QStringLiteral("RUA \"A\" , 1 , CAMPINAS , SP")});
    QCOMPARE(w.edtOrigem->text(), QStringLiteral("AV PAULISTA , 1000 , SÃO PAULO , SP"));
    // Exactly one page was opened, the local file written by prepare(). The comparison holds
    // because init() emptied the list before this test.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(TfrmMapaCliente::pagePath())});
    QFile file(TfrmMapaCliente::pagePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is read as Latin-1, so the accent in "SÃO PAULO" compares equal only if the page
    // was written in that encoding.
    const QString written = QString::fromLatin1(file.readAll());
    QVERIFY(written.contains(QStringLiteral("destino = \"RUA \\\"A\\\" , 1 , CAMPINAS , SP\";")));
    QVERIFY(written.contains(QStringLiteral("origem = \"AV PAULISTA , 1000 , SÃO PAULO , SP\";")));
}

TARVELO_TEST_MAIN(TestClientes)
#include "tst_clientes.moc"
