/*
 * Drives the supplier register and the supplier search dialog as a user would, with clicks, keys,
 * typed text and focus changes, then compares widget states, recorded dialogs and table rows.
 * init() resets the tables before each test function and each data row, so a test seeds its own
 * rows first and builds the form afterwards. The data functions hand step names, seed statements
 * and expected results to the function they are named after. Answers to message boxes are queued
 * before the action that raises them, and the recorded boxes are taken for comparison once it is
 * over.
 */
#include "tests/support/widgets.h"

#include "core/finance/moneyplaces.h"

#include <QApplication>

#include "registers/customers/tfrmcadastrofornecedores.h"
#include "registers/customers/tfrmpesquisafornecedores.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

using platform::Button;

// excluir_data() has a column of this type, and test data can carry a type only when Qt's
// meta-type system knows it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(platform::Button)

class TestFornecedores : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() and cleanup() around each data row as well as each plain test, so the
    // rows of passos() or excluir() all start from the same reset tables.
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void novoSalvarComPadroes();
    void passos_data();
    void passos();
    void esc_data();
    void esc();
    void tituloDaListagemVoltaAoPrimeiro();
    void coresAoEntrarESair();
    void semNomeNaoGrava();
    void documentos_data();
    void documentos();
    void excluir_data();
    void excluir();
    void pesquisaEntregaCodigoEBuscaLiteral();
    void lancamentosDoFornecedor();
};

void TestFornecedores::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadfornec"), QStringLiteral("contaspagar"),
                     QStringLiteral("cadcontagerencial"), QStringLiteral("nfentradas"), QStringLiteral("portador"),
                     QStringLiteral("pedidocompra")});
    // Products and currencies are not truncated; what excluir() adds to them is undone instead. A
    // product or currency 90 still naming supplier 4 would make the "livre: exclui" row end in a
    // refusal.
    tests::exec(QStringLiteral("update cadprod set codfornec = null"));
    tests::exec(QStringLiteral("delete from cadmoeda where codmoeda = 90"));
}

void TestFornecedores::novoSalvarComPadroes()
{
    TfrmCadastroFornecedores w;
    w.show();
    // Focus moves between children only in the active window. Without this, setFocus() would not
    // set off the work the form does when a field is entered or left.
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    // edtCodFortes is open even while browsing, whereas the name waits for Novo or Alterar.
    // passos() holds both to the same rule in each of its states.
    QVERIFY(w.edtCodFortes->isEnabled());
    QVERIFY(!w.edtFornecedor->isEnabled());
    w.btnNovo->click();
    type(w.edtFornecedor, QStringLiteral("ouro fino ltda"));
    w.edtCnpj->setFocus();
    type(w.edtCnpj, QStringLiteral("11222333000181"));
    // Leaving the CNPJ field is what makes the form act on it, so the focus has to move on before
    // the CPF box can be found shut.
    w.edtFantasia->setFocus();
    QVERIFY(!w.edtCpf->isEnabled());
    w.btnSalvar->click();
    // concat_ws leaves out nulls, so a default that was not stored would shorten the string
    // instead of showing as an empty part. The name goes in as typed in lower case and comes back
    // in capitals, and the fourteen digits come back punctuated.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', fornecedor, cgc, ativo, codpais, "
                                          "prazoentrega, diasentregamercadoria) from cadfornec"))
                 .toString(),
             QStringLiteral("OURO FINO LTDA|11.222.333/0001-81|S|1058|0|0"));
    // The listing is read again only when the user types.
    QCOMPARE(w.list()->RecordCount(), 0);
    w.edtPesquisa->setText(QStringLiteral("OURO"));
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("1"));
    // Typing in the search box is enough to open Alterar and Cancelar, with no row chosen. The
    // "filtro" rows of passos_data() rest on the same behaviour.
    QVERIFY(w.btnAlterar->isEnabled() && w.btnCancelar->isEnabled());
}

namespace {

// The expected lists in this file name their buttons in this order. QStringList comparison is
// order-sensitive, so a new button must take the same place here and in those lists.
const QStringList kButtons{QStringLiteral("btnNovo"),     QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),   QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"),  QStringLiteral("btnSair")};

} // namespace

// Each step sets the buttons by hand; Editar then edits the row the record is
// on, which is the chosen supplier or, when none was chosen, the first one.
void TestFornecedores::passos_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("fieldsOpen");
    QTest::addColumn<QString>("code");
    // Splits a list of button names at single spaces; a doubled space would add an empty name and
    // fail the comparison.
    const auto on = [](const QString &names) { return names.split(u' '); };
    // Nothing is chosen yet, but the label already shows 4: the record stands on the first
    // supplier as soon as the form opens.
    QTest::newRow("abertura") << QStringList{} << on("btnNovo btnSair") << false << "4";
    // The filter leaves only supplier 5 in the listing while the label stays at 4. Filtering
    // narrows the grid and does not move the record shown on the details page.
    QTest::newRow("filtro oferece editar e cancelar")
        << QStringList{"filtro"} << on("btnNovo btnAlterar btnCancelar btnSair") << false << "4";
    QTest::newRow("escolha sem filtro")
        << QStringList{"escolhe"} << on("btnNovo btnAlterar btnSair") << false << "4";
    // Return takes the grid's current row, which under the filter is supplier 5, so the code goes
    // from 4 to 5.
    QTest::newRow("filtro e escolha") << QStringList{"filtro", "escolhe"}
                                      << on("btnNovo btnAlterar btnCancelar btnSair") << false
                                      << "5";
    QTest::newRow("cancelar depois do filtro")
        << QStringList{"filtro", "cancelar"} << on("btnNovo btnSair") << false << "4";
    // A new supplier has no code before it is saved, so the label is blank.
    QTest::newRow("novo") << QStringList{"novo"} << on("btnSalvar btnCancelar") << true << "";
    // With "beta" in the filter the grid shows only supplier 5, yet Alterar opens supplier 4,
    // because the record has not moved from the first one. Compare the next row, where "escolhe"
    // moves it to 5 first.
    QTest::newRow("editar sem escolher edita o primeiro")
        << QStringList{"filtro", "editar"} << on("btnSalvar btnCancelar btnExcluir") << true
        << "4";
    QTest::newRow("editar o escolhido")
        << QStringList{"filtro", "escolhe", "editar"} << on("btnSalvar btnCancelar btnExcluir")
        << true << "5";
    QTest::newRow("salvar") << QStringList{"filtro", "escolhe", "editar", "salvar"}
                            << on("btnNovo btnSair") << false << "5";
    // Cancelling drops the edit but not the position: the label keeps 5 and does not fall back to
    // the first supplier.
    QTest::newRow("cancelar a edicao") << QStringList{"filtro", "escolhe", "editar", "cancelar"}
                                       << on("btnNovo btnSair") << false << "5";
}

void TestFornecedores::passos()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    QFETCH(bool, fieldsOpen);
    QFETCH(QString, code);
    // The delivery days start at 10 and 12, so the zero read back after "salvar" can only come
    // from the save. Neither supplier has a CNPJ, which is why edtCpf opens together with the
    // other fields when editing starts.
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, "
                               "diasentregamercadoria) "
                               "values (4, 'ALFA JOIAS', 10), (5, 'BETA METAIS', 12)"));
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.list()->RecordCount(), 2);
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("2"));
    for (const QString &step : steps) {
        if (step == u"filtro") {
            w.PageControl1->setCurrentWidget(w.tsListagem);
            // The text is typed in lower case and the box turns it into capitals. One of the two
            // suppliers then remains, and the label counts the filtered rows, not the table.
            type(w.edtPesquisa, QStringLiteral("beta"));
            QCOMPARE(w.edtPesquisa->text(), QStringLiteral("BETA"));
            QCOMPARE(w.lblQuantidade->text(), QStringLiteral("1"));
        } else if (step == u"escolhe") {
            QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        } else if (step == u"novo") {
            w.btnNovo->click();
        } else if (step == u"editar") {
            w.btnAlterar->click();
        } else if (step == u"salvar") {
            // A delivery time left empty is stored as zero.
            w.edtPrazoEntrega->setFocus();
            // Typing an empty string clears the 12 of supplier 5. This step fits only sequences
            // that chose supplier 5 beforehand, as the query below reads that code.
            type(w.edtPrazoEntrega, QString());
            w.btnSalvar->click();
            QCOMPARE(tests::scalar(QStringLiteral("select diasentregamercadoria from cadfornec "
                                                  "where codfornec = 5"))
                         .toInt(),
                     0);
        } else if (step == u"cancelar") {
            w.btnCancelar->click();
        }
    }
    QCOMPARE(enabledButtons(&w, kButtons), enabled);
    // Only these steps must end on the details page. For a sequence ending in any other step, such
    // as "salvar" or "filtro", the current page is left unchecked.
    const QStringList showingDetails{QStringLiteral("escolhe"), QStringLiteral("novo"),
                                     QStringLiteral("editar")};
    if (!steps.isEmpty() && showingDetails.contains(steps.last()))
        QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblCodigo->text(), code);
    for (QWidget *field : QList<QWidget *>{w.edtFornecedor, w.edtPrazoEntrega, w.rgAtivo,
                                           w.edtSuframa, w.edtCpf})
        QCOMPARE(field->isEnabled(), fieldsOpen);
    QVERIFY(w.edtCodFortes->isEnabled());
}

void TestFornecedores::esc_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("closes");
    QTest::newRow("navegando fecha") << false << true;
    QTest::newRow("incluindo nao fecha") << true << false;
}

void TestFornecedores::esc()
{
    QFETCH(bool, inserting);
    QFETCH(bool, closes);
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    if (inserting)
        w.btnNovo->click();
    // The key goes to the form, not to a field. While browsing it closes the window; during an
    // insertion it must leave it open, so that a half-typed supplier is not lost.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.isVisible(), !closes);
}

void TestFornecedores::tituloDaListagemVoltaAoPrimeiro()
{
    // In code order the names run GAMA, ALFA, BETA. The first click on the code title sorts
    // ascending and puts GAMA first; the second reverses the order and puts BETA first.
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(1, 'GAMA'), (2, 'ALFA'), (3, 'BETA')"));
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QHeaderView *header = w.DBGrid1->horizontalHeader();
    // The point lies five pixels inside the left edge of the first title and halfway down. The
    // clicks below go to header->viewport() because a scroll area receives its mouse events there.
    const QPoint codeTitle(header->sectionViewportPosition(0) + 5, header->height() / 2);
    const auto current = [&] {
        return w.list()->FieldByName(QStringLiteral("fornecedor")).AsString();
    };
    // The record is sent to the end before each click, so that going back to the first row is left
    // to the click.
    w.list()->Last();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, codeTitle);
    QCOMPARE(current(), QStringLiteral("GAMA"));
    w.list()->Last();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, codeTitle);
    QCOMPARE(current(), QStringLiteral("BETA"));
}

void TestFornecedores::coresAoEntrarESair()
{
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The fields are disabled while browsing, and a disabled widget cannot take the focus, so a
    // new record is opened before walking through them.
    w.btnNovo->click();
    type(w.edtFornecedor, QStringLiteral("PRATA SA"));
    // edtNumero is left out on purpose: it is where the focus goes after each field, and it must
    // not turn yellow itself.
    const QList<QLineEdit *> painted{w.edtFornecedor, w.edtEndereco, w.edtBairro, w.edtCidade,
                                     w.edtUf,         w.edtCep,      w.edtCnpj,   w.edtIe,
                                     w.edtCpf,        w.edtContato,  w.edtFantasia};
    const auto base = [](QWidget *field) { return field->palette().color(QPalette::Base); };
    for (QLineEdit *field : painted) {
        field->setFocus();
        QCOMPARE(base(field), QColor(Qt::yellow));
        w.edtNumero->setFocus();
        QCOMPARE(base(field), QColor(Qt::white));
    }
    // The last turn of the loop left the focus on edtNumero, so this reads its colour while it is
    // the focused field.
    QVERIFY(base(w.edtNumero) != QColor(Qt::yellow));
    // The walk entered and left the CNPJ and CPF fields while they were blank, and neither may
    // warn about that.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
}

void TestFornecedores::semNomeNaoGrava()
{
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    // The box comes up during the click on Salvar, so its answer has to be queued beforehand.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).text, QStringLiteral("Por favor, digite o nome do fornecedor."));
    QCOMPARE(shown.at(0).title, QStringLiteral("Atenção"));
    QCOMPARE(shown.at(0).icon, platform::Icon::Error);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfornec")).toInt(), 0);
    // The refusal keeps the insertion open, so the user can add the name and save again.
    QVERIFY(w.isEditing());
}

void TestFornecedores::documentos_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("cpfEnabled");
    const QStringList none;
    const QStringList cnpjWrong{QStringLiteral("Existe um erro do CNPJ informado")};
    const QStringList cpfWrong{QStringLiteral("Existe um erro do CPF informado")};
    // The check digits of 112223330001 come to 81: the first weighted sum is 102, which leaves 3
    // when divided by 11 and gives 8; the second is 120, which leaves 10 and gives 1. The next row
    // ends in 82 and so fails on its last digit.
    QTest::newRow("cnpj certo trava cpf") << "cnpj" << "11222333000181" << none << false;
    // The CPF box shuts although the number is wrong: what counts is that a CNPJ was entered, not
    // that it is valid.
    QTest::newRow("cnpj errado avisa") << "cnpj" << "11222333000182" << cnpjWrong << false;
    // Fourteen zeros count as no CNPJ at all: no warning, and the CPF stays open, just as for a
    // blank field.
    QTest::newRow("cnpj zerado libera cpf") << "cnpj" << "00000000000000" << none << true;
    QTest::newRow("cnpj em branco") << "cnpj" << "" << none << true;
    QTest::newRow("cnpj incompleto avisa") << "cnpj" << "1122" << cnpjWrong << false;
    // For 123456789 the first sum is 210, which leaves 1 when divided by 11; a remainder below 2
    // gives the digit 0. The second sum is 255, which leaves 2 and gives 9. That is why 09 passes
    // and the 00 further down is refused.
    QTest::newRow("cpf certo") << "cpf" << "12345678909" << none << true;
    // The sums here are 295 and 347. They leave 9 and 6 when divided by 11, which gives the digits
    // 2 and 5.
    QTest::newRow("cpf com digito zero") << "cpf" << "52998224725" << none << true;
    QTest::newRow("cpf errado avisa") << "cpf" << "12345678900" << cpfWrong << true;
}

void TestFornecedores::documentos()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(bool, cpfEnabled);
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtFornecedor, QStringLiteral("PRATA SA"));
    QLineEdit *edit = field == u"cnpj" ? w.edtCnpj : w.edtCpf;
    edit->setFocus();
    type(edit, typed);
    // One Ok is queued for each expected warning and none for the silent rows. They must be in
    // place before the focus moves, since leaving the field is what runs the check.
    for (int i = 0; i < messages.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    w.edtIe->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(w.edtCpf->isEnabled(), cpfEnabled);
    // A wrong number only warns: the row can still be saved.
    QVERIFY(w.btnSalvar->isEnabled());
}

void TestFornecedores::excluir_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("editing");
    QTest::newRow("livre: exclui")
        << QString() << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Fornecedor excluído com sucesso!")}
        << 0 << false;
    // Answering No ends the edit and brings the buttons back to browsing. The refusals below
    // differ: the supplier stays and the form stays in edit.
    QTest::newRow("nao: aborta e desfaz a edicao")
        << QString() << Button::No
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Operação abortada com sucesso!")}
        << 1 << false;
    // Every money row that names a supplier holds it, as the schema's checks
    // list them.
    for (const finance::MoneyColumn &c : finance::moneyColumns()) {
        // qstrcmp compares the characters, where == would compare two pointers. Columns that refer
        // to other registers are skipped.
        if (qstrcmp(c.registerTable, "cadfornec") != 0)
            continue;
        // The row name joins table and column, so each column gets a case of its own, and a column
        // added to moneyColumns() for suppliers is covered without a change here. The seed sets
        // that one column to 4, the supplier excluir() creates, and leaves the rest to the table's
        // defaults. c.rows supplies the words of the refusal.
        QTest::addRow("%s.%s: recusa", c.table, c.column)
            << QStringLiteral("insert into %1 set %2 = 4").arg(QLatin1String(c.table), QLatin1String(c.column))
            << Button::Yes
            << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                           QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                          "%1 no código dele.").arg(QString::fromUtf8(c.rows))}
            << 1 << true;
    }
    // A card species' settlement books its fee to the species' supplier.
    QTest::newRow("moeda de cartão: recusa")
        << QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo, codfornec) values (90, 'VISA', 'CC', 4)")
        << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "moedas de cartão no código dele.")}
        << 1 << true;
    // The order counts as pending because it has no DtRecReal; the row after next fills that date
    // and the deletion goes through.
    QTest::newRow("pedido de compra pendente: recusa")
        << QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido) values (1, 4, '2026-03-10')")
        << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "pedidos de compra pendentes no código dele.")}
        << 1 << true;
    // One received is history: it holds nothing.
    QTest::newRow("pedido de compra recebido: exclui")
        << QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, DtRecReal) "
                          "values (1, 4, '2026-03-10', '2026-03-12')")
        << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Fornecedor excluído com sucesso!")}
        << 0 << false;
    // The update needs product 1 to exist, which excluir() sees to before it runs the seed.
    QTest::newRow("produto: recusa")
        << QStringLiteral("update cadprod set codfornec = 4 where codprod = 1")
        << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "produtos no código dele.")}
        << 1 << true;
    QTest::newRow("nota de entrada: recusa")
        << QStringLiteral("insert into nfentradas (codfornec, numnota, tipo) "
                          "values (4, 1520, 'AB')")
        << Button::Yes
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "notas fiscais no código dele.")}
        << 1 << true;
}

void TestFornecedores::excluir()
{
    QFETCH(QString, seed);
    QFETCH(Button, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    QFETCH(bool, editing);
    // The supplier is stored before the seed runs, since the seeds refer to code 4.
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (4, 'PRATA SA')"));
    // The product table is not emptied by init(), so the product may already be there from an
    // earlier row, and inserting it again would repeat its code.
    if (!tests::scalar(QStringLiteral("select count(*) from cadprod where codprod = 1")).toInt())
        tests::exec(QStringLiteral("insert into cadprod (codprod, descricao) values (1, 'ANEL')"));
    if (!seed.isEmpty())
        tests::exec(seed);
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Supplier 4 is the only row, so Return chooses it. Alterar has to follow, because Excluir is
    // enabled only while a stored supplier is being edited.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    // The changed name is there for the No case: at the end the field must show PRATA SA again,
    // which proves that the edit was undone and not merely closed.
    type(w.edtFornecedor, QStringLiteral("OUTRO NOME"));
    // Two boxes appear in each row of the data: the question, answered by the row, and then the
    // outcome, closed with Ok.
    tests::dialogs().answer(answer);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QStringList texts;
    for (const tests::RecordedDialog &box : shown) {
        texts << box.text;
        QCOMPARE(box.title, QStringLiteral("Atenção"));
    }
    QCOMPARE(texts, messages);
    QCOMPARE(shown.at(0).buttons, Button::Yes | Button::No);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfornec")).toInt(), left);
    QCOMPARE(w.isEditing(), editing);
    const QStringList buttons =
        editing ? QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                              QStringLiteral("btnExcluir")}
                : QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")};
    QCOMPARE(enabledButtons(&w, kButtons), buttons);
    if (answer == Button::No)
        QCOMPARE(w.edtFornecedor->text(), QStringLiteral("PRATA SA"));
}

void TestFornecedores::pesquisaEntregaCodigoEBuscaLiteral()
{
    // A supplier without a name is listed until the user types.
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(3, 'ALFA_1'), (5, 'ALFAX1'), (9, 'BETA'), (11, null)"));
    PickOpener opener;
    auto *dialog = new TfrmPesquisaFornecedores(&opener);
    dialog->prepare(opener.target(QStringLiteral("TfrmPesquisaFornecedores")));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pesquisa de Fornecedor"));
    QCOMPARE(dialog->SpeedButton3->text(), QStringLiteral("Sair"));
    QCOMPARE(dialog->query()->RecordCount(), 4);
    // Any part of the name: "A" is in ALFA_1, ALFAX1 and BETA.
    dialog->MaskEdit2->setText(QStringLiteral("A"));
    QCOMPARE(dialog->query()->RecordCount(), 3);
    dialog->MaskEdit2->setText(QStringLiteral("ET"));
    QCOMPARE(dialog->query()->RecordCount(), 1);
    dialog->MaskEdit2->setText(QStringLiteral("ALFA_"));
    QCOMPARE(dialog->query()->RecordCount(), 1);
    QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    // The code is delivered first and the follow-up runs after it, so whatever acts on the choice
    // already finds the field filled.
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmPesquisaFornecedores 3"),
                                      QStringLiteral("after TfrmPesquisaFornecedores")}));
    delete dialog;

    // The log is cleared so that an entry found below can only come from the second dialog, which
    // is left through Sair without a choice.
    opener.log.clear();
    dialog = new TfrmPesquisaFornecedores(&opener);
    dialog->prepare(opener.target(QStringLiteral("TfrmPesquisaFornecedores")));
    dialog->show();
    dialog->SpeedButton3->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(opener.log, QStringList{});
    delete dialog;
}

void TestFornecedores::lancamentosDoFornecedor()
{
    // Today is 16/03/2026. Titles of an account that no longer exists, of
    // another supplier and of an employee are not the supplier's list.
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values "
                               "(1, 'COMPRA DE MERCADORIAS'), (2, 'FRETES')"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(4, 'ALFA JOIAS'), (5, 'BETA METAIS')"));
    // Account 99 is put in place before its title is inserted and taken away right after, which
    // leaves a title whose account is gone. Moving either call would change what the lists are
    // tested against.
    tests::registered(tests::Register::Account, {99});
    tests::registered(tests::Register::Employee, {2});
    tests::exec(QStringLiteral(
        "insert into contaspagar (codfornec, codfunc, codconta, dtlancamento, dtvencimento, "
        "dtpagamento, valor, historico) values "
        "(4, null, 1, '2026-03-01', '2026-03-20', null, 1234.5, 'NF 10 PARC 2'),"
        "(4, null, 2, '2026-02-20', '2026-03-10', null, 80, 'FRETE NF 10'),"
        "(4, null, 1, '2026-01-10', '2026-02-10', '2026-02-15', 500, 'NF 9'),"
        "(4, null, 1, '2026-02-01', '2026-03-01', '2026-02-27', 300, 'NF 8'),"
        "(4, null, 99, '2026-03-01', '2026-03-05', null, 10, 'CONTA APAGADA'),"
        "(5, null, 1, '2026-03-01', '2026-03-12', null, 60, 'BETA NF 1'),"
        "(null, 2, 1, '2026-03-01', '2026-03-05', null, 900, 'OLERITE')"));
    tests::deregistered(tests::Register::Account, {99});
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(gridTitles(w.dbgAberto),
             (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Lançamento"),
                          QStringLiteral("Atraso"), QStringLiteral("Valor"),
                          QStringLiteral("Descrição"), QStringLiteral("Histórico")}));
    QCOMPARE(gridTitles(w.dbgQuitado).at(1), QStringLiteral("Pagamento"));
    // The paid list is brought to the front so that choosing a supplier has something to change:
    // the choice must return to the open titles.
    w.PageControl2->setCurrentWidget(w.tsQuitado);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.PageControl2->currentWidget(), w.tsAberto);
    // For an open title the delay runs from the due date to today: 10/03 to 16/03 gives 6, and
    // 20/03 gives -4, not yet due. The title due on 10/03 comes first although it was inserted
    // second.
    QCOMPARE(gridRows(w.dbgAberto),
             (QStringList{QStringLiteral("10/03/2026|20/02/2026|6|80,00|FRETES|FRETE NF 10"),
                          QStringLiteral("20/03/2026|01/03/2026|-4|1.234,50|COMPRA DE "
                                         "MERCADORIAS|NF 10 PARC 2")}));
    // For a paid title the delay stops at the payment: due 10/02 and paid 15/02 gives 5, due 01/03
    // and paid 27/02 gives -2. Today's date plays no part.
    QCOMPARE(gridRows(w.dbgQuitado),
             (QStringList{QStringLiteral("10/02/2026|15/02/2026|5|500,00|COMPRA DE "
                                         "MERCADORIAS|NF 9"),
                          QStringLiteral("01/03/2026|27/02/2026|-2|300,00|COMPRA DE "
                                         "MERCADORIAS|NF 8")}));

    // The amounts stand on cream, the other columns on the grid's own colour.
    w.PageControl1->setCurrentWidget(w.tsLancamentos);
    // The page is brought forward before the picture is taken, so the grid is laid out at its real
    // size. visualRect() gives viewport coordinates, which is why the viewport is grabbed and not
    // the whole grid.
    const QImage shot = w.dbgAberto->viewport()->grab().toImage();
    const auto colourAt = [&](int column) {
        return shot.pixelColor(w.dbgAberto->visualRect(w.dbgAberto->model()->index(1, column))
                                   .topLeft() + QPoint(2, 2));
    };
    // Column 3 is Valor and column 4 is Descrição, counted from zero in the titles compared above.
    QCOMPARE(colourAt(3), QColor(0xFF, 0xFB, 0xF0));
    QVERIFY(colourAt(4) != QColor(0xFF, 0xFB, 0xF0));

    // Choosing the other supplier lists only its titles.
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.list()->Last();
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(gridRows(w.dbgAberto),
             QStringList{QStringLiteral("12/03/2026|01/03/2026|4|60,00|COMPRA DE MERCADORIAS|BETA "
                                        "NF 1")});
    QCOMPARE(gridRows(w.dbgQuitado), QStringList{});
}

// The test class has Q_OBJECT and is defined in this source file, so the moc output has to be
// included after it.
TARVELO_TEST_MAIN(TestFornecedores)
#include "tst_fornecedores.moc"
