#include "tests/support/seed.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/shell/tfrmparametros.h"
#include "platform/connection.h"
#include "platform/data/captions.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Button;
using platform::Icon;

namespace {

class StandIn : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

// The mass price change belongs to another folder; this stands in for it.
const bool massChangeRegistered = platform::WindowRegistry::instance().add(
    QStringLiteral("TfrmModificacaoMassa"), [](QWidget *owner) { return new StandIn(owner); });

// Typing into an edit the way the user does: text edited, then the edit left.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
    Q_EMIT edit->editingFinished();
}

QCheckBox *switchFor(TfrmParametros &w, const char *column)
{
    return w.findChild<QCheckBox *>(QStringLiteral("dbchk") + QString::fromLatin1(column));
}

QVariant stored(const char *column)
{
    // Column names cannot be bound; these are the test's own.
    return tests::scalar(QStringLiteral("select `%1` from cadparametos where codempresa = 1")
                             .arg(QString::fromLatin1(column)));
}

struct ButtonStates
{
    bool editar, salvar, cancelar, sair;
};

ButtonStates buttons(const TfrmParametros &w)
{
    return {w.btnEditar->isEnabled(), w.btnSalvar->isEnabled(), w.btnCancelar->isEnabled(),
            w.btnSair->isEnabled()};
}

bool browsing(const TfrmParametros &w)
{
    const ButtonStates b = buttons(w);
    return b.editar && !b.salvar && !b.cancelar && b.sair;
}

bool editing(const TfrmParametros &w)
{
    const ButtonStates b = buttons(w);
    return !b.editar && b.salvar && b.cancelar && !b.sair;
}

} // namespace

class TestTfrmParametros : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void opensBrowsingTheFirstRow();
    void editSaveAndReadBack();
    void saveKeepsWhatAnotherWorkstationMovedMeanwhile();
    void refusedFigureLeftForCancelarIsNotSaidSaved();
    void saveNotKeptStaysEditing_data();
    void saveNotKeptStaysEditing();
    void cancelDiscardsBothRows();
    void switchTickedWithoutEditarIsLostOnSair();
    void escDoesNotClose();
    void platedMarginOnlyWhileEditingAfterFirstSave();
    void withoutParametersRowSaveInsertsIt();
    void massPriceChangeForTheAdministratorProfile_data();
    void massPriceChangeForTheAdministratorProfile();
    void accountsCodesAndInvoiceSettingsChosenAndSaved();
    void nextInvoiceNumberTakenMeanwhileIsNotWrittenBack();
};

void TestTfrmParametros::init()
{
    tests::TestCase::init();
    tests::exec(QStringLiteral("delete from cadparametos where codempresa <> 1"));
    tests::exec(QStringLiteral("delete from cadempresa where codempresa <> 1"));
    // One test deletes the company row.
    tests::exec(QStringLiteral("insert into cadempresa (codempresa, razaosocial, fantasia) "
                               "select 1, 'EMPRESA', 'EMPRESA' from dual "
                               "where not exists (select * from cadempresa where codempresa = 1)"));
    tests::exec(QStringLiteral("insert into cadparametos (codempresa) select 1 from dual "
                               "where not exists (select * from cadparametos)"));
    tests::exec(QStringLiteral("update cadparametos set vlourocompra = 180.5, vldolar = 5.2, "
                               "mglucro = 100, VerEstoque = 'S', UsaLimCred = 'N', "
                               "TipoPesqPedido = 'INTERNO', GeraEstoque = 'N', ImpLaser = 'N', "
                               "fotos = 'C:\\\\FOTOS\\\\'"));
    CurrentProfileCode = QStringLiteral("1");
}

void TestTfrmParametros::opensBrowsingTheFirstRow()
{
    // A second company's row comes after the first, and is not the one shown.
    tests::seedCompany(2, QStringLiteral("FILIAL"));
    tests::exec(
        QStringLiteral("insert into cadparametos (codempresa, vlourocompra) values (2, 99)"));
    TfrmParametros w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Parâmetros"));
    QCOMPARE(w.size(), QSize(847, 585));
    QVERIFY(browsing(w));
    QCOMPARE(w.dbedtVlOuroCompra->text(), QStringLiteral("180,5"));
    QCOMPARE(w.dbedtVlDolar->text(), QStringLiteral("5,2"));
    QVERIFY(!w.dbedtVlOuroCompra->isEnabled());
    QVERIFY(!w.dbedtVlDolar->isEnabled());
    QVERIFY(!w.dbedtIndice->isEnabled());
    QVERIFY(!w.dbedtIndice->isVisibleTo(&w));
    QVERIFY(w.dbedtMgLucro->isEnabled());
    QVERIFY(w.dbedtMgLucroBruto->isEnabled());
    QVERIFY(!w.rgVerEstoque->isEnabled());
    QVERIFY(!w.rgUsaLimCred->isEnabled());
    QVERIFY(w.rgTipoPesqPedido->isEnabled());
    QVERIFY(w.grpVerEstoque->button(0)->isChecked()); // "Sim"
    QVERIFY(w.grpUsaLimCred->button(1)->isChecked()); // "Não"
    QVERIFY(w.grpTipoPesqPedido->button(1)->isChecked());
    QCOMPARE(w.dbedtFotos->text(), QStringLiteral("C:\\FOTOS\\"));
    QCOMPARE(w.switches.size(), 18);
    // No main window in this test: the section register cannot be reached.
    QVERIFY(!w.btnCadSecao->isEnabled());
}

void TestTfrmParametros::editSaveAndReadBack()
{
    TfrmParametros w;
    w.btnEditar->click();
    QVERIFY(editing(w));
    QVERIFY(w.dbedtVlOuroCompra->isEnabled());
    QVERIFY(w.dbedtMgLucro->isEnabled());
    typeAndLeave(w.dbedtVlOuroCompra, QStringLiteral("210,75"));
    typeAndLeave(w.dbedtVlDolar, QStringLiteral("5,4321"));
    typeAndLeave(w.dbedtMinLucroKIT, QStringLiteral("35"));
    typeAndLeave(w.dbedtFotos, QStringLiteral("D:\\IMAGENS\\"));
    switchFor(w, "GeraEstoque")->click();
    switchFor(w, "ImpLaser")->click();
    w.grpTipoPesqPedido->button(2)->click();

    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Alterações salvas com sucesso."));
    QCOMPARE(shown[0].title, QStringLiteral("Informação"));
    QCOMPARE(shown[0].icon, Icon::Information);
    QVERIFY(browsing(w));
    QVERIFY(!w.dbedtVlOuroCompra->isEnabled());
    QVERIFY(!w.dbedtMgLucro->isEnabled());

    QCOMPARE(stored("vlourocompra").toDouble(), 210.75);
    QCOMPARE(stored("vldolar").toDouble(), 5.4321);
    QCOMPARE(stored("MinLucroKIT").toDouble(), 35.0);
    QCOMPARE(stored("fotos").toString(), QStringLiteral("D:\\IMAGENS\\"));
    QCOMPARE(stored("GeraEstoque").toString(), QStringLiteral("S"));
    QCOMPARE(stored("ImpLaser").toString(), QStringLiteral("S"));
    QCOMPARE(stored("TipoPesqPedido").toString(), QStringLiteral("BARRAS"));
    QCOMPARE(stored("VerEstoque").toString(), QStringLiteral("S")); // shown, never written

    // A new opening reads back what was saved.
    TfrmParametros again;
    QCOMPARE(again.dbedtVlOuroCompra->text(), QStringLiteral("210,75"));
    QVERIFY(switchFor(again, "GeraEstoque")->isChecked());
    QVERIFY(again.grpTipoPesqPedido->button(2)->isChecked());
}

// The row holds the counters other screens advance (the barcode counter, the
// last invoice number): a save of the margins while the window stood open
// writes what was typed and leaves what another workstation moved meanwhile.
void TestTfrmParametros::saveKeepsWhatAnotherWorkstationMovedMeanwhile()
{
    tests::exec(QStringLiteral("update cadparametos set BarrasAtual = 7890000000010, numnota = 100 "
                               "where codempresa = 1"));
    TfrmParametros w;
    w.btnEditar->click();
    typeAndLeave(w.dbedtVlDolar, QStringLiteral("5,10"));
    {
        tests::OtherWorkstation other([](platform::Connection &c, tests::OtherWorkstation &) {
            c.execute(QStringLiteral("update cadparametos set BarrasAtual = BarrasAtual + 7, "
                                     "numnota = numnota + 1 where codempresa = 1"),
                      {});
        });
        QCOMPARE(other.finish(), QString());
    }
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Alterações salvas com sucesso.")});
    QCOMPARE(stored("vldolar").toDouble(), 5.10);
    QCOMPARE(stored("BarrasAtual").toLongLong(), 7890000000017LL);
    QCOMPARE(stored("numnota").toInt(), 101);
}

// A figure the column refuses, left in its edit while "Cancelar" is pressed
// and let go off the button: the header's button takes no focus, the edit is
// not judged, and no click cancels. "Salvar" then says why the row cannot be written and
// nothing else: no "saved" box, nothing written, the window still editing
// with what was typed, which saves once the figure is corrected.
void TestTfrmParametros::refusedFigureLeftForCancelarIsNotSaidSaved()
{
    const QString refused = QStringLiteral("9999999999999999");
    TfrmParametros w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnEditar, Qt::LeftButton);
    QVERIFY(editing(w));
    const auto typeInto = [](QLineEdit *edit, const QString &text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    typeInto(w.dbedtVlOuroCompra, QStringLiteral("210,75"));
    typeInto(w.dbedtVlDolar, refused);
    QTest::mousePress(w.btnCancelar, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.dbedtVlDolar);
    QTest::mouseRelease(w.btnCancelar, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(editing(w));
    QCOMPARE(w.dbedtVlDolar->text(), refused);

    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             platform::namingField(w.qryParametros->FieldByName(QStringLiteral("vldolar")).textError(refused),
                                   platform::controlCaption(w.dbedtVlDolar)));
    QCOMPARE(shown[0].icon, Icon::Warning);
    QVERIFY(editing(w));
    QVERIFY(w.dbedtVlDolar->isEnabled());
    QCOMPARE(w.qryParametros->State(), platform::DatasetState::Edit);
    // The refused figure never reached the row: its edit, focused for the
    // correction, still shows what was typed, as any refused figure's does.
    QCOMPARE(QApplication::focusWidget(), w.dbedtVlDolar);
    QCOMPARE(w.dbedtVlDolar->text(), refused);
    QCOMPARE(w.dbedtVlOuroCompra->text(), QStringLiteral("210,75"));
    QCOMPARE(stored("vlourocompra").toDouble(), 180.5);
    QCOMPARE(stored("vldolar").toDouble(), 5.2);

    QTest::keyClick(w.dbedtVlDolar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.dbedtVlDolar, QStringLiteral("5,3"));
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Alterações salvas com sucesso.")});
    QVERIFY(browsing(w));
    QCOMPARE(stored("vlourocompra").toDouble(), 210.75);
    QCOMPARE(stored("vldolar").toDouble(), 5.3);
}

// A save the server does not keep says why and not "saved", writes neither
// row and leaves the window editing with what was typed. Refused because
// another workstation changed the row, the window shows the row as it now
// is under what was typed, and the same "Salvar" then writes the typing
// alone: the other workstation's change stays.
void TestTfrmParametros::saveNotKeptStaysEditing_data()
{
    QTest::addColumn<QString>("meanwhile"); // run by another workstation after "Editar"
    QTest::addColumn<QString>("told"); // in the box
    QTest::addColumn<QString>("otherColumn"); // what the other workstation changed, kept by the next "Salvar"
    QTest::addColumn<QVariant>("otherValue");
    QTest::newRow("outra_estacao_mudou_o_mesmo_valor")
        << QStringLiteral("update cadparametos set vldolar = 6 where codempresa = 1")
        << QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Onde foi digitado, outra "
                          "estação também mudou: Valor do Dolar de 5,2 para 6. A tela já mostra o registro como está "
                          "agora, com o que foi digitado.")
        << QString() << QVariant();
    // A switch the window shows but never writes is no figure the program
    // keeps for itself: changed meanwhile, it refuses the save as any other.
    QTest::newRow("outra_estacao_mudou_a_verificacao_de_estoque")
        << QStringLiteral("update cadparametos set VerEstoque = 'N' where codempresa = 1")
        << QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: "
                          "VerEstoque (S na tela, N agora). A tela já mostra o registro como está agora, com o que "
                          "foi digitado.")
        << QStringLiteral("VerEstoque") << QVariant(QStringLiteral("N"));
    // The company row is written with the parameters: gone meanwhile, the
    // parameters typed are not written without it.
    QTest::newRow("empresa_excluida_por_outra_estacao")
        << QStringLiteral("delete from cadempresa where codempresa = 1")
        << QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado.") << QString() << QVariant();
    QTest::newRow("servidor_recusa_a_gravacao")
        << QStringLiteral("create trigger parametros_recusados before update on cadparametos "
                          "for each row signal sqlstate '45000' set message_text = 'recusado'")
        << QStringLiteral("recusado") << QString() << QVariant();
}

void TestTfrmParametros::saveNotKeptStaysEditing()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(QString, otherColumn);
    QFETCH(QVariant, otherValue);
    const auto dropTrigger = qScopeGuard(
        [] { tests::exec(QStringLiteral("drop trigger if exists parametros_recusados")); });
    TfrmParametros w;
    w.btnEditar->click();
    typeAndLeave(w.dbedtVlDolar, QStringLiteral("5,10"));
    typeAndLeave(w.dbedtMgLucroBruto, QStringLiteral("80"));
    {
        tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
            c.execute(meanwhile, {});
        });
        QCOMPARE(other.finish(), QString());
    }
    const QVariant dollar = stored("vldolar");
    const QVariant margin = stored("mglucroBruto");
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(told), qPrintable(shown[0].text));
    QVERIFY(editing(w));
    QCOMPARE(w.qryParametros->State(), platform::DatasetState::Edit);
    QCOMPARE(w.dbedtVlDolar->text(), QStringLiteral("5,1"));
    QCOMPARE(w.dbedtMgLucroBruto->text(), QStringLiteral("80"));
    QCOMPARE(stored("vldolar"), dollar);
    QCOMPARE(stored("mglucroBruto"), margin);
    if (!told.contains(QStringLiteral("A tela já mostra")))
        return;
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Alterações salvas com sucesso.")});
    QVERIFY(browsing(w));
    QCOMPARE(stored("vldolar").toDouble(), 5.1);
    QCOMPARE(stored("mglucroBruto").toDouble(), 80.0);
    if (!otherColumn.isEmpty())
        QCOMPARE(stored(qPrintable(otherColumn)), otherValue);
}

void TestTfrmParametros::cancelDiscardsBothRows()
{
    TfrmParametros w;
    w.btnEditar->click();
    QCOMPARE(w.qryEmpresa->State(), platform::DatasetState::Edit);
    typeAndLeave(w.dbedtVlOuroCompra, QStringLiteral("1"));
    switchFor(w, "GeraEstoque")->click();
    w.btnCancelar->click();
    QVERIFY(browsing(w));
    QCOMPARE(w.qryParametros->State(), platform::DatasetState::Browse);
    QCOMPARE(w.qryEmpresa->State(), platform::DatasetState::Browse);
    QCOMPARE(w.dbedtVlOuroCompra->text(), QStringLiteral("180,5"));
    QVERIFY(!switchFor(w, "GeraEstoque")->isChecked());
    QCOMPARE(stored("vlourocompra").toDouble(), 180.5);
    QCOMPARE(stored("GeraEstoque").toString(), QStringLiteral("N"));
}

void TestTfrmParametros::switchTickedWithoutEditarIsLostOnSair()
{
    TfrmParametros w;
    switchFor(w, "GeraEstoque")->click();
    QCOMPARE(w.qryParametros->State(), platform::DatasetState::Edit);
    QVERIFY(browsing(w)); // the buttons stay as they were
    w.btnSair->click();
    QVERIFY(!w.qryParametros->Active());
    QCOMPARE(stored("GeraEstoque").toString(), QStringLiteral("N"));
}

void TestTfrmParametros::escDoesNotClose()
{
    TfrmParametros w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    switchFor(w, "GeraEstoque")->click();
    for (QWidget *focused : std::initializer_list<QWidget *>{w.dbedtMgLucroBruto, switchFor(w, "GeraEstoque")}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(w.qryParametros->Active());
        QCOMPARE(w.qryParametros->State(), platform::DatasetState::Edit);
    }
    w.btnSair->click();
    QVERIFY(!w.isVisible());
}

void TestTfrmParametros::platedMarginOnlyWhileEditingAfterFirstSave()
{
    TfrmParametros w;
    typeAndLeave(w.dbedtMgLucro, QStringLiteral("120"));
    w.btnEditar->click();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(stored("mglucro").toDouble(), 120.0);
    QVERIFY(!w.dbedtMgLucro->isEnabled());
    w.btnEditar->click();
    QVERIFY(w.dbedtMgLucro->isEnabled());
    w.btnCancelar->click();
    QVERIFY(!w.dbedtMgLucro->isEnabled());
}

void TestTfrmParametros::withoutParametersRowSaveInsertsIt()
{
    tests::exec(QStringLiteral("delete from cadparametos"));
    TfrmParametros w;
    w.btnEditar->click();
    QCOMPARE(w.qryParametros->State(), platform::DatasetState::Insert);
    typeAndLeave(w.dbedtVlDolar, QStringLiteral("4,9"));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadparametos")).toInt(), 1);
    QCOMPARE(stored("vldolar").toDouble(), 4.9); // the company's own row
}

void TestTfrmParametros::massPriceChangeForTheAdministratorProfile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("administrador") << QStringLiteral("1") << true;
    QTest::newRow("outro_perfil") << QStringLiteral("2") << false;
    QTest::newRow("zero_um") << QStringLiteral("01") << false;
}

void TestTfrmParametros::massPriceChangeForTheAdministratorProfile()
{
    QFETCH(QString, profile);
    QFETCH(bool, enabled);
    CurrentProfileCode = profile;
    TfrmParametros w;
    QCOMPARE(w.btnMassa->isEnabled(), enabled);
    if (!enabled)
        return;
    QWidget *owner = nullptr;
    tests::dialogs().onModal(QStringLiteral("StandIn"), [&](QDialog *d) {
        owner = d->parentWidget();
        return int(QDialog::Rejected);
    });
    w.btnMassa->click();
    QCOMPARE(owner, &w);
}

// The accounts, species, bank, codes and invoice settings the actions refuse
// without are chosen on the window's other pages, among the registers' rows,
// and written by "Salvar" with the rest.
void TestTfrmParametros::accountsCodesAndInvoiceSettingsChosenAndSaved()
{
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values "
                               "(21, 'DESPESAS DE VIAGEM'), (22, 'VALES DE VIAGEM'), (23, 'COMISSÕES')"));
    tests::exec(QStringLiteral("insert into cadbanco (codbanco, banco) values (7, 'BANCO DO NORDESTE')"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (40, 'A PRÓPRIA LOJA')"));
    tests::exec(QStringLiteral("insert into cadlayoutnf (CodLayout, Descricao) values (3, 'FORMULÁRIO A4')"));
    TfrmParametros w;
    w.show();
    QCOMPARE(w.PageControl1->tabText(1), QStringLiteral("Contas e Moedas"));
    QCOMPARE(w.PageControl1->tabText(2), QStringLiteral("Nota Fiscal"));
    // Each list shows the registers' rows by name with their codes.
    QVERIFY(w.lkContaDespesaViagem->findText(QStringLiteral("21 - DESPESAS DE VIAGEM")) >= 0);
    QCOMPARE(w.lkContaDespesaViagem->currentIndex(), -1);
    w.btnEditar->click();
    QVERIFY(chooseItem(w.lkContaDespesaViagem, QStringLiteral("21 - DESPESAS DE VIAGEM")));
    QVERIFY(chooseItem(w.lkContaDespesaValeViagem, QStringLiteral("22 - VALES DE VIAGEM")));
    QVERIFY(chooseItem(w.lkContaComissao, QStringLiteral("23 - COMISSÕES")));
    QVERIFY(chooseItem(w.lkMoedaContaCorrente, QStringLiteral("5 - DUPLICATA SIMPLES")));
    QVERIFY(chooseItem(w.lkBancoDuplicata, QStringLiteral("7 - BANCO DO NORDESTE")));
    QVERIFY(chooseItem(w.lkLayoutVenda, QStringLiteral("3 - FORMULÁRIO A4")));
    // A code shows the register's name beside it, or that there is none.
    type(w.dbedtCodCliEmpresa, QStringLiteral("41"));
    QCOMPARE(w.lblCliEmpresa->text(), QStringLiteral("(não cadastrado)"));
    type(w.dbedtCodCliEmpresa, QStringLiteral("40"));
    QCOMPARE(w.lblCliEmpresa->text(), QStringLiteral("A PRÓPRIA LOJA"));
    type(w.dbedtCfopDevDentro, QStringLiteral("5202"));
    type(w.dbedtCfopVendaDentro, QStringLiteral("5102"));
    type(w.dbedtNumNota, QStringLiteral("1501"));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Alterações salvas com sucesso.")});
    QCOMPARE(tests::scalar(QStringLiteral(
                 "select concat_ws('|', ContaDespesaViagem, ContaDespesaValeViagem, contacomissao, MoedaContaCorrente, "
                 "BancoRecebimentoDuplicata, codLayoutVenda, codcli_empresa, CFOPDevInterno, cfop_venda_dentro_estado, "
                 "numnota) from cadparametos where codempresa = 1"))
                 .toString(),
             QStringLiteral("21|22|23|5|7|3|40|5202|5102|1501"));

    TfrmParametros again;
    QCOMPARE(again.lkContaDespesaViagem->currentText(), QStringLiteral("21 - DESPESAS DE VIAGEM"));
    QCOMPARE(again.lkBancoDuplicata->currentText(), QStringLiteral("7 - BANCO DO NORDESTE"));
    QCOMPARE(again.lblCliEmpresa->text(), QStringLiteral("A PRÓPRIA LOJA"));
}

// The next invoice's number is a counter every invoice issued moves: a
// number typed while another workstation issued one is refused, never
// written over the number that invoice left, which would be issued twice.
void TestTfrmParametros::nextInvoiceNumberTakenMeanwhileIsNotWrittenBack()
{
    tests::exec(QStringLiteral("update cadparametos set numnota = 100 where codempresa = 1"));
    TfrmParametros w;
    w.btnEditar->click();
    type(w.dbedtNumNota, QStringLiteral("90"));
    {
        tests::OtherWorkstation other([](platform::Connection &c, tests::OtherWorkstation &) {
            c.execute(QStringLiteral("update cadparametos set numnota = numnota + 1 where codempresa = 1"), {});
        });
        QCOMPARE(other.finish(), QString());
    }
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("alterado por outro usuário")), qPrintable(told[0]));
    QVERIFY(editing(w));
    QCOMPARE(stored("numnota").toInt(), 101);
}

TARVELO_TEST_MAIN(TestTfrmParametros)
#include "tst_tfrmparametros.moc"
