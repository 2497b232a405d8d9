// Money booked on a management account, a cash box or a bank that names
// nothing lands nowhere: the cash book and the statements read money through
// the account and the box, so a row on 0 or on a code no row has is money no
// report shows. Every registered window is opened and its fields for such a
// code are found: an edit bound to a column that names one (`codconta`,
// `codbanco`, `codcaixa`, `CodBancoOrig`, `CodBancoDest`, `NumBanco`), or an
// edit named for one (edtConta, edtCodConta, edtContaGerencial, edtBanco,
// edtNumBanco, edtOrigem, edtDestino, edtCaixa...). Each field found is walked
// here (the window filled as a clerk does, the field given a code that names
// nothing by key presses, its search answered "Não", "Salvar" clicked: the
// refusal names the field, nothing is stored, the focus is on the field), or
// walked by the test named beside it, or named with why it books no money. A
// money window added later fails here until it is walked too.

#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/maintenance/tfrmedicaocontpagar.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "finance/payroll/tfrminclusaovale.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace figuretyping;
using platform::Button;

namespace {

// Columns that say where money is booked.
const QSet<QString> kPlaceColumns{u"codconta"_s, u"codbanco"_s, u"codcaixa"_s, u"codbancoorig"_s,
                                  u"codbancodest"_s, u"numbanco"_s};

// An edit named for an account, a cash box or a bank.
bool namedAsPlace(const QString &name)
{
    static const QRegularExpression place(u"^(edt|dbedt)(Cod)?(Num)?(Conta|ContaGerencial|Banco|Caixa|Origem|Destino)$"_s);
    return place.match(name).hasMatch();
}

// Fields walked by another test, which types a code that names nothing into
// them, clicks the window's "Salvar" and finds nothing stored.
const QHash<QString, QString> kWalkedElsewhere{
    {u"TfrmCredDinheiroCaixa/edtConta"_s, u"tst_creditocaixa::creditoRecusado, creditosNoLivroCaixa"_s},
    {u"TfrmCredDinheiroCaixa/edtBanco"_s, u"tst_creditocaixa::creditoRecusado"_s},
    {u"TfrmDepositoDinheiro/edtOrigem"_s, u"tst_cadeiasdocaixa::dinheiroEntreContas"_s},
    {u"TfrmDepositoDinheiro/edtDestino"_s, u"tst_cadeiasdocaixa::dinheiroEntreContas"_s},
    {u"TfrmTransferenciaNumerarios/edtOrigem"_s, u"tst_transferencias"_s},
    {u"TfrmTransferenciaNumerarios/edtDestino"_s, u"tst_transferencias"_s},
    {u"TfrmDespesasFuncionarios/edtCodConta"_s, u"tst_despesas"_s},
    {u"TfrmDespesasFuncionarios/edtDestino"_s, u"tst_despesas"_s},
    {u"TfrmParcelamentoCPagar/edtConta"_s, u"tst_parcelamento"_s},
    {u"TfrmLancContaPagarLote/edtCodConta"_s, u"tst_carregamentoitens"_s},
    {u"TfrmBaixaDeTituloAPagar/edtBanco"_s, u"tst_baixacontaspagar, tst_pagamentocheques"_s},
    {u"TfrmCustodia/edtNumBanco"_s, u"tst_lotescheque::bancoRedigitadoInexistenteRecusadoAoSalvar"_s},
    {u"TfrmDepositoCheque/edtNumBanco"_s, u"tst_lotescheque::bancoRedigitadoInexistenteRecusadoAoSalvar"_s},
};

// Fields found by their name or column that book no money, each with why.
const QHash<QString, QString> kNoMoney{
    // The bank a customer's cheque is drawn on, any bank of the country: it
    // says whose cheque it is, not where the shop's money lies.
    {u"TfrmLancamentoAvulsoContasReceber/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmDadosCheque/DBEdit4"_s, u"banco do cheque do cliente"_s},
    {u"TfrmTrocaNumerarios/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmParcelamentoCaixa/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmParcelamentoConciliacao/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmParcelamentoConciliacaoSelecionado/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmParcelasPedido/edtNumBanco"_s, u"banco do cheque do cliente"_s},
    {u"TfrmCadastroChequeProprio/edtNumBanco"_s, u"banco do talão próprio, escolhido na lista de bancos"_s},
    // The bank printed on a cash deposit's slip; the money moves by the
    // deposit's origin and destination, walked above.
    {u"TfrmDepositoDinheiro/edtNumBanco"_s, u"banco da guia de depósito"_s},
    // Registers: the code of the row itself, or a default the money windows
    // check again when they book.
    {u"TfrmCadastroContaGerencial/edtCodConta"_s, u"o código da própria conta"_s},
    {u"TfrmCadastroBanco/edtCaixa"_s, u"cadastro de caixas e bancos"_s},
    {u"TfrmCadastroBanco/edtConta"_s, u"cadastro de caixas e bancos"_s},
    {u"TfrmCadastroUsuario/edtCodCaixa"_s, u"cadastro de usuários"_s},
    {u"TfrmCadastroBanco/edtNumBanco"_s, u"cadastro de caixas e bancos"_s},
    {u"TfrmCadastroMoeda/edtCodBanco"_s, u"cadastro de moedas"_s},
    // Reports and maps: a filter, nothing written.
    {u"TfrmRelCaixa/edtConta"_s, u"filtro de relatório"_s},
    {u"TfrmRelCustodia/edtCodBanco"_s, u"filtro de relatório"_s},
    {u"TfrmRelDepositoCH/edtCodBanco"_s, u"filtro de relatório"_s},
    {u"TfrmMapaCliente/edtOrigem"_s, u"endereço de um mapa"_s},
    {u"TfrmMapaCliente/edtDestino"_s, u"endereço de um mapa"_s},
};

// The fields of a window that name where money goes.
QStringList placeFields(QDialog *window, const QString &name)
{
    QStringList found;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit) || edit->objectName().isEmpty())
            continue;
        const platform::EditBinder *binder = binderOf(edit);
        const bool bound = binder && binder->query() && !binder->query()->updateTable().isEmpty()
                           && kPlaceColumns.contains(binder->fieldName().toLower());
        if (bound || namedAsPlace(edit->objectName()))
            found << name + u'/' + edit->objectName();
    }
    return found;
}

int count(const QString &sql)
{
    return tests::scalar(sql).toInt();
}

// The code typed into the field with key presses and the field left; its
// search, where the window offers one for a code that names nothing,
// answered "Não".
void typeAndLeave(QWidget *window, QLineEdit *field, QWidget *next, const QString &code, bool searches = true)
{
    window->activateWindow();
    field->setFocus();
    type(field, code);
    if (searches)
        tests::dialogs().answer(Button::No);
    next->setFocus();
}

void chooseSpecies(QComboBox *combo, const QString &species)
{
    QTest::mousePress(combo, Qt::LeftButton);
    combo->hidePopup();
    const int index = combo->findText(species);
    QVERIFY2(index >= 0, qPrintable(species));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// One field walked: the window as the clerk leaves it before "Salvar", with
// the code in the field; what "Salvar" is told; what must stay unstored.
struct Walk
{
    std::function<QDialog *()> open;
    std::function<void(QDialog *, const QString &code)> fill;
    const char *field;
    QStringList told; // the search's question, then the refusal
    QString stored;   // a count that must stay 0
    const char *button = "btnSalvar";
};

QHash<QString, Walk> walks()
{
    QHash<QString, Walk> w;
    w.insert(u"TfrmLancamentoAvulsoContasReceber/edtCodConta"_s,
             {[] { return new TfrmLancamentoAvulsoContasReceber; },
              [](QDialog *d, const QString &code) {
                  auto *w = static_cast<TfrmLancamentoAvulsoContasReceber *>(d);
                  w->btnNovo->click();
                  type(w->edtCodCli, u"5"_s);
                  type(w->edtValor, u"250,00"_s);
                  type(w->edtVencimento, u"20042026"_s);
                  w->edtHistorico->setPlainText(u"CONSERTO DE BOMBA"_s);
                  chooseSpecies(w->DBLookupComboBox1, u"DINHEIRO"_s);
                  typeAndLeave(w, w->edtCodConta, w->edtValor, code);
              },
              "edtCodConta",
              {u"Não foi encontrada a conta gerencial desejada. Deseja procurar em uma lista?"_s,
               u"Por favor, informe uma conta gerencial cadastrada."_s},
              u"select count(*) from contasreceber"_s});
    w.insert(u"TfrmCadastroContasAPagar/edtContaGerencial"_s,
             {[] { return new TfrmCadastroContasAPagar; },
              [](QDialog *d, const QString &code) {
                  auto *w = static_cast<TfrmCadastroContasAPagar *>(d);
                  w->btnNovo->click();
                  type(w->edtCodFornec, u"3"_s);
                  type(w->edtHistorico, u"CONTA DE LUZ"_s);
                  type(w->edtDtVenc, u"20032026"_s);
                  type(w->edtValor, u"150,00"_s);
                  typeAndLeave(w, w->edtContaGerencial, w->edtHistorico, code);
              },
              "edtContaGerencial",
              {u"Não foi encontrada essa conta em nossos registros, deseja procurar em uma lista?"_s,
               u"Por favor, informe uma conta gerencial cadastrada."_s},
              u"select count(*) from contaspagar"_s});
    // A title or payable changed: the account it was read with may stay, one
    // retyped must name an account.
    w.insert(u"TfrmLancamentoAvulsoContasReceber/edtCodConta (Alterar)"_s,
             {[] {
                  tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtvencimento, moeda, "
                              "moedaorig, avulso, parcela, acertado, codconta) values "
                              "(9, 0, 5, 100, '2026-04-01', 1, '1', 'S', '1', 'S', 3)"_s);
                  return new TfrmLancamentoAvulsoContasReceber;
              },
              [](QDialog *d, const QString &code) {
                  auto *w = static_cast<TfrmLancamentoAvulsoContasReceber *>(d);
                  w->PageControl1->setCurrentWidget(w->tsListagem);
                  QVERIFY(w->qryLista->Locate(u"codrec"_s, 9));
                  QTest::keyClick(w->DBGrid1, Qt::Key_Return);
                  w->btnAlterar->click();
                  typeAndLeave(w, w->edtCodConta, w->edtValor, code);
              },
              "edtCodConta",
              {u"Não foi encontrada a conta gerencial desejada. Deseja procurar em uma lista?"_s,
               u"Por favor, informe uma conta gerencial cadastrada."_s},
              u"select count(*) from contasreceber where codconta <> 3"_s});
    w.insert(u"TfrmCadastroContasAPagar/edtContaGerencial (Alterar)"_s,
             {[] {
                  tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, "
                              "historico, codconta, quitado) values (1, 3, '2026-03-01', '2026-03-20', 100, 'LUZ', 4, "
                              "'N')"_s);
                  return new TfrmCadastroContasAPagar;
              },
              [](QDialog *d, const QString &code) {
                  auto *w = static_cast<TfrmCadastroContasAPagar *>(d);
                  w->PageControl1->setCurrentWidget(w->tsListagem);
                  QVERIFY(w->list()->Locate(u"coddebito"_s, 1));
                  QTest::keyClick(w->DBGrid1, Qt::Key_Return);
                  w->btnAlterar->click();
                  typeAndLeave(w, w->edtContaGerencial, w->edtHistorico, code);
              },
              "edtContaGerencial",
              {u"Não foi encontrada essa conta em nossos registros, deseja procurar em uma lista?"_s,
               u"Por favor, informe uma conta gerencial cadastrada."_s},
              u"select count(*) from contaspagar where codconta <> 4"_s});
    // The supervisor's edit of a payable writes as it is left.
    w.insert(u"TfrmEdicaoContPagar/edtCodConta"_s,
             {[] {
                  tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, "
                              "historico, codconta) values (1, 3, '2026-03-01', '2026-03-20', 100, 'LUZ', 4)"_s);
                  auto *w = new TfrmEdicaoContPagar;
                  w->prepare({1});
                  return w;
              },
              [](QDialog *d, const QString &code) {
                  auto *w = static_cast<TfrmEdicaoContPagar *>(d);
                  typeAndLeave(w, w->edtCodConta, w->edtHistorico, code, false);
              },
              "edtCodConta",
              {u"Por favor, informe uma conta gerencial cadastrada."_s},
              u"select count(*) from contaspagar where codconta <> 4"_s,
              "btnSair"});
    return w;
}

} // namespace

class TestLugarDoDinheiro : public WindowSweep
{
    Q_OBJECT

public:
    TestLugarDoDinheiro()
        : WindowSweep("campos de conta, caixa ou banco")
    {
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void cadaCampoTemSeuPercurso_data();
    void cadaCampoTemSeuPercurso();
    void codigoQueNaoNomeiaNadaRecusado_data();
    void codigoQueNaoNomeiaNadaRecusado();
    void valeSemContaNosParametros_data();
    void valeSemContaNosParametros();

private:
    QHash<QString, Walk> m_walks = walks();
};

void TestLugarDoDinheiro::init()
{
    WindowSweep::init();
    tests::truncate({u"contasreceber"_s, u"contaspagar"_s, u"portador"_s, u"vale"_s, u"cadcliente"_s,
                     u"cadfornec"_s, u"cadfunc"_s, u"cadcontagerencial"_s, u"cadmoeda"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (5, 'JOSE DA SILVA')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'ACME LTDA')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome, cpf) values (12, 'ANA SOUZA', '123.456.789-09')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (3, 'VENDAS'), (4, 'ALUGUEL'), "
                "(9, 'VALES')"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D')"_s);
    tests::exec(u"update cadparametos set contavendamerc = 3, moedadinheiro = 1, contavale = 9"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestLugarDoDinheiro::cleanup()
{
    ClearLoginContext();
    WindowSweep::cleanup();
}

void TestLugarDoDinheiro::cadaCampoTemSeuPercurso_data()
{
    rowPerWindow();
}

void TestLugarDoDinheiro::cadaCampoTemSeuPercurso()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QStringList unwalked;
    for (const QString &field : placeFields(window.get(), name)) {
        if (m_walks.contains(field))
            m_found << field + u" (percorrido aqui)"_s;
        else if (kWalkedElsewhere.contains(field))
            m_found << field + u" (" + kWalkedElsewhere.value(field) + u')';
        else if (kNoMoney.contains(field))
            m_found << field + u" (sem dinheiro: " + kNoMoney.value(field) + u')';
        else
            unwalked << field;
    }
    window->close();
    tests::dialogs().take();
    if (!unwalked.isEmpty())
        QFAIL(qPrintable(u"campo de conta, caixa ou banco sem percurso que o recuse ao salvar: "_s
                         + unwalked.join(u", "_s)));
}

void TestLugarDoDinheiro::codigoQueNaoNomeiaNadaRecusado_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("code");
    QStringList fields = m_walks.keys();
    fields.sort();
    for (const QString &field : std::as_const(fields)) {
        // 0 is no account; 99 one nobody has, its search left without a pick.
        for (const QString &code : {u"0"_s, u"99"_s})
            QTest::addRow("%s=%s", qPrintable(field), qPrintable(code)) << field << code;
    }
}

void TestLugarDoDinheiro::codigoQueNaoNomeiaNadaRecusado()
{
    QFETCH(QString, field);
    QFETCH(QString, code);
    tests::dialogs().setLenient(false);
    const Walk &walk = m_walks[field];
    std::unique_ptr<QDialog> w(walk.open());
    w->show();
    QApplication::setActiveWindow(w.get());
    walk.fill(w.get(), code);
    QLineEdit *edit = w->findChild<QLineEdit *>(QString::fromLatin1(walk.field));
    QVERIFY(edit);
    QCOMPARE(edit->text(), code);
    tests::dialogs().answer(Button::Ok);
    QPushButton *button = w->findChild<QPushButton *>(QString::fromLatin1(walk.button));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), walk.told);
    QCOMPARE(count(walk.stored), 0);
    QCOMPARE(w->focusWidget(), edit);
    // Still being typed: the clerk mends the code and saves.
    QVERIFY(w->isVisible());
    QVERIFY(button->isEnabled());
}

void TestLugarDoDinheiro::valeSemContaNosParametros_data()
{
    QTest::addColumn<QString>("account");
    QTest::newRow("sem_conta") << u"0"_s;
    QTest::newRow("conta_inexistente") << u"99"_s;
}

// The voucher's account is the parameters' own: one that names nothing is
// told at "Salvar" and at "Quitar", the voucher neither booked nor settled.
void TestLugarDoDinheiro::valeSemContaNosParametros()
{
    QFETCH(QString, account);
    tests::dialogs().setLenient(false);
    tests::exec(u"update cadparametos set contavale = ?"_s, {account.toInt()});
    const QString told =
        u"Por favor, informe no cadastro de parâmetros uma conta gerencial cadastrada para os vales."_s;
    {
        TfrmInclusaoVale w;
        w.show();
        w.btnNovo->click();
        type(w.edtCodFunc, u"12"_s);
        type(w.edtDtVenc, u"05042026"_s);
        type(w.edtValor, u"150,00"_s);
        w.memHistorico->setPlainText(u"ADIANTAMENTO PARA VIAGEM"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja gravar esse vale?"_s, told}));
        QCOMPARE(count(u"select count(*) from vale"_s), 0);
        QCOMPARE(count(u"select count(*) from contaspagar"_s), 0);
        QVERIFY(w.btnSalvar->isEnabled());
    }
    tests::exec(u"insert into vale (codvale, codfunc, dtvale, dtvenc, valor, historico, codconta, quitado) "
                "values (1, 12, '2026-03-10', '2026-04-05', 150, 'ADIANTAMENTO', 9, 'N')"_s);
    TfrmBaixaVales w;
    w.show();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnQuitar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja quitar esse vale?"_s, told}));
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 0);
    QCOMPARE(tests::scalar(u"select quitado from vale"_s).toString(), u"N"_s);
}

TARVELO_TEST_MAIN(TestLugarDoDinheiro)

#include "tst_lugardodinheiro.moc"
