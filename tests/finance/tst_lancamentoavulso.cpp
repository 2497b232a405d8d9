#include "tests/finance/cashboxrows.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/financing/customersearches.h"
#include "finance/financing/loosereceivable.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

const QStringList kAvulsoButtons{u"btnNovo"_s,    u"btnAlterar"_s, u"btnCancelar"_s,
                                 u"btnSalvar"_s,  u"btnExcluir"_s, u"btnSair"_s,
                                 u"btnImprimir"_s};

void chooseSpecies(TfrmLancamentoAvulsoContasReceber &w, const QString &species)
{
    QTest::mousePress(w.DBLookupComboBox1, Qt::LeftButton);
    w.DBLookupComboBox1->hidePopup();
    const int index = w.DBLookupComboBox1->findText(species);
    QVERIFY2(index >= 0, qPrintable(species));
    w.DBLookupComboBox1->setCurrentIndex(index);
    Q_EMIT w.DBLookupComboBox1->activated(index);
}

// A new title typed as the clerk does.
void typeTitle(TfrmLancamentoAvulsoContasReceber &w, const QString &species, const QString &due,
               const QString &value = u"250,00"_s)
{
    w.btnNovo->click();
    type(w.edtCodCli, u"5"_s);
    type(w.edtValor, value);
    type(w.edtVencimento, due);
    w.edtHistorico->setPlainText(u"CONSERTO DE BOMBA"_s);
    if (!species.isEmpty())
        chooseSpecies(w, species);
}

// The title's columns the window works out: moedaorig|StatusCH|dtquitacao|avulso|acertado|parcela|cxencerrado.
QString titleColumns(const QVariant &codrec)
{
    return tests::scalar(
               u"select concat_ws('|', coalesce(moedaorig, '-'), coalesce(StatusCH, '-'), "
               "coalesce(dtquitacao, '-'), avulso, acertado, parcela, coalesce(cxencerrado, '-')) "
               "from contasreceber where codrec = ?"_s,
               {codrec})
        .toString();
}

QString logRows()
{
    return tests::scalar(u"select group_concat(concat_ws('|', CodRec, coalesce(CodFunc, '-'), "
                         "Historico, CodUsuario, Usuario) order by CodPortador separator '\\n') "
                         "from portador"_s)
        .toString();
}

int count(const QString &sql)
{
    return tests::scalar(sql).toInt();
}

void pickListed(TfrmLancamentoAvulsoContasReceber &w, const QVariant &codrec)
{
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QVERIFY(w.qryLista->Locate(u"codrec"_s, codrec));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
}

} // namespace

// Receivables typed by hand: the list of the open ones, a new title with its
// holder-log row, changes and deletion, the refusals, the bank slip and the
// receipt.
class TestLancamentoAvulso : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void regrasDoTituloNovo_data();
    void regrasDoTituloNovo();
    void listaSoAvulsosEmAberto();
    void novoGravaTituloELinhaDoPortador_data();
    void novoGravaTituloELinhaDoPortador();
    void dinheiroSemCaixaDoUsuarioRecusado_data();
    void dinheiroSemCaixaDoUsuarioRecusado();
    void especieNovaAparece();
    void contaContabilDaContaGerencial_data();
    void contaContabilDaContaGerencial();
    void recusasNaoGravamNada_data();
    void recusasNaoGravamNada();
    void valorAlemDoCentavoRecusado();
    void alterarEExcluirNaoGravamPortador();
    void excluirTituloRecebidoPorOutraEstacao();
    void alterarTituloRecebidoPorOutraEstacao();
    void tituloRecebidoNoCaixaDuranteAAlteracao();
    void contaPesquisadaTrazContaContabil();
    void clienteDesconhecidoProcuraNaLista();
    void vencimentoPassadoSoAvisa();
    void boletoSoParaDuplicata();
    void boletoImpresso();
    void reciboDoTituloListado();
    void reciboDeTituloAlteradoEmOutraEstacao_data();
    void reciboDeTituloAlteradoEmOutraEstacao();
};

void TestLancamentoAvulso::init()
{
    tests::TestCase::init();
    tests::truncate({u"contasreceber"_s, u"portador"_s, u"cadcliente"_s, u"cadcontagerencial"_s,
                     u"cadcontacontabilnv4"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, bairro, cidade, uf, cep, cpf, "
                "cnpj) values (5, 'JOSE DA SILVA', 'RUA A, 10', 'CENTRO', 'CAMPINAS', 'SP', "
                "'13000-000', '123.456.789-09', '  .   .   /    -  '), "
                "(6, 'ANA COSTA', null, null, null, null, null, null, null)"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, CodContaN4) values "
                "(3, 'VENDA DE MERCADORIAS', '3.1.01.001'), (4, 'SERVICOS', '3.1'), "
                "(8, 'ALUGUEIS RECEBIDOS', '3.2.01.004')"_s);
    tests::exec(u"insert into cadcontacontabilnv4 (codcontan4, Descricao) values "
                "('3.1.01.001', 'RECEITA DE VENDAS'), ('3.2.01.004', 'RECEITA DE ALUGUEIS')"_s);
    tests::exec(u"update cadparametos set contavendamerc = 3, moedadinheiro = 1"_s);
    tests::exec(u"update cadempresa set razaosocial = 'OFICINA CENTRAL LTDA', "
                "cnpj = '12.345.678/0001-90' where codempresa = 1"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
    tests::registered(tests::Register::CashBox, {1});
    tests::registered(tests::Register::Employee, {12});
}

void TestLancamentoAvulso::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestLancamentoAvulso::regrasDoTituloNovo_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("state");
    QTest::newRow("cheque_para_hoje") << QDate(2026, 3, 16) << u"CA"_s;
    QTest::newRow("cheque_pre_datado") << QDate(2026, 4, 16) << u"CP"_s;
    QTest::newRow("cheque_vencido") << QDate(2026, 3, 1) << u"CP"_s;
    QTest::newRow("sem_vencimento") << QDate() << QString();
}

void TestLancamentoAvulso::regrasDoTituloNovo()
{
    QFETCH(QDate, due);
    QFETCH(QString, state);
    QCOMPARE(finance::chequeStateOfNewTitle(due, QDate(2026, 3, 16)), state);
    // The accounting account comes along only when it is longer than 5 characters.
    QCOMPARE(finance::accountingAccountTaken(u" 3.1.01 "_s), u"3.1.01"_s);
    QCOMPARE(finance::accountingAccountTaken(u"3.1.0 "_s), QString());
    QCOMPARE(finance::longWrittenDate(QDate(2026, 3, 5)), u" quinta-feira , 05 de março de 2026"_s);
}

void TestLancamentoAvulso::listaSoAvulsosEmAberto()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtfaturamento, "
                "dtvencimento, dtquitacao, avulso, historico) values "
                "(1, 0, 5, 100, '2026-03-01', '2026-04-01', null, 'S', 'ALUGUEL MARCO'), "
                "(2, 0, 6, 1234.5, '2026-03-02', '2026-04-02', null, 'S', 'CONSERTO'), "
                "(3, 0, 5, 50, '2026-03-03', '2026-04-03', '2026-03-10', 'S', 'PAGO'), "
                "(4, 77, 5, 70, '2026-03-04', '2026-04-04', null, 'N', 'DE PEDIDO'), "
                "(5, 0, 6, 20, '2026-03-05', '2026-04-05', null, 'S', null)"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    QCOMPARE(w.PageControl1->tabText(0), u"Dados do Contas a Receber"_s);
    QCOMPARE(w.PageControl1->tabText(1), u"Listagem de Contas a Receber"_s);
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Faturamento"_s, u"Vencimento"_s, u"Nº OS"_s,
                                                 u"Código"_s, u"Cliente"_s, u"Valor"_s,
                                                 u"Histórico"_s}));
    // An empty text lists every open title typed by hand.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"01/03/2026|01/04/2026|0|5|JOSE DA SILVA|100,00|ALUGUEL MARCO"_s,
                          u"02/03/2026|02/04/2026|0|6|ANA COSTA|1.234,50|CONSERTO"_s,
                          u"05/03/2026|05/04/2026|0|6|ANA COSTA|20,00|"_s}));
    type(w.Edit1, u"ANA"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    // A change of the filter keeps the text and reads the list for it again.
    w.rbHistorico->click();
    QCOMPARE(w.Edit1->text(), u"ANA"_s);
    QCOMPARE(w.lblFiltro->text(), u"Digite o histórico desejado:"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    type(w.Edit1, u"ALU"_s);
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"01/03/2026|01/04/2026|0|5|JOSE DA SILVA|100,00|ALUGUEL MARCO"_s});
    w.rbCliente->click();
    QCOMPARE(w.Edit1->text(), u"ALU"_s);
    QCOMPARE(w.lblFiltro->text(), u"Digite o nome do cliente desejado:"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    type(w.Edit1, QString());
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    QCOMPARE(enabledButtons(&w, kAvulsoButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    pickListed(w, 2);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblCliente->text(), u"ANA COSTA"_s);
    QCOMPARE(w.edtValor->text(), u"1.234,50"_s);
    QCOMPARE(enabledButtons(&w, kAvulsoButtons),
             (QStringList{u"btnNovo"_s, u"btnAlterar"_s, u"btnSair"_s, u"btnImprimir"_s}));
}

void TestLancamentoAvulso::novoGravaTituloELinhaDoPortador_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("listed");
    QTest::newRow("dinheiro_nasce_quitado")
        << u"DINHEIRO"_s << u"20042026"_s << u"1|-|2026-03-16|S|S|1|2026-03-16"_s << false;
    QTest::newRow("cheque_para_hoje")
        << u"CHEQUE"_s << u"16032026"_s << u"2|CA|-|S|S|1|2026-03-16"_s << true;
    QTest::newRow("cheque_pre_datado")
        << u"CHEQUE"_s << u"20042026"_s << u"2|CP|-|S|S|1|2026-03-16"_s << true;
    QTest::newRow("duplicata_sem_estado")
        << u"DUPLICATA SIMPLES"_s << u"20042026"_s << u"5|-|-|S|S|1|2026-03-16"_s << true;
}

void TestLancamentoAvulso::novoGravaTituloELinhaDoPortador()
{
    QFETCH(QString, species);
    QFETCH(QString, due);
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    typeTitle(w, species, due);
    QCOMPARE(enabledButtons(&w, kAvulsoButtons), (QStringList{u"btnCancelar"_s, u"btnSalvar"_s}));
    QCOMPARE(w.lblUsuario->text(), u"MARIA"_s);
    w.btnSalvar->click();
    QCOMPARE(w.mode(), RegisterWindow::Mode::Browsing);
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 1);
    const QVariant codrec = tests::scalar(u"select codrec from contasreceber"_s);
    QFETCH(QString, columns);
    QCOMPARE(titleColumns(codrec), columns);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codcli, vlliq, dtvencimento, numped, codconta, "
                           "CodContaN4, codusur, nomeusur, codbanco, codcaixa, numcheque, numbanco, "
                           "FormaPag, historico) from contasreceber"_s)
                 .toString(),
             u"5|250|%1-%2-%3|0|3|3.1.01.001|7|MARIA|1|1|0|0|P|CONSERTO DE BOMBA"_s
                 .arg(due.mid(4), due.mid(2, 2), due.left(2)));
    QCOMPARE(logRows(), u"%1|12| Inserção de Contas a Receber Avulsa dia 16/03/2026 às 10:30:00 "
                        "por MARIA|7|MARIA"_s.arg(codrec.toString()));
    QFETCH(bool, listed);
    QCOMPARE(w.qryLista->Locate(u"codrec"_s, codrec), listed);
    QCOMPARE(enabledButtons(&w, kAvulsoButtons),
             (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnImprimir"_s}));
}

void TestLancamentoAvulso::dinheiroSemCaixaDoUsuarioRecusado_data()
{
    cashboxrows::userCashBoxRows();
}

// A title typed in cash is received at once, into the user's cash box: a
// login without one, or with one the register lacks, writes nothing and
// the title stays typed.
void TestLancamentoAvulso::dinheiroSemCaixaDoUsuarioRecusado()
{
    QFETCH(QString, cashBox);
    QFETCH(QString, told);
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    CurrentCashAccount = cashBox;
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    typeTitle(w, u"DINHEIRO"_s, u"20042026"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 0);
    QCOMPARE(count(u"select count(*) from portador"_s), 0);
    QCOMPARE(enabledButtons(&w, kAvulsoButtons), (QStringList{u"btnCancelar"_s, u"btnSalvar"_s}));
}

// A species registered while the window is open is offered the next time the
// list is opened; own cheques and borderôs never are.
void TestLancamentoAvulso::especieNovaAparece()
{
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    w.btnNovo->click();
    QVERIFY(w.DBLookupComboBox1->findText(u"CHEQUE PRÓPRIO"_s) < 0);
    QVERIFY(w.DBLookupComboBox1->findText(u"BORDERÔ"_s) < 0);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (20, 'BOLETO', 'DS')"_s);
    QVERIFY(w.DBLookupComboBox1->findText(u"BOLETO"_s) < 0);
    chooseSpecies(w, u"BOLETO"_s);
    QCOMPARE(w.tblContasRec->FieldByName(u"moeda"_s).AsInteger(), 20);
    w.btnCancelar->click();
    tests::exec(u"delete from cadmoeda where codmoeda = 20"_s);
}

void TestLancamentoAvulso::contaContabilDaContaGerencial_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("n4");
    QTest::addColumn<QString>("description");
    QTest::newRow("codigo_longo_vem") << 3 << u"3.1.01.001"_s << u"RECEITA DE VENDAS"_s;
    QTest::newRow("codigo_curto_fica_vazio") << 4 << QString() << QString();
}

void TestLancamentoAvulso::contaContabilDaContaGerencial()
{
    QFETCH(int, account);
    QFETCH(QString, n4);
    QFETCH(QString, description);
    tests::exec(u"update cadparametos set contavendamerc = ?"_s, {account});
    TfrmLancamentoAvulsoContasReceber w;
    w.btnNovo->click();
    QCOMPARE(w.edtCodConta->text(), QString::number(account));
    QCOMPARE(w.DBEdit2->text(), n4);
    QCOMPARE(w.lblContaContabil->text(), description);
    w.btnCancelar->click();
}

void TestLancamentoAvulso::recusasNaoGravamNada_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    QTest::newRow("sem_moeda") << u"7"_s << u"12"_s << QString()
                               << u"Não foi informada a forma de pagamento."_s << QString();
    QTest::newRow("usuario_sem_funcionario")
        << u"7"_s << u"0"_s << u"CHEQUE"_s
        << u"No cadastro deste usuário falta colocar o código do funcionário. Vá ao cadastro dele "
           "e selecione um fincionário para ele para depois continuar com a operação"_s
        << QString();
    // The administrator without an employee writes employee 0.
    QTest::newRow("administrador_sem_funcionario_grava")
        << u"1"_s << u"0"_s << u"CHEQUE"_s << QString() << u"0"_s;
}

void TestLancamentoAvulso::recusasNaoGravamNada()
{
    QFETCH(QString, user);
    QFETCH(QString, employee);
    QFETCH(QString, species);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    CurrentUserCode = user;
    CurrentEmployeeCode = employee;
    TfrmLancamentoAvulsoContasReceber w;
    typeTitle(w, species, u"20042026"_s);
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    if (message.isEmpty()) {
        QCOMPARE(count(u"select count(*) from contasreceber"_s), 1);
        QCOMPARE(tests::scalar(u"select CodFunc from portador"_s).toString(), logged);
        return;
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 0);
    QCOMPARE(count(u"select count(*) from portador"_s), 0);
    // Still being typed: the clerk may mend it or give it up.
    QCOMPARE(w.mode(), RegisterWindow::Mode::Inserting);
    w.btnCancelar->click();
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 0);
}

// Money stops at the cent: a title of 250,005 was once stored as typed.
void TestLancamentoAvulso::valorAlemDoCentavoRecusado()
{
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    typeTitle(w, u"DINHEIRO"_s, u"20042026"_s, u"250,005"_s);
    tests::dialogs().setLenient(true);
    w.btnSalvar->click();
    QVERIFY(tests::dialogs().takeTexts().contains(
        u"'250,005' não é um valor válido: informe o valor com até duas casas decimais."_s));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
}

void TestLancamentoAvulso::alterarEExcluirNaoGravamPortador()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtvencimento, moeda, "
                "moedaorig, avulso, parcela, acertado) values "
                "(9, 0, 5, 100, '2026-04-01', 5, '5', 'S', '1', 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    pickListed(w, 9);
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kAvulsoButtons),
             (QStringList{u"btnCancelar"_s, u"btnSalvar"_s, u"btnExcluir"_s, u"btnImprimir"_s}));
    type(w.edtValor, u"120,00"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select vlliq from contasreceber where codrec = 9"_s).toDouble(), 120.0);
    // Excluir stays offered on the title just changed.
    QCOMPARE(enabledButtons(&w, kAvulsoButtons),
             (QStringList{u"btnNovo"_s, u"btnExcluir"_s, u"btnSair"_s, u"btnImprimir"_s}));
    tests::dialogs().answer(Button::No);
    w.btnExcluir->click();
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente excluir este lançamento?"_s,
                          u"Deseja realmente excluir este lançamento?"_s}));
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 0);
    QCOMPARE(count(u"select count(*) from portador"_s), 0);
    QVERIFY(gridRows(w.DBGrid1).isEmpty());
    QCOMPARE(enabledButtons(&w, kAvulsoButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestLancamentoAvulso::excluirTituloRecebidoPorOutraEstacao()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 5, 100, 5, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    pickListed(w, 9);
    w.btnAlterar->click();
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-16', moeda = 1 where codrec = 9"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Este lançamento já foi recebido ou excluído por outro usuário."_s);
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 1);
}

// Picked from the list, then received at a cash desk: Alterar reads the title
// again and refuses, so the settled title's value cannot be changed.
void TestLancamentoAvulso::alterarTituloRecebidoPorOutraEstacao()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 5, 100, 5, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    pickListed(w, 9);
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-16', moeda = 1 where codrec = 9"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnAlterar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este lançamento já foi recebido ou excluído por outro usuário."_s});
    QVERIFY(!w.isEditing());
    QVERIFY(!w.edtValor->isEnabled());
    QCOMPARE(enabledButtons(&w, kAvulsoButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(gridRows(w.DBGrid1).isEmpty());
    QCOMPARE(tests::scalar(u"select vlliq from contasreceber where codrec = 9"_s).toDouble(), 100.0);
}

// A hand-typed title of 100,00 is picked and "Alterar" pressed; meanwhile the
// cash desk receives it in full. The 150,00 typed afterwards is not written
// over the settled title: the Save is refused with nothing written, the
// cash report counts the 100,00 received, and given up, the window shows
// the title as the cash desk left it.
void TestLancamentoAvulso::tituloRecebidoNoCaixaDuranteAAlteracao()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtvencimento, dtfaturamento, "
                "moeda, moedaorig, avulso, parcela, acertado, codconta) values "
                "(9, 0, 5, 100, '2026-03-16', '2026-03-10', 6, '6', 'S', '1', 'S', 3)"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    pickListed(w, 9);
    w.btnAlterar->click();
    QVERIFY(w.isEditing());
    {
        TfrmRecebimentoCaixa cash;
        cash.show();
        QVERIFY(cash.qryReceber->Locate(u"codrec"_s, 9));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        cash.btnBaixar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Título baixado com sucesso."_s);
    }
    const auto row = [] {
        return tests::scalar(u"select concat_ws('|', vlliq, ifnull(dtquitacao, '-'), moeda) "
                             "from contasreceber where codrec = 9"_s)
            .toString();
    };
    QCOMPARE(row(), u"100|2026-03-16|1"_s);

    type(w.edtValor, u"150,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(u"O registro foi alterado por outro usuário; nada foi gravado."_s),
             qPrintable(told.first()));
    QCOMPARE(row(), u"100|2026-03-16|1"_s);
    QVERIFY(w.isEditing());

    TfrmRelCaixa report;
    report.dt1->setDate(QDate(2026, 3, 16));
    report.dt2->setDate(QDate(2026, 3, 16));
    report.btnPesquisar->click();
    QCOMPARE(report.lblEntradas->text(), u"100,00"_s);

    w.btnCancelar->click();
    QVERIFY(!w.isEditing());
    QCOMPARE(w.edtValor->text(), u"100,00"_s);
    QCOMPARE(count(u"select count(*) from contasreceber"_s), 1);
}

void TestLancamentoAvulso::contaPesquisadaTrazContaContabil()
{
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    w.btnNovo->click();
    type(w.edtCodConta, u"99"_s);
    tests::dialogs().answer(Button::Yes);
    QStringList listed;
    tests::dialogs().onModal(u"TfrmProcContaGerencial"_s, [&listed](QDialog *d) {
        auto *search = static_cast<TfrmProcContaGerencial *>(d);
        type(search->Edit1, u"ALU"_s);
        listed = gridRows(search->DBGrid1);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.edtCodContaExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrada a conta gerencial desejada. Deseja procurar em uma "
                         "lista?"_s});
    QCOMPARE(listed, QStringList{u"8|ALUGUEIS RECEBIDOS||3.2.01.004"_s});
    QCOMPARE(w.tblContasRec->FieldByName(u"codconta"_s).AsInteger(), 8);
    QCOMPARE(w.DBEdit2->text(), u"3.2.01.004"_s);
    QCOMPARE(w.lblConta->text(), u"ALUGUEIS RECEBIDOS"_s);
    QCOMPARE(w.lblContaContabil->text(), u"RECEITA DE ALUGUEIS"_s);
    w.btnCancelar->click();
}

void TestLancamentoAvulso::clienteDesconhecidoProcuraNaLista()
{
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    w.btnNovo->click();
    type(w.edtCodCli, u"77"_s);
    tests::dialogs().answer(Button::Yes);
    QStringList listed;
    tests::dialogs().onModal(u"TfrmProcClienteAvulso"_s, [&listed](QDialog *d) {
        auto *search = static_cast<TfrmProcClienteAvulso *>(d);
        listed = gridRows(search->DBGrid1);
        type(search->Edit1, u"JO"_s);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.edtCodCliExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse cliente em nossos registros. Deseja procurar "
                         "em uma lista agora?"_s});
    QCOMPARE(listed, (QStringList{u"6|ANA COSTA"_s, u"5|JOSE DA SILVA"_s}));
    QCOMPARE(w.edtCodCli->text(), u"5"_s);
    QCOMPARE(w.lblCliente->text(), u"JOSE DA SILVA"_s);
    QCOMPARE(w.lblCidade->text(), u"CAMPINAS"_s);
    w.btnCancelar->click();
}

void TestLancamentoAvulso::vencimentoPassadoSoAvisa()
{
    TfrmLancamentoAvulsoContasReceber w;
    w.btnNovo->click();
    const auto leaveDueDate = [&w](const QString &typed) {
        type(w.edtVencimento, typed);
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.edtVencimento, &event);
    };
    tests::dialogs().answer(Button::Ok);
    leaveDueDate(u"15032026"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Esse vencimento está menor que a data atual."_s});
    QCOMPARE(w.tblContasRec->FieldByName(u"dtvencimento"_s).AsDate(), QDate(2026, 3, 15));
    // Today passes quietly.
    leaveDueDate(u"16032026"_s);
    QCOMPARE(w.tblContasRec->FieldByName(u"dtvencimento"_s).AsDate(), QDate(2026, 3, 16));
    w.btnCancelar->click();
}

void TestLancamentoAvulso::boletoSoParaDuplicata()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 5, 100, 2, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    pickListed(w, 9);
    QVERIFY(w.btnImprimir->isEnabled());
    // A cheque title: the button does nothing, no question, no printout.
    w.btnImprimir->click();
}

void TestLancamentoAvulso::boletoImpresso()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso, "
                "dtfaturamento, dtvencimento) values "
                "(9, 0, 5, 1234.56, 5, 'S', '2026-03-10', '2026-04-10')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    pickListed(w, 9);
    type(w.edtDocumento, u"NF 123"_s);
    QString paper;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir o boleto agora?"_s});
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  55..64          32  10/04/2026\n"
        u"05  2..8            64  10/03/2026\n"
        u"05  21+8..25        64  NF 123\n"
        u"05  30..30+4        64  DM\n"
        u"06  66..73          32  1.234,56\n"
        u"10  5..48+8         64  mil duzentos e trinta e quatro reais e cinquenta e seis centavos\n"
        u"12  5..37+6         16  PROTESTO APOS 05(CINCO) DIAS\n"
        u"13  5..40           16  DO VENCIMENTO, APOS VENCIMENTO\n"
        u"14  5..26+8         16  COBRAR 0,40% AO DIA\n"
        u"16  5..26+4         65  JOSE DA SILVA     123.456.789-09\n"
        u"17  5..41+8         65  RUA A, 10  -  CENTRO  -  CAMPINAS  -  SP     13000-000\n"));
    // Against presentation, the slip carries no due date.
    w.CheckBox1->setChecked(true);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    QVERIFY(paper.contains(u"CONTRA APRESENTACAO"_s));
    QVERIFY(!paper.contains(u"10/04/2026"_s));
}

void TestLancamentoAvulso::reciboDoTituloListado()
{
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 6, 1500.10, 5, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.EmitirRecibo1->trigger();
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  2..15+4          9  Recibo\n"
        u"03  1..70           32  +====================================================================+\n"
        u"04  1..1            32  |\n"
        u"04  2..15+4          8  Valor:\n"
        u"04  32+4..57+8       9  R$ 1.500,10\n"
        u"04  70..70          32  |\n"
        u"05  1..70           32  +====================================================================+\n"
        u"07  2..19           33  Valor por Extenso:\n"
        u"08  2..38           32  mil e quinhentos reais e dez centavos\n"
        u"10  2..11           33  Historico:\n"
        u"11  2..68+9         64  Recebemos do(a) cliente ANA COSTA o valor de R$ 1.500,10 (mil e quinhentos reais e dez centavos).\n"
        u"20  2..44           33  Data:  segunda-feira , 16 de marco de 2026.\n"
        u"25  2..57           32  ________________________________________________________\n"
        u"26  2..21           33  OFICINA CENTRAL LTDA\n"
        u"27  2..25           32  CNPJ: 12.345.678/0001-90\n"));
}

void TestLancamentoAvulso::reciboDeTituloAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("change"); // what another desk does once the list was read
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("listed"); // the title still in the list as it now is
    QTest::newRow("valor") << u"update contasreceber set vlliq = 1600 where codrec = 9"_s
                           << u"O valor do título mudou em outra estação (1.500,10 na tela, 1.600,00 agora); o "
                              "recibo não foi emitido."_s
                           << true;
    QTest::newRow("quitado") << u"update contasreceber set dtquitacao = '2026-03-16' where codrec = 9"_s
                             << u"Este título foi quitado em outra estação; o recibo não foi emitido."_s << false;
    QTest::newRow("excluido") << u"delete from contasreceber where codrec = 9"_s
                              << u"Este título foi excluído em outra estação; o recibo não foi emitido."_s
                              << false;
    QTest::newRow("cliente") << u"update cadcliente set cliente = 'ANA COSTA LIMA' where codcli = 6"_s
                             << u"O nome do cliente mudou em outra estação (ANA COSTA na tela, ANA COSTA LIMA "
                                "agora); o recibo não foi emitido."_s
                             << true;
}

// The list shows title 9 at 1.500,10 for ANA COSTA; another desk changes,
// settles or deletes it before "Emitir Recibo": a receipt the customer keeps
// is not printed with figures that no longer hold; the clerk is told what
// changed and the list shows the titles as they now are.
void TestLancamentoAvulso::reciboDeTituloAlteradoEmOutraEstacao()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    QFETCH(bool, listed);
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 6, 1500.10, 5, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QVERIFY(w.qryLista->Locate(u"codrec"_s, 9));
    {
        tests::OtherWorkstation other([change](platform::Connection &connection, tests::OtherWorkstation &) {
            connection.execute(change, {});
        });
        QCOMPARE(other.finish(), QString());
    }
    // No preview is expected: one would fail the test.
    tests::dialogs().answer(Button::Ok);
    w.EmitirRecibo1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(w.qryLista->Locate(u"codrec"_s, 9), listed);
    if (listed && change.contains(u"vlliq"_s))
        QCOMPARE(w.qryLista->FieldByName(u"vlliq"_s).AsMoney(), platform::Money(1600));
}

TARVELO_TEST_MAIN(TestLancamentoAvulso)
#include "tst_lancamentoavulso.moc"
