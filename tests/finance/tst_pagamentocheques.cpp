#include "tests/finance/cashboxrows.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/finance/holderlog.h"
#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "finance/payables/chequepayment.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/settlement.h"
#include "finance/payables/tfrmbaixacontaspagarparcial.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmbuscacheque.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payables/tfrmchequepagamento.h"
#include "finance/payables/tfrmpagamentotitulos.h"
#include "platform/application.h"
#include "platform/radiogroup.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QThread>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

const QString kTail = u" dia 16/03/2026 às 10:30:00 por MARIA"_s;
const QString kProcess = u"Deseja processar a baixa deste título?"_s;

QStringList rows(const QString &sql)
{
    QStringList out;
    const int count = tests::scalar(u"select count(*) from ("_s + sql + u") t"_s).toInt();
    for (int i = 0; i < count; ++i)
        out << tests::scalar(sql + u" limit 1 offset "_s + QString::number(i)).toString();
    return out;
}

// codrec|valor|coddebito of every payment line.
QStringList paymentLines()
{
    return rows(u"select concat_ws('|', codrec, valor, coddebito) from pagtitulo order by CodPag"_s);
}

// TransfFornec|StatusCH|dtquitacao of a received cheque.
QString chequeState(int codrec)
{
    return tests::scalar(u"select concat_ws('|', TransfFornec, coalesce(StatusCH, '-'), "
                         "coalesce(dtquitacao, '-')) from contasreceber where codrec = ?"_s,
                         {codrec})
        .toString();
}

// CodFornec|CodRec|Historico of the holder log.
QStringList holderRows()
{
    return rows(u"select concat_ws('|', CodFornec, CodRec, Historico) from portador "
                "order by CodPortador"_s);
}

QStringList chequeHistoryRows()
{
    return rows(u"select concat_ws('|', codrec, valor, historico) from extratocheque "
                "order by codextr"_s);
}

// dtpagamento|quitado|moeda|codbanco|coddebitobaixa|vlpago of a payable.
QString settlementOf(int coddebito)
{
    return tests::scalar(u"select concat_ws('|', coalesce(dtpagamento, '-'), coalesce(quitado, "
                         "'-'), coalesce(moeda, '-'), coalesce(codbanco, '-'), "
                         "coalesce(coddebitobaixa, '-'), coalesce(vlpago, '-')) "
                         "from contaspagar where coddebito = ?"_s,
                         {coddebito})
        .toString();
}

// Title 1 chosen in the settlement window, every open title listed, and
// Quitar pressed: the window waits for the species. False when title 1 is
// not offered.
bool settleTitle1(TfrmBaixaDeTituloAPagar &w)
{
    w.show();
    w.btnMostrarTodos->click();
    if (!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1))
        return false;
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    w.btnQuitar->click();
    return true;
}

// A received cheque typed by its title and inserted into the payment.
void insertCheque(ChequePaymentDialog &d, const QString &codrec)
{
    d.edtLancamento->setText(codrec);
    d.edtLancamentoExit();
    d.btnInserir->click();
}

// Titles chosen in the settlement list, every open title listed, as
// Ctrl+click does, the list's cursor left on `cursor`.
void chooseTitles(TfrmBaixaDeTituloAPagar &w, const QList<int> &titles, int cursor)
{
    w.show();
    w.btnMostrarTodos->click();
    // The cursor moves to each in turn, ending on `cursor`; the selection
    // then takes them all.
    QList<int> order = titles;
    order.removeAll(cursor);
    order.append(cursor);
    QList<int> rows;
    for (int coddebito : order) {
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
        rows << w.qryDebitosEmAberto->currentRow();
    }
    for (int row : rows)
        w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Another desk settles the title in cash at its settlement window.
void settledInCashElsewhere(int coddebito)
{
    TfrmBaixaDeTituloAPagar other;
    other.show();
    other.btnMostrarTodos->click();
    QVERIFY(other.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
    Q_EMIT other.DBGrid1->rowDoubleClicked();
    other.btnQuitar->click();
    QVERIFY(chooseItem(other.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    other.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
}

// Another desk changes a title's value at the payables register.
void valueChangedInRegister(int coddebito, const QString &valor)
{
    TfrmCadastroContasAPagar a;
    a.show();
    a.PageControl1->setCurrentWidget(a.tsListagem);
    QVERIFY(a.list()->Locate(u"coddebito"_s, coddebito));
    QTest::keyClick(a.DBGrid1, Qt::Key_Return);
    a.btnAlterar->click();
    type(a.edtValor, valor);
    tests::dialogs().answer(Button::Ok);
    a.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O registro foi salvo com sucesso."_s});
}

// What another workstation writes into a title and holds, uncommitted, until
// this workstation's processing locks the titles (a minute at most: then it
// says so), whatever other tests on the server wait for meanwhile. The
// server's list of running statements tells, where its list of transactions
// waiting for a lock, refreshed only when nobody read it for a tenth of a
// second, may stay old while tests beside this one read it.
std::function<void(platform::Connection &, tests::OtherWorkstation &)> heldChange(const QString &how,
                                                                                int coddebito)
{
    const qint64 waiting = tests::scalar(u"select connection_id()"_s).toLongLong();
    return [how, coddebito, waiting](platform::Connection &connection, tests::OtherWorkstation &self) {
        platform::Transaction transaction(&connection);
        if (how == u"excluido") {
            // As the titles maintenance deletes one.
            finance::dropLinesPayingNothing(coddebito, &connection);
            connection.execute(u"delete from contaspagar where coddebito = ?"_s, {coddebito});
        } else {
            const QString change = how == u"vencimento" ? u"dtvencimento = '2026-03-25'"_s
                                   : how == u"fornecedor" ? u"codfornec = 4"_s
                                                          : u"valor = 150"_s;
            connection.execute(u"update contaspagar set "_s + change + u" where coddebito = ?"_s,
                               {coddebito});
        }
        self.reached();
        QElapsedTimer timer;
        timer.start();
        while (platform::sql::value("select count(*) from information_schema.processlist "
                                    "where id = :id and info like '%for update%'",
                                    {{"id", waiting}}, &connection)
                   .toInt() == 0) {
            if (timer.elapsed() > 60000)
                throw std::runtime_error("a estação do teste não esperou pelo título");
            QThread::msleep(10);
        }
        transaction.commit();
    };
}

// The settlement window's part of the one-title payment, stood in for: what it
// was told, and a settlement that writes the hand-over with the title.
struct SettlementStandIn
{
    QList<bool> saveEnabled;
    int pressed = 0;
    // What another workstation does while this one presses Salvar.
    std::function<void()> meanwhile;
    ChequePaymentOfTitle payment(qint64 coddebito, Money vlpago)
    {
        ChequePaymentOfTitle p;
        p.title = {.coddebito = coddebito, .codfornec = 3, .fornecedor = u"ACME LTDA"_s,
                   .dtvencimento = QDate(2026, 3, 20), .valor = vlpago, .vlpago = vlpago};
        p.enableSave = [this](bool on) { saveEnabled << on; };
        p.pressSave = [this, coddebito](ProcessedChequePayment processed) {
            ++pressed;
            if (meanwhile)
                meanwhile();
            platform::Transaction transaction;
            processed.handOver(processed.pays);
            tests::exec(u"update contaspagar set dtpagamento = '2026-03-16', quitado = 'S' "
                        "where coddebito = ?"_s,
                        {coddebito});
            transaction.commit();
            return true;
        };
        return p;
    }
};

} // namespace

// Paying supplier titles with received cheques and cash, and in part.
class TestPagamentoCheques : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void doisChequesEDinheiroQuitamOTitulo_data();
    void doisChequesEDinheiroQuitamOTitulo();
    void naoNaConfirmacaoDaBaixaNaoEntregaCheques();
    void recusaNaBaixaDeixaOTituloAberto();
    void chequeQueNaoServe_data();
    void chequeQueNaoServe();
    void mesmoChequeEmDoisPagamentos();
    void mesmoChequeAoMesmoTempoEmDuasEstacoes_data();
    void mesmoChequeAoMesmoTempoEmDuasEstacoes();
    void creditoQuandoChequesPassamDoDebito();
    void pagamentoDeNadaRecusado();
    void saldarComDinheiroEExcluir();
    void saldoPositivoNoProcessamento_data();
    void saldoPositivoNoProcessamento();
    void usuarioSemFuncionarioNaoProcessa();
    void usuarioSemCaixaNaoProcessa_data();
    void usuarioSemCaixaNaoProcessa();
    void chequeTomadoAntesDoProcessamento();
    void linhaEmTituloJaQuitado_data();
    void linhaEmTituloJaQuitado();
    void chequeLivreQuandoOTituloEPagoDeOutraForma_data();
    void chequeLivreQuandoOTituloEPagoDeOutraForma();
    void chequeExcluidoNaManutencaoLevaSuaLinha();
    void linhaNaoEntraEnquantoOTituloEQuitado();
    void linhaEsperaOTituloDaOutraEstacao();
    void pagamentoAlteradoEmOutraEstacao();
    void commitRecusadoGravaUmaVez();
    void chequesProcessadosParaOutroValor_data();
    void chequesProcessadosParaOutroValor();
    void entregaQueNaoPagaOQueSeQuitaRecusada_data();
    void entregaQueNaoPagaOQueSeQuitaRecusada();
    void valorDoChequeAlteradoEmOutraEstacao_data();
    void valorDoChequeAlteradoEmOutraEstacao();
    void tituloAlteradoEmOutraEstacaoAoProcessar_data();
    void tituloAlteradoEmOutraEstacaoAoProcessar();
    void variosTitulosAlteradosEmOutraEstacao_data();
    void variosTitulosAlteradosEmOutraEstacao();
    void variosTitulosComChequeDinheiroEDesconto();
    void estornoDeUmTituloDoPagamentoDeVarios();
    void variosTitulosLinhasSobOCodigoDaBaixa_data();
    void variosTitulosLinhasSobOCodigoDaBaixa();
    void processamentoComTituloQuitadoEmOutraEstacao_data();
    void processamentoComTituloQuitadoEmOutraEstacao();
    void variosTitulosNaoAoProcessarApagaLinhas();
    void variosTitulosDesfazerApagaSoAsLinhasDoAtual();
    void variosTitulosUmJaQuitadoPorOutro();
    void variosTitulosComJurosQuitadosPeloValor();
    void descontoSemParametro();
    void descontoNegativoRecusado();
    void chequeProprioNaoProcuraRecebidos();
    void buscaDeCheques();
    void pagamentoParcial();
    void pagamentoParcialSemSaldoRecusado();
    void pagamentoParcialDeTituloAlteradoEmOutraEstacao_data();
    void pagamentoParcialDeTituloAlteradoEmOutraEstacao();
    void valorPagoDigitado_data();
    void valorPagoDigitado();
    void chequeDigitadoEntraAoPrimeiroToque_data();
    void chequeDigitadoEntraAoPrimeiroToque();
};

void TestPagamentoCheques::init()
{
    tests::TestCase::init();
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"contasreceber"_s, u"cadcliente"_s,
                     u"pagtitulo"_s, u"pagtitulocred"_s, u"portador"_s, u"extratocheque"_s,
                     u"cadcontagerencial"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values "
                "(3, 'ACME LTDA', 'ACME')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ALUGUEL')"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, "
                "dtvencimento, valor, vljuros, vldesconto, historico, tipo, numnota, dtemissaonf) "
                "values (1, 3, 4, '2026-01-10', '2026-03-20', 300, 0, 0, 'NOTA 1', 'A', 55, "
                "'2026-01-09'), "
                "(2, 3, 4, '2026-01-10', '2026-03-21', 100, 0, 0, 'NOTA 2', 'A', null, null), "
                "(3, 3, 4, '2026-01-10', '2026-03-22', 200, 0, 0, 'NOTA 3', 'A', null, null)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO DA SILVA'), "
                "(11, 'MARIA SOUZA')"_s);
    // Cheques of species 2 (CHEQUE): usable ones, and one of each kind that is not.
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, numcheque, "
                "numbanco, moeda, moedaorig, StatusCH, Custodiado, TransfFornec) values "
                "(101, 10, 200, '2026-04-01', '000101', '001', 2, '2', 'CP', 'N', 'N'), "
                "(102, 11, 150, '2026-04-02', '000102', '237', 2, '2', 'CA', 'N', 'N'), "
                "(103, 10, 80, '2026-04-03', '000103', '001', 2, '2', 'CD1', 'N', 'N'), "
                "(104, 10, 50, '2026-04-04', '000104', '001', 2, '2', 'CDP', 'N', 'N'), "
                "(105, 10, 70, '2026-04-05', '000105', '001', 2, '2', null, 'N', 'N'), "
                "(106, 10, 60, '2026-04-06', '000106', '001', 2, '2', 'CP', 'S', 'N'), "
                "(107, 10, 90, '2026-04-07', '000107', '001', 2, '2', 'PF', 'N', 'S'), "
                "(108, 10, 40, '2026-04-08', '', '', 1, '1', 'CP', 'N', 'N')"_s);
    tests::exec(u"update cadparametos set BaixaCHPagFornec = 'N', contadescontosconcedidos = "
                "null, moedadinheiro = 1"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestPagamentoCheques::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestPagamentoCheques::doisChequesEDinheiroQuitamOTitulo_data()
{
    QTest::addColumn<QString>("baixaCheques");
    QTest::addColumn<QString>("chequeSettled");
    QTest::addColumn<bool>("refused");
    QTest::newRow("cheques_continuam_abertos") << u"N"_s << u"-"_s << false;
    QTest::newRow("cheques_quitados_no_pagamento") << u"S"_s << u"2026-03-16"_s << false;
    // The settlement and the hand-over run again whole, unseen.
    QTest::newRow("commit_recusado") << u"S"_s << u"2026-03-16"_s << true;
}

// Through the settlement window: a cheque species, two cheques and the rest
// in cash, processed and settled.
void TestPagamentoCheques::doisChequesEDinheiroQuitamOTitulo()
{
    QFETCH(QString, baixaCheques);
    QFETCH(QString, chequeSettled);
    QFETCH(bool, refused);
    tests::exec(u"update cadparametos set BaixaCHPagFornec = ?"_s, {baixaCheques});
    TfrmBaixaDeTituloAPagar w;
    QVERIFY(settleTitle1(w));

    QStringList boxes;
    tests::dialogs().answer(Button::Yes); // cheque species: go on
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            QCOMPARE(d->lblFornecedor->text(), u"ACME LTDA"_s);
            QCOMPARE(d->lblPagamento->text(), u"300,00"_s);
            QCOMPARE(d->lblSaldo->text(), u"300,00"_s);
            insertCheque(*d, u"101"_s);
            QCOMPARE(d->lblSaldo->text(), u"100,00"_s);
            insertCheque(*d, u"103"_s);
            QCOMPARE(d->lblSaldo->text(), u"20,00"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            QCOMPARE(d->lblSaldo->text(), u"0,00"_s);
            QCOMPARE(d->lblTotal->text(), u"300,00"_s);
            QCOMPARE(d->lblQuantidade->text(), u"3"_s);
            tests::dialogs().answer(Button::Yes); // process
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);  // settled
            std::optional<tests::RefusedCommits> refusal;
            if (refused)
                refusal.emplace(1);
            d->btnSair->click();
            if (refusal)
                QCOMPARE(refusal->refused(), 1);
            QVERIFY(!d->isVisible());
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    boxes = tests::dialogs().takeTexts();
    QCOMPARE(boxes, (QStringList{u"Você selecionou a forma de pagamento CHEQUE ou CHEQUE PRÓPRIO, deseja continuar?"_s,
                                 u"Deseja pagar o saldo deste título com dinheiro?"_s, kProcess,
                                 u"Tem certeza de que quer quitar o título?"_s,
                                 u"Baixa concluída com sucesso."_s}));
    QCOMPARE(settlementOf(1), u"2026-03-16|S|2|1|1|300"_s);
    // The supplier's other titles stay open.
    QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
    QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    QCOMPARE(paymentLines(), (QStringList{u"101|200|1"_s, u"103|80|1"_s, u"0|20|1"_s}));
    QCOMPARE(chequeState(101), u"S|PF|"_s + chequeSettled);
    QCOMPARE(chequeState(103), u"S|PF|"_s + chequeSettled);
    const QString history = u"Pagamento a Fornecedor ref. Lançamento: 1"_s + kTail;
    QCOMPARE(holderRows(), (QStringList{u"3|101|"_s + history, u"3|103|"_s + history,
                                        u"3|0|"_s + history}));
    QCOMPARE(chequeHistoryRows(),
             (QStringList{u"101|200|PAGAMENTO DO FORNECEDOR ACME LTDA"_s,
                          u"103|80|PAGAMENTO DO FORNECEDOR ACME LTDA"_s,
                          u"0|20|PAGAMENTO DO FORNECEDOR ACME LTDA"_s}));
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
}

// Cheques go to the supplier only with a settled title: No at the
// settlement's question leaves them here, and the lines for another try.
void TestPagamentoCheques::naoNaConfirmacaoDaBaixaNaoEntregaCheques()
{
    TfrmBaixaDeTituloAPagar w;
    QVERIFY(settleTitle1(w));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        insertCheque(*d, u"101"_s);
        tests::dialogs().answer(Button::Yes); // more than the debt: credit
        insertCheque(*d, u"102"_s);
        tests::dialogs().answer(Button::Yes); // process
        tests::dialogs().answer(Button::Yes); // credit for the supplier
        tests::dialogs().answer(Button::No);  // the settlement's own question
        tests::dialogs().answer(Button::Ok);  // aborted
        d->btnSair->click();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(tests::dialogs().takeTexts().last(), u"O Processo foi abortado com sucesso."_s);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(chequeState(102), u"N|CA|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
    QCOMPARE(paymentLines(), (QStringList{u"101|200|1"_s, u"102|150|1"_s}));
    QVERIFY(!w.btnSalvar->isEnabled());
}

// A hand-over refused inside the settlement's Save (a cheque deposited
// meanwhile) leaves nothing written: the title is still open, the dialog
// stays for the clerk to mend the payment, and the settlement can be
// cancelled.
void TestPagamentoCheques::recusaNaBaixaDeixaOTituloAberto()
{
    TfrmBaixaDeTituloAPagar w;
    QVERIFY(settleTitle1(w));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            insertCheque(*d, u"101"_s);
            insertCheque(*d, u"103"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            tests::exec(u"update contasreceber set StatusCH = 'CDP' where codrec = 103"_s);
            tests::dialogs().answer(Button::Yes); // process
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);  // refused
            d->btnSair->click();
            QVERIFY(d->isVisible());
            QCOMPARE(tests::dialogs().takeTexts().value(4), finance::kChequeNoLongerUsable.arg(103));
            QVERIFY(!w.btnSalvar->isEnabled());
            tests::dialogs().answer(Button::No); // not now
            d->btnSair->click();
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
    QVERIFY(!w.btnSalvar->isEnabled());
    QVERIFY(w.btnCancelar->isEnabled());
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Operação cancelada com sucesso."_s);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
}

void TestPagamentoCheques::chequeQueNaoServe_data()
{
    QTest::addColumn<QString>("codrec");
    QTest::newRow("depositado") << u"104"_s;
    // Taken at the cash desk, its day's cash not closed: told why.
    QTest::newRow("sem_estado") << u"105"_s;
    QTest::newRow("custodiado") << u"106"_s;
    QTest::newRow("ja_passado_a_fornecedor") << u"107"_s;
    QTest::newRow("nao_e_cheque") << u"108"_s;
    QTest::newRow("inexistente") << u"999"_s;
}

void TestPagamentoCheques::chequeQueNaoServe()
{
    QFETCH(QString, codrec);
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    d.edtLancamento->setText(codrec);
    tests::dialogs().answer(Button::No);
    d.edtLancamentoExit();
    const QString notFound = u"Não foi encotrado este cheque. Deseja procurar em uma lista?"_s;
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{codrec == u"105"_s ? u"O lançamento 105 é um cheque recebido num caixa ainda não encerrado: "
                                              "ele só pode pagar um fornecedor depois do \"Encerrar Caixa\" desse dia, "
                                              "na tela do Caixa.\r"_s + notFound
                                            : notFound});
    QVERIFY(!d.btnInserir->isEnabled());
    QCOMPARE(d.lblNumCheque->text(), QString());

    // A usable one is found and shown.
    d.edtLancamento->setText(u"103"_s);
    d.edtLancamentoExit();
    QVERIFY(d.btnInserir->isEnabled());
    QCOMPARE(d.lblNumCheque->text(), u"000103"_s);
    QCOMPARE(d.lblValorCheque->text(), u"80,00"_s);
    QCOMPARE(d.lblCliente->text(), u"JOAO DA SILVA"_s);
}

// A cheque pays in one line only, whatever payment it was added to.
void TestPagamentoCheques::mesmoChequeEmDoisPagamentos()
{
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 2}));
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    tests::dialogs().answer(Button::Ok);
    insertCheque(d, u"101"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este cheque já foi lançado anteriromente."_s});
    QVERIFY(!d.btnInserir->isEnabled());
    QCOMPARE(paymentLines(), QStringList{u"101|200|2"_s});
    QVERIFY(!finance::addChequeLine({.codrec = 101, .coddebito = 1}));
    QCOMPARE(paymentLines(), QStringList{u"101|200|2"_s});
}

// Two workstations add the same cheque at one moment: the one whose line waits
// for the other's is told so in the words of the check before the insert, not
// in the server's, and writes nothing. Whether it waits at that check or at the
// unique key on the line's cheque depends on how the shop's server isolates
// transactions: both ways are tried.
void TestPagamentoCheques::mesmoChequeAoMesmoTempoEmDuasEstacoes_data()
{
    QTest::addColumn<QString>("isolation");
    QTest::newRow("leitura_repetivel") << u"repeatable read"_s;
    QTest::newRow("leitura_confirmada") << u"read committed"_s;
}

void TestPagamentoCheques::mesmoChequeAoMesmoTempoEmDuasEstacoes()
{
    QFETCH(QString, isolation);
    tests::exec(u"set session transaction isolation level "_s + isolation);
    const auto restore = qScopeGuard(
        [] { tests::exec(u"set session transaction isolation level repeatable read"_s); });
    QCOMPARE(tests::scalar(u"select @@session.tx_isolation"_s).toString(),
             isolation.toUpper().replace(u' ', u'-'));
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    d.edtLancamento->setText(u"101"_s);
    d.edtLancamentoExit();
    QVERIFY(d.btnInserir->isEnabled());
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        if (!finance::addChequeLine({.codrec = 101, .coddebito = 2}, &connection))
            throw std::runtime_error("a outra estação não lançou o cheque");
    }));
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    d.btnInserir->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este cheque já foi lançado anteriromente."_s});
    QVERIFY(!d.btnInserir->isEnabled());
    QCOMPARE(paymentLines(), QStringList{u"101|200|2"_s});
    QCOMPARE(d.lblSaldo->text(), u"300,00"_s);
}

// A title of 300,00 paid with cheques of 200,00 and 150,00.
void TestPagamentoCheques::creditoQuandoChequesPassamDoDebito()
{
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::No);
    insertCheque(d, u"102"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor deste título não suporta este cheque. Deseja gerar crédito?"_s});
    QCOMPARE(paymentLines(), QStringList{u"101|200|1"_s});
    tests::dialogs().answer(Button::Yes);
    insertCheque(d, u"102"_s);
    QCOMPARE(d.lblSaldo->text(), u"-50,00"_s);
    tests::dialogs().take();

    tests::dialogs().answer(Button::Yes); // process
    tests::dialogs().answer(Button::Yes); // credit
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{kProcess, u"A soma dos cheques já ultrapassou o valor débito. Deseja "
                                    "gerar crédito para esse fornecedor?"_s}));
    QCOMPARE(settlement.pressed, 1);
    QCOMPARE(settlement.saveEnabled, QList<bool>{true});
    QCOMPARE(tests::scalar(u"select concat_ws('|', valor, coddebito, usuario) from "
                           "pagtitulocred"_s)
                 .toString(),
             u"50|1|MARIA"_s);
    QCOMPARE(chequeState(102), u"S|PF|-"_s);
}

// A title that pays nothing (its discount takes its whole value, or a
// window that lost its figures) is not settled by its cheques: all of them
// would go to the supplier as credit. Processing refuses it and writes
// nothing; the lines stay to be mended.
void TestPagamentoCheques::pagamentoDeNadaRecusado()
{
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money()));
    tests::dialogs().answer(Button::Yes); // credit
    insertCheque(d, u"101"_s);
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes); // process
    tests::dialogs().answer(Button::Yes); // credit
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"O valor pago tem que ser maior que zero. Por favor, corrija o desconto ou os juros."_s);
    QCOMPARE(settlement.pressed, 0);
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(paymentLines(), QStringList{u"101|200|1"_s});
}

void TestPagamentoCheques::saldarComDinheiroEExcluir()
{
    tests::exec(u"update contaspagar set valor = 225.5 where coddebito = 1"_s);
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money::parse(u"225,50"_s)));
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    d.btnSaldarDinheiro->click();
    QCOMPARE(paymentLines(), (QStringList{u"101|200|1"_s, u"0|25.5|1"_s}));
    QCOMPARE(tests::scalar(u"select concat_ws('|', numcheque, numbanco, usuario, dtlancamento) "
                           "from pagtitulo where codrec = 0"_s)
                 .toString(),
             u"0|0|MARIA|2026-03-16"_s);
    QCOMPARE(d.lblSaldo->text(), u"0,00"_s);

    // Nothing left to pay in cash.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSaldarDinheiro->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"O valor deste título não suporta este valor."_s);
    QCOMPARE(paymentLines().size(), 2);

    // The cheque's line deleted: its value is to pay again.
    QVERIFY(d.qryLinhas->Locate(u"codrec"_s, 101));
    tests::dialogs().answer(Button::Yes);
    d.Excluir1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este lançamento?"_s});
    QCOMPARE(paymentLines(), QStringList{u"0|25.5|1"_s});
    QCOMPARE(d.lblSaldo->text(), u"200,00"_s);
}

void TestPagamentoCheques::saldoPositivoNoProcessamento_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("desfaz_o_trabalho") << true;
    QTest::newRow("mantem_as_linhas") << false;
}

void TestPagamentoCheques::saldoPositivoNoProcessamento()
{
    QFETCH(bool, undo);
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.show();
    d.prepare(settlement.payment(1, Money(300)));
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(undo ? Button::Yes : Button::No);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Não é possível continuar a operação. Não posso permitir ter saldo neste título. Se "
             "desejar continuar será desfeito todo o trabalho realizado. Deseja continuar"_s);
    QVERIFY(!d.isVisible());
    QCOMPARE(settlement.pressed, 0);
    QCOMPARE(settlement.saveEnabled, undo ? QList<bool>{false} : QList<bool>{});
    QCOMPARE(paymentLines(), undo ? QStringList() : QStringList{u"101|200|1"_s});
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
}

void TestPagamentoCheques::usuarioSemFuncionarioNaoProcessa()
{
    CurrentUserCode = u"8"_s;
    CurrentEmployeeCode = u"0"_s;
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{kProcess, finance::kMissingEmployeeMessage}));
    QCOMPARE(settlement.pressed, 0);
    QCOMPARE(paymentLines(), QStringList{u"101|200|1"_s});
    QCOMPARE(holderRows(), QStringList());
}

void TestPagamentoCheques::usuarioSemCaixaNaoProcessa_data()
{
    cashboxrows::userCashBoxRows();
}

// The titles paid with cheques are settled from the user's cash box: one
// that names nothing processes nothing, the lines left to process again.
// (The settlement window's own payment is paid from the bank typed there.)
void TestPagamentoCheques::usuarioSemCaixaNaoProcessa()
{
    QFETCH(QString, cashBox);
    QFETCH(QString, told);
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    CurrentCashAccount = cashBox;
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    insertCheque(d, u"101"_s);
    const QStringList lines = paymentLines();
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{kProcess, told}));
    QVERIFY(d.isVisible());
    QCOMPARE(paymentLines(), lines);
    QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
    QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
}

// Deposited elsewhere after it was added: the payment is refused whole.
void TestPagamentoCheques::chequeTomadoAntesDoProcessamento()
{
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(280)));
    insertCheque(d, u"101"_s);
    insertCheque(d, u"103"_s);
    tests::exec(u"update contasreceber set StatusCH = 'CDP' where codrec = 103"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), finance::kChequeNoLongerUsable.arg(103));
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
}

// The title settled at another workstation while this one builds its
// payment: no line goes to it, and the lines left under it paid nothing, so
// their cheques go back to be used; a cheque that went to the supplier keeps
// its line, the record of how it was paid.
void TestPagamentoCheques::linhaEmTituloJaQuitado_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("handedOver"); // cheque 103 went to the supplier
    QTest::addColumn<QStringList>("linesLeft");
    QTest::addColumn<QString>("told");
    const QStringList none;
    const QStringList kept{u"103|80|1"_s};
    const QString settled = finance::kAlreadySettled;
    QTest::newRow("inserir_cheque") << u"inserir"_s << false << none << settled;
    QTest::newRow("saldar_com_dinheiro") << u"dinheiro"_s << false << none << settled;
    QTest::newRow("excluir_linha") << u"excluir"_s << false << none << QString();
    QTest::newRow("processar") << u"processar"_s << false << none << settled;
    QTest::newRow("inserir_com_cheque_entregue") << u"inserir"_s << true << kept << settled;
    QTest::newRow("excluir_cheque_entregue") << u"excluir"_s << true << kept << settled;
    QTest::newRow("processar_com_cheque_entregue") << u"processar"_s << true << kept << settled;
}

void TestPagamentoCheques::linhaEmTituloJaQuitado()
{
    QFETCH(QString, action);
    QFETCH(bool, handedOver);
    QFETCH(QStringList, linesLeft);
    QFETCH(QString, told);
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.show();
    d.prepare(settlement.payment(1, Money(300)));
    insertCheque(d, u"103"_s);
    d.edtLancamento->setText(u"101"_s);
    d.edtLancamentoExit();
    tests::exec(u"update contaspagar set dtpagamento = '2026-03-16', quitado = 'S' where coddebito = 1"_s);
    if (handedOver)
        tests::exec(u"update contasreceber set TransfFornec = 'S', StatusCH = 'PF' where codrec = 103"_s);
    if (action == u"inserir") {
        tests::dialogs().answer(Button::Ok);
        d.btnInserir->click();
        QVERIFY(!d.btnInserir->isEnabled());
    } else if (action == u"dinheiro") {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        d.btnSaldarDinheiro->click();
    } else if (action == u"excluir") {
        QVERIFY(d.qryLinhas->Locate(u"codrec"_s, 103));
        tests::dialogs().answer(Button::Yes);
        if (!told.isEmpty())
            tests::dialogs().answer(Button::Ok);
        d.Excluir1->trigger();
    } else {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        d.btnSair->click();
        // Nothing is left to do in it: asked again, it would be refused again.
        QVERIFY(!d.isVisible());
    }
    const QStringList texts = tests::dialogs().takeTexts();
    if (action == u"inserir")
        QCOMPARE(texts, QStringList{told});
    else
        QCOMPARE(texts.value(1), told);
    QCOMPARE(paymentLines(), linesLeft);
    QCOMPARE(d.qryLinhas->RecordCount(), linesLeft.size());
    // Only the record of a payment is kept.
    QCOMPARE(finance::deleteLinesOf(1), !handedOver);
    // The cheque not added is there for another payment, and so is 103 when
    // it is still in hand.
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 2}));
    QCOMPARE(finance::addChequeLine({.codrec = 103, .coddebito = 2}), !handedOver);
}

// Cheque 101 on title 1 at this desk; another desk pays title 1 in cash at
// the settlement window, or in part, or deletes it. The cheque payment then
// paid nothing: its lines go with the other desk's settlement, this desk's
// processing is refused, and the cheque pays another title.
void TestPagamentoCheques::chequeLivreQuandoOTituloEPagoDeOutraForma_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("dinheiro_na_baixa") << u"baixa"_s;
    QTest::newRow("pagamento_parcial") << u"parcial"_s;
    QTest::newRow("titulo_excluido") << u"excluido"_s;
}

void TestPagamentoCheques::chequeLivreQuandoOTituloEPagoDeOutraForma()
{
    QFETCH(QString, how);
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.show();
    d.prepare(settlement.payment(1, Money(300)));
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    d.btnSaldarDinheiro->click();
    QCOMPARE(paymentLines(), (QStringList{u"101|200|1"_s, u"0|100|1"_s}));
    tests::dialogs().takeTexts();

    if (how == u"baixa") {
        TfrmBaixaDeTituloAPagar w;
        QVERIFY(settleTitle1(w));
        QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts().value(1), u"Baixa concluída com sucesso."_s);
        QCOMPARE(settlementOf(1), u"2026-03-16|S|1|1|1|300"_s);
    } else if (how == u"parcial") {
        finance::payPart({.coddebito = 1, .paid = Money(40), .moeda = 1, .codbanco = 1,
                          .historico = u"PARTE"_s});
    } else {
        TfrmManutencaoTitulos w;
        w.show();
        QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 1));
        tests::dialogs().answer(Button::Yes);
        w.ExcluirLancamento2->trigger();
        tests::dialogs().takeTexts();
        QCOMPARE(tests::scalar(u"select count(*) from contaspagar where coddebito = 1"_s).toInt(), 0);
    }
    QCOMPARE(paymentLines(), QStringList());

    tests::dialogs().answer(Button::Yes); // process
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1), finance::kAlreadySettled);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QVERIFY(finance::deleteLinesOf(1));
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 2}));
}

// A received cheque deleted in the titles maintenance takes with it the line
// a payment being built at the settlement window gave it.
void TestPagamentoCheques::chequeExcluidoNaManutencaoLevaSuaLinha()
{
    TfrmBaixaDeTituloAPagar w;
    QVERIFY(settleTitle1(w));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        insertCheque(*d, u"101"_s);
        insertCheque(*d, u"103"_s);
        tests::dialogs().answer(Button::No); // not processed: the lines stay
        d->btnSair->click();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(paymentLines(), (QStringList{u"101|200|1"_s, u"103|80|1"_s}));
    TfrmManutencaoTitulos m;
    m.show();
    QVERIFY(m.qryReceber->Locate(u"codrec"_s, 101));
    tests::dialogs().answer(Button::Yes);
    m.ExcluirLancamento1->trigger();
    QCOMPARE(paymentLines(), QStringList{u"103|80|1"_s});
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where codrec = 101"_s).toInt(), 0);
}

// The lines go under the title's lock: a cheque added at another desk while
// the settlement in cash is between taking the lines off and settling the
// title waits for it, and then finds the title settled.
void TestPagamentoCheques::linhaNaoEntraEnquantoOTituloEQuitado()
{
    tests::OtherWorkstation other([](platform::Connection &connection, tests::OtherWorkstation &self) {
        platform::Transaction transaction(&connection);
        finance::dropLinesPayingNothing(1, &connection);
        self.reached();
        tests::waitForLockWait(connection);
        connection.execute(u"update contaspagar set dtpagamento = current_date, quitado = 'S' "
                           "where coddebito = 1"_s,
                           {});
        transaction.commit();
    });
    other.waitUntilReached();
    QVERIFY_THROWS_EXCEPTION(finance::SettlementRefused,
                             finance::addChequeLine({.codrec = 101, .coddebito = 1}));
    QCOMPARE(other.finish(), QString());
    QCOMPARE(paymentLines(), QStringList());
}

// Another workstation settling the title holds it until this one's line waits
// for it; the line then finds the title settled and is not added.
void TestPagamentoCheques::linhaEsperaOTituloDaOutraEstacao()
{
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    d.edtLancamento->setText(u"101"_s);
    d.edtLancamentoExit();
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(u"update contaspagar set dtpagamento = current_date, quitado = 'S' "
                           "where coddebito = 1"_s,
                           {});
    }));
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    d.btnInserir->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{finance::kAlreadySettled});
    QCOMPARE(paymentLines(), QStringList());
}

// Lines deleted, or a title's value changed, at another workstation after
// the clerk saw the balance: processing writes nothing rather than a credit
// or a settlement the cheques do not pay.
void TestPagamentoCheques::pagamentoAlteradoEmOutraEstacao()
{
    {
        SettlementStandIn settlement;
        settlement.meanwhile = [] { tests::exec(u"delete from pagtitulo where codrec = 102"_s); };
        TfrmChequePagamento d;
        d.show();
        d.prepare(settlement.payment(1, Money(300)));
        insertCheque(d, u"101"_s);
        tests::dialogs().answer(Button::Yes);
        insertCheque(d, u"102"_s);
        tests::dialogs().answer(Button::Yes); // process
        tests::dialogs().answer(Button::Yes); // credit of 50,00
        tests::dialogs().answer(Button::Ok);
        d.btnSair->click();
        QCOMPARE(tests::dialogs().takeTexts().value(3), finance::kPaymentChangedElsewhere);
        QVERIFY(d.isVisible());
        QCOMPARE(settlement.saveEnabled.last(), false);
        QCOMPARE(d.lblSaldo->text(), u"100,00"_s);
        QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
        QCOMPARE(chequeState(101), u"N|CP|-"_s);
        QCOMPARE(holderRows(), QStringList());
        tests::exec(u"delete from pagtitulo"_s);
    }
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    d.btnSaldarDinheiro->click();
    tests::exec(u"update contaspagar set valor = 150 where coddebito = 2"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().value(2), finance::kPaymentChangedElsewhere);
    QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
    QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
}

// Each write of the payment runs again when the server refuses its commit:
// written once, and nobody is told.
void TestPagamentoCheques::commitRecusadoGravaUmaVez()
{
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    {
        const tests::RefusedCommits refused(1);
        insertCheque(d, u"101"_s);
        QCOMPARE(refused.refused(), 1);
    }
    {
        const tests::RefusedCommits refused(1);
        tests::dialogs().answer(Button::Yes);
        d.btnSaldarDinheiro->click();
        QCOMPARE(refused.refused(), 1);
    }
    QVERIFY(d.qryLinhas->Locate(u"codrec"_s, 0));
    {
        const tests::RefusedCommits refused(1);
        tests::dialogs().answer(Button::Yes);
        d.Excluir1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    tests::dialogs().answer(Button::Yes);
    d.btnSaldarDinheiro->click();
    {
        const tests::RefusedCommits refused(1);
        tests::dialogs().answer(Button::Yes);
        d.btnSair->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja pagar o saldo deste título com dinheiro?"_s,
                          u"Deseja excluir este lançamento?"_s,
                          u"Deseja pagar o saldo deste título com dinheiro?"_s, kProcess}));
    QVERIFY(!d.isVisible());
    QCOMPARE(paymentLines(), (QStringList{u"101|200|3"_s, u"0|100|3"_s}));
    QCOMPARE(settlementOf(2), u"2026-03-16|S|2|1|3|100"_s);
    QCOMPARE(settlementOf(3), u"2026-03-16|S|2|1|3|200"_s);
    QCOMPARE(holderRows().size(), 2);
    QCOMPARE(chequeHistoryRows().size(), 2);
    QCOMPARE(chequeState(101), u"S|PF|-"_s);

    // A partial payment: one title for the balance.
    {
        const tests::RefusedCommits refused(1);
        finance::payPart({.coddebito = 1, .paid = Money(40), .moeda = 1, .codbanco = 1,
                          .historico = u"PARTE"_s});
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', valor, coalesce(vlpago, '-')) "
                           "order by coddebito) from contaspagar where coddebito = 1 or coddebito > 3"_s)
                 .toString(),
             u"300|40,260|-"_s);
}

void TestPagamentoCheques::chequesProcessadosParaOutroValor_data()
{
    QTest::addColumn<QString>("cashBox");   // the user's cash box at Quitar
    QTest::addColumn<QString>("interest");  // typed before the payment
    QTest::addColumn<QStringList>("cheques");
    QTest::addColumn<QString>("stop");      // what stops the Salvar the payment presses
    QTest::addColumn<QString>("edit");      // edtJuros or edtDesconto
    QTest::addColumn<QString>("edited");    // typed once the Salvar stopped
    QTest::addColumn<QString>("booked");    // what the title would then be booked as paid
    QTest::addColumn<QStringList>("lines"); // once paid again, as it now is
    QTest::addColumn<int>("credit");
    const QString bankMissing =
        u"Por favor, selecione um banco para ser possível executar a baixa do título."_s;
    QTest::newRow("juros_recusados_e_corrigidos")
        << u"1"_s << u"10,005"_s << QStringList{u"101"_s} << u"'10,005' não é um valor válido: informe o valor com até duas casas decimais."_s
        << u"edtJuros"_s << u"10,00"_s << u"310,00"_s
        << QStringList{u"101|200|1"_s, u"0|100|1"_s, u"0|10|1"_s} << 0;
    QTest::newRow("sem_caixa_e_juros")
        << QString() << QString() << QStringList{u"101"_s, u"102"_s} << bankMissing << u"edtJuros"_s
        << u"100"_s << u"400,00"_s << QStringList{u"101|200|1"_s, u"102|150|1"_s, u"0|50|1"_s} << 0;
    QTest::newRow("sem_caixa_e_desconto")
        << QString() << QString() << QStringList{u"101"_s, u"102"_s} << bankMissing
        << u"edtDesconto"_s << u"100"_s << u"200,00"_s
        << QStringList{u"101|200|1"_s, u"102|150|1"_s} << 150;
}

// A cheque payment is processed for the amount the title was to pay then;
// when the Salvar it presses stops early (a refused interest, no bank), the
// interest and the discount stay open to edits. Edited, the payment no
// longer pays what the title would be booked as paid: Salvar writes nothing
// and says so, with both figures, and the payment opened again pays the title
// as it now is, with the lines it kept.
void TestPagamentoCheques::chequesProcessadosParaOutroValor()
{
    QFETCH(QString, cashBox);
    QFETCH(QString, interest);
    QFETCH(QStringList, cheques);
    QFETCH(QString, stop);
    QFETCH(QString, edit);
    QFETCH(QString, edited);
    QFETCH(QString, booked);
    QFETCH(QStringList, lines);
    QFETCH(int, credit);
    CurrentCashAccount = cashBox;
    TfrmBaixaDeTituloAPagar w;
    if (cashBox.isEmpty())
        tests::dialogs().answer(Button::No); // no valid bank: not now
    QVERIFY(settleTitle1(w));
    if (!interest.isEmpty())
        type(w.edtJuros, interest);
    tests::dialogs().take();

    tests::dialogs().answer(Button::Yes); // cheque species: go on
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            for (const QString &cheque : cheques) {
                if (cheque != cheques.first())
                    tests::dialogs().answer(Button::Yes); // past the debt: credit
                insertCheque(*d, cheque);
            }
            if (d->lblSaldo->text() != u"0,00" && !d->lblSaldo->text().startsWith(u'-')) {
                tests::dialogs().answer(Button::Yes);
                d->btnSaldarDinheiro->click();
            }
            tests::dialogs().take();
            tests::dialogs().answer(Button::Yes); // process
            if (cheques.size() > 1)
                tests::dialogs().answer(Button::Yes); // credit for the supplier
            tests::dialogs().answer(Button::Ok);  // the settlement stops
            d->btnSair->click();
            QVERIFY(!d->isVisible());
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(tests::dialogs().takeTexts().last(), stop);

    // The clerk mends what stopped it, and edits the payment's figure.
    if (cashBox.isEmpty())
        w.edtBanco->setText(u"1"_s);
    type(w.findChild<QLineEdit *>(edit), edited);
    QCOMPARE(w.lblVlPago->text(), booked);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{finance::settlementNotThePayment(Money(300), Money::fromDouble(
                                                                         booked.chopped(3).toDouble()))});
    QVERIFY(!w.btnSalvar->isEnabled());
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);

    // The payment opened again pays what is booked.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            QCOMPARE(d->lblPagamento->text(), booked);
            if (!d->lblSaldo->text().startsWith(u'-')) {
                tests::dialogs().answer(Button::Yes);
                d->btnSaldarDinheiro->click();
            }
            tests::dialogs().answer(Button::Yes); // process
            if (credit > 0)
                tests::dialogs().answer(Button::Yes); // credit for the supplier
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);  // settled
            d->btnSair->click();
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
    QCOMPARE(settlementOf(1).section(u'|', 5), booked.chopped(3));
    QCOMPARE(paymentLines(), lines);
    QCOMPARE(tests::scalar(u"select coalesce(sum(valor), 0) from pagtitulocred"_s).toInt(), credit);
    QCOMPARE(chequeState(101), u"S|PF|-"_s);
}

void TestPagamentoCheques::entregaQueNaoPagaOQueSeQuitaRecusada_data()
{
    QTest::addColumn<int>("credit");
    QTest::addColumn<int>("settles"); // what the settlement books as paid
    QTest::addColumn<bool>("refused");
    QTest::newRow("paga_o_que_se_quita") << 0 << 300 << false;
    QTest::newRow("quita_mais_do_que_paga") << 0 << 310 << true;
    QTest::newRow("quita_menos_do_que_paga") << 0 << 290 << true;
    QTest::newRow("credito_paga_o_que_se_quita") << 50 << 250 << false;
    QTest::newRow("credito_quita_mais") << 50 << 300 << true;
}

// The hand-over itself, whatever window writes the settlement with it: the
// lines less the credit are what the payables are booked as paid, or nothing
// is written.
void TestPagamentoCheques::entregaQueNaoPagaOQueSeQuitaRecusada()
{
    QFETCH(int, credit);
    QFETCH(int, settles);
    QFETCH(bool, refused);
    const auto log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 1}));
    finance::addCashLine(1, Money(100));
    QString told;
    {
        platform::Transaction transaction;
        try {
            finance::handOverCheques(*log, {.coddebitos = {1}, .logKey = 1, .codfornec = 3,
                                            .fornecedor = u"ACME LTDA"_s, .credit = Money(credit),
                                            .creditKey = 1, .confirmedTotal = Money(300),
                                            .settles = Money(settles)});
            transaction.commit();
        } catch (const finance::SettlementRefused &refusal) {
            told = refusal.message();
        }
    }
    QCOMPARE(told, refused ? finance::settlementNotThePayment(Money(300 - credit), Money(settles)) : QString());
    QCOMPARE(chequeState(101), refused ? u"N|CP|-"_s : u"S|PF|-"_s);
    QCOMPARE(holderRows().size(), refused ? 0 : 2);
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), refused || credit == 0 ? 0 : 1);
}

void TestPagamentoCheques::valorDoChequeAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("severalTitles");
    QTest::addColumn<int>("now");   // the cheque's value once the other desk changed it
    QTest::addColumn<bool>("held"); // the other desk commits only once this one waits for it
    QTest::newRow("um_titulo_menor") << false << 150 << false;
    QTest::newRow("um_titulo_maior") << false << 250 << false;
    QTest::newRow("um_titulo_durante_o_processamento") << false << 150 << true;
    QTest::newRow("varios_titulos_menor") << true << 150 << false;
    QTest::newRow("varios_titulos_durante_o_processamento") << true << 250 << true;
}

// Cheque 101 goes into the payment at 200,00, its line showing 200,00, and
// another desk corrects the cheque's value before the payment is processed:
// the supplier would get a cheque worth another amount than the one booked
// and logged. Nothing is written, the clerk is told which cheque and both
// figures, and the payment stays to be mended.
void TestPagamentoCheques::valorDoChequeAlteradoEmOutraEstacao()
{
    QFETCH(bool, severalTitles);
    QFETCH(int, now);
    QFETCH(bool, held);
    const auto change = [now](platform::Connection &connection) {
        connection.execute(u"update contasreceber set vlliq = ? where codrec = 101"_s, {now});
    };
    const auto otherDesk = [&] {
        using Work = std::function<void(platform::Connection &, tests::OtherWorkstation &)>;
        return std::make_unique<tests::OtherWorkstation>(
            held ? tests::heldUntilWaitedFor(change)
                 : Work([change](platform::Connection &c, tests::OtherWorkstation &) { change(c); }));
    };
    const QString refusal = u"O valor do cheque do lançamento 101 mudou em outra estação (200,00 na "
                            "tela, %1,00 agora); nada foi gravado."_s.arg(now) +
                            finance::kChequeValueChanged;
    QStringList texts;
    const auto payAndProcess = [&](ChequePaymentDialog &d, bool oneTitle) {
        insertCheque(d, u"101"_s);
        QVERIFY(d.qryLinhas->Locate(u"codrec"_s, 101));
        QCOMPARE(d.qryLinhas->FieldByName(u"valor"_s).DisplayText(), u"200,00"_s);
        std::unique_ptr<tests::OtherWorkstation> other = otherDesk();
        other->waitUntilReached();
        if (!held)
            QCOMPARE(other->finish(), QString());
        if (oneTitle)
            insertCheque(d, u"103"_s);
        tests::dialogs().answer(Button::Yes);
        d.btnSaldarDinheiro->click();
        tests::dialogs().take();
        tests::dialogs().answer(Button::Yes); // process
        if (oneTitle)
            tests::dialogs().answer(Button::Yes); // the settlement's own question
        tests::dialogs().answer(Button::Ok);
        d.btnSair->click();
        if (held)
            QCOMPARE(other->finish(), QString());
        texts = tests::dialogs().takeTexts();
        QVERIFY(d.isVisible());
    };
    if (severalTitles) {
        TfrmPagamentoTitulos d;
        d.show();
        d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
        payAndProcess(d, false);
        QCOMPARE(texts, (QStringList{kProcess, refusal}));
        QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
        QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    } else {
        TfrmBaixaDeTituloAPagar w;
        QVERIFY(settleTitle1(w));
        tests::dialogs().answer(Button::Yes); // cheque species
        tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
            auto *d = static_cast<TfrmChequePagamento *>(dialog);
            payAndProcess(*d, true);
            tests::dialogs().answer(Button::No); // not now
            d->btnSair->click();
            tests::dialogs().take();
            return 1;
        });
        QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
        QCOMPARE(texts,
                 (QStringList{kProcess, u"Tem certeza de que quer quitar o título?"_s, refusal}));
        QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
        QVERIFY(!w.btnSalvar->isEnabled());
        QCOMPARE(chequeState(103), u"N|CD1|-"_s);
    }
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(tests::scalar(u"select vlliq from contasreceber where codrec = 101"_s).toInt(), now);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
}

void TestPagamentoCheques::tituloAlteradoEmOutraEstacaoAoProcessar_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("label"); // where the window shows the change
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("balance"); // left to pay when it is paid again
    // The clerk is told what changed, with both figures.
    const auto changed = [](const QString &what) { return finance::titleChangedElsewhere(what); };
    QTest::newRow("valor_no_cadastro") << u"cadastro"_s << changed(u"o valor: 300,00 na tela, 320,00 agora"_s)
                                       << u"lblValor"_s << u"320,00"_s << u"20,00"_s;
    QTest::newRow("vencimento") << u"vencimento"_s
                                << changed(u"o vencimento: 20/03/2026 na tela, 25/03/2026 agora"_s)
                                << u"lblDtVencimento"_s << u"25/03/2026"_s << u"0,00"_s;
    QTest::newRow("fornecedor") << u"fornecedor"_s << changed(u"o fornecedor: 3 na tela, 4 agora"_s)
                                << u"lblFornecedor"_s << u"BETA COMERCIO"_s << u"0,00"_s;
    QTest::newRow("excluido") << u"excluido"_s << finance::kAlreadySettled << u"lblCodigo"_s
                              << QString() << QString();
}

// Title 1 opened for settlement and paid with two cheques and cash, and
// another desk changes or deletes it before the payment is processed: its
// value at the register, or its due date, its supplier or the title itself in
// a transaction it commits only once this desk's processing waits for it.
// Nothing is written (the title open, the cheques in hand, no holder log,
// history or credit), the clerk is told once what became of the payment, the
// dialog closes and the settlement window shows the title as it now is, out
// of its settlement. A title still there keeps the payment's lines: Quitar
// again pays it as it now is.
void TestPagamentoCheques::tituloAlteradoEmOutraEstacaoAoProcessar()
{
    QFETCH(QString, how);
    QFETCH(QString, told);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QString, balance);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values "
                "(4, 'BETA COMERCIO', 'BETA')"_s);
    TfrmBaixaDeTituloAPagar w;
    QVERIFY(settleTitle1(w));
    QStringList texts;
    bool closed = false;
    tests::dialogs().answer(Button::Yes); // cheque species
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            insertCheque(*d, u"101"_s);
            insertCheque(*d, u"103"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            QCOMPARE(d->lblSaldo->text(), u"0,00"_s);
            tests::dialogs().take();
            std::optional<tests::OtherWorkstation> other;
            if (how == u"cadastro")
                valueChangedInRegister(1, u"320,00"_s);
            else
                other.emplace(heldChange(how, 1));
            if (other)
                other->waitUntilReached();
            tests::dialogs().answer(Button::Yes); // process
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);
            d->btnSair->click();
            if (other)
                QCOMPARE(other->finish(), QString());
            texts = tests::dialogs().takeTexts();
            closed = !d->isVisible();
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(texts, (QStringList{kProcess, u"Tem certeza de que quer quitar o título?"_s, told}));
    QVERIFY(closed);
    QCOMPARE(enabledButtons(&w, {u"btnQuitar"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
    QVERIFY(!w.lkMoeda->isEnabled());
    QCOMPARE(w.findChild<QLabel *>(label)->text(), shown);

    const bool gone = how == u"excluido";
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar where coddebito = 1 and "
                           "dtpagamento is null"_s)
                 .toInt(),
             gone ? 0 : 1);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(chequeState(103), u"N|CD1|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QCOMPARE(chequeHistoryRows(), QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
    if (gone) {
        QCOMPARE(paymentLines(), QStringList());
        QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
        QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 2}));
        return;
    }
    const QStringList lines{u"101|200|1"_s, u"103|80|1"_s, u"0|20|1"_s};
    QCOMPARE(paymentLines(), lines);

    // Paid again as it now is, with the lines it kept.
    w.btnQuitar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmChequePagamento *>(dialog);
        [&] {
            QCOMPARE(d->lblQuantidade->text(), u"3"_s);
            QCOMPARE(d->lblSaldo->text(), balance);
            if (balance != u"0,00") {
                tests::dialogs().answer(Button::Yes);
                d->btnSaldarDinheiro->click();
            }
            tests::dialogs().answer(Button::Yes); // process
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);  // settled
            d->btnSair->click();
            QVERIFY(!d->isVisible());
        }();
        return 1;
    });
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
    QCOMPARE(settlementOf(1), how == u"cadastro" ? u"2026-03-16|S|2|1|1|320"_s
                                                  : u"2026-03-16|S|2|1|1|300"_s);
    QCOMPARE(chequeState(101), u"S|PF|-"_s);
    const QStringList holders = holderRows();
    QCOMPARE(holders.size(), how == u"cadastro" ? 4 : 3);
    for (const QString &row : holders)
        QVERIFY2(row.startsWith(how == u"fornecedor" ? u"4|"_s : u"3|"_s), qPrintable(row));
}

void TestPagamentoCheques::variosTitulosAlteradosEmOutraEstacao_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::newRow("valor") << u"valor"_s << finance::kPaymentChangedElsewhere;
    QTest::newRow("fornecedor") << u"fornecedor"_s << finance::kTitleOfAnotherSupplier;
    // What the payment does not stand on is no reason to refuse it: it waits
    // for the other desk and goes on.
    QTest::newRow("vencimento") << u"vencimento"_s << QString();
}

// Titles 2 and 3 paid together with a cheque and cash through the settlement
// list; another desk changes title 2 in a transaction it commits once this
// desk's processing waits for it. A new value refuses the payment with
// nothing written, and the dialog stays with the titles' value and the
// balance as they now are, to be paid and processed again; a title passed to
// another supplier ends the payment (its lines go, its cheque is free); a new
// due date lets it through.
void TestPagamentoCheques::variosTitulosAlteradosEmOutraEstacao()
{
    QFETCH(QString, how);
    QFETCH(QString, told);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values "
                "(4, 'BETA COMERCIO', 'BETA')"_s);
    TfrmBaixaDeTituloAPagar w;
    chooseTitles(w, {2, 3}, 3);
    bool closed = false;
    tests::dialogs().onModal(u"TfrmPagamentoTitulos"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmPagamentoTitulos *>(dialog);
        [&] {
            insertCheque(*d, u"101"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            QCOMPARE(d->lblSaldo->text(), u"0,00"_s);
            tests::OtherWorkstation other(heldChange(how, 2));
            other.waitUntilReached();
            tests::dialogs().take();
            tests::dialogs().answer(Button::Yes); // process
            if (!told.isEmpty())
                tests::dialogs().answer(Button::Ok);
            d->btnSair->click();
            QCOMPARE(other.finish(), QString());
            QCOMPARE(tests::dialogs().takeTexts(),
                     told.isEmpty() ? QStringList{kProcess} : (QStringList{kProcess, told}));
            if (how != u"valor") {
                closed = !d->isVisible();
                return;
            }
            QVERIFY(d->isVisible());
            QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
            QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
            QCOMPARE(chequeState(101), u"N|CP|-"_s);
            QCOMPARE(holderRows(), QStringList());
            QCOMPARE(d->lblValor->text(), u"350,00"_s);
            QCOMPARE(d->lblSaldo->text(), u"50,00"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            tests::dialogs().answer(Button::Yes); // process
            d->btnSair->click();
            closed = !d->isVisible();
        }();
        return 1;
    });
    w.BaixarTitulosSelecionados1->trigger();
    QVERIFY(closed);
    QCOMPARE(chequeHistoryRows().size(), holderRows().size());
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulocred"_s).toInt(), 0);
    if (how == u"fornecedor") {
        QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
        QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
        QCOMPARE(chequeState(101), u"N|CP|-"_s);
        QCOMPARE(holderRows(), QStringList());
        QCOMPARE(paymentLines(), QStringList());
        // The list shows it as it now is.
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 2));
        QCOMPARE(w.qryDebitosEmAberto->FieldByName(u"fornecedor"_s).AsString(), u"BETA COMERCIO"_s);
        return;
    }
    const bool newValue = how == u"valor";
    QCOMPARE(settlementOf(2), newValue ? u"2026-03-16|S|2|1|3|150"_s : u"2026-03-16|S|2|1|3|100"_s);
    QCOMPARE(settlementOf(3), u"2026-03-16|S|2|1|3|200"_s);
    QCOMPARE(paymentLines(), newValue ? (QStringList{u"101|200|3"_s, u"0|100|3"_s, u"0|50|3"_s})
                                      : (QStringList{u"101|200|3"_s, u"0|100|3"_s}));
    QCOMPARE(holderRows().size(), newValue ? 3 : 2);
    QCOMPARE(chequeState(101), u"S|PF|-"_s);
}

// Titles 2 and 3 paid together with a cheque and cash: the titles
// maintenance does not reverse one of them alone (its cheque already with the
// supplier, the payment's lines under the other's key, it could be paid
// again); it says which payment and titles, and every row stays as the
// payment left it: emptying the payment date of that one payable alone would
// leave the other title paid by a cheque the supplier already holds. A title
// paid alone keeps its reversal.
void TestPagamentoCheques::estornoDeUmTituloDoPagamentoDeVarios()
{
    TfrmBaixaDeTituloAPagar w;
    chooseTitles(w, {2, 3}, 3);
    tests::dialogs().onModal(u"TfrmPagamentoTitulos"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmPagamentoTitulos *>(dialog);
        insertCheque(*d, u"101"_s);
        tests::dialogs().answer(Button::Yes);
        d->btnSaldarDinheiro->click();
        tests::dialogs().answer(Button::Yes); // process
        d->btnSair->click();
        return 1;
    });
    w.BaixarTitulosSelecionados1->trigger();
    tests::dialogs().take();
    const auto payment = [] {
        return QStringList{settlementOf(2), settlementOf(3), chequeState(101)} + paymentLines() + holderRows();
    };
    const QStringList paid = payment();
    QCOMPARE(paid.value(0), u"2026-03-16|S|2|1|3|100"_s);
    TfrmManutencaoTitulos m;
    m.show();
    m.PageControl1->setCurrentIndex(1);
    QVERIFY(m.qryPagar->Locate(u"coddebito"_s, 2));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    m.EstornarBaixa2->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja estornar a baixa desse título?"_s,
                          u"Este título foi pago junto com o(s) título(s) 3 no pagamento 3, com os mesmos cheques: "
                          "estornado sozinho, os cheques desse pagamento ficariam com o fornecedor e o título "
                          "poderia ser pago de novo. Nada foi estornado."_s}));
    QCOMPARE(payment(), paid);
    QCOMPARE(m.qryPagar->FieldByName(u"coddebito"_s).AsInteger(), 2);

    tests::exec(u"update contaspagar set dtpagamento = '2026-03-10', quitado = 'S', coddebitobaixa = 1, "
                "vlpago = 300 where coddebito = 1"_s);
    m.Edit2Change();
    QVERIFY(m.qryPagar->Locate(u"coddebito"_s, 1));
    tests::dialogs().answer(Button::Yes);
    m.EstornarBaixa2->trigger();
    tests::dialogs().take();
    QCOMPARE(settlementOf(1).section(u'|', 0, 1), u"-|N"_s);
}

// Through the settlement list: titles of 100,00 and 200,00 paid with a cheque
// of 200,00, 80,00 in cash and a discount of 20,00. The discount is taken off
// what is left to pay everywhere, in cash and at processing too, where it
// would otherwise be ignored there and the clerk made to hand over the full
// debt while a negative row books the discount as paid back: the lines and
// the discount row then add up to the titles' values.
void TestPagamentoCheques::variosTitulosComChequeDinheiroEDesconto()
{
    tests::exec(u"update cadparametos set contadescontosconcedidos = 5"_s);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    // The cursor on the last; the others added to the selection as Ctrl+click does.
    QList<int> chosen;
    for (int coddebito : {2, 3}) {
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
        chosen << w.qryDebitosEmAberto->currentRow();
    }
    for (int row : chosen)
        w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    tests::dialogs().onModal(u"TfrmPagamentoTitulos"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmPagamentoTitulos *>(dialog);
        [&] {
            QCOMPARE(d->lblFornecedor->text(), u"ACME LTDA"_s);
            QCOMPARE(d->lblValor->text(), u"300,00"_s);
            d->CheckBox1->click();
            QVERIFY(d->edtDesconto->isEnabled());
            d->edtDesconto->setText(u"20"_s);
            insertCheque(*d, u"101"_s);
            QCOMPARE(d->lblSaldo->text(), u"80,00"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            QCOMPARE(d->lblSaldo->text(), u"0,00"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSair->click();
        }();
        return 1;
    });
    w.BaixarTitulosSelecionados1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja pagar o saldo deste título com dinheiro?"_s, kProcess}));
    QCOMPARE(settlementOf(2), u"2026-03-16|S|2|1|3|100"_s);
    QCOMPARE(settlementOf(3), u"2026-03-16|S|2|1|3|200"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', coddebitobaixa, dtpagamento, quitado, moeda, "
                           "codbanco, vlpago, codusurbaixa, codfornec) from contaspagar where "
                           "coddebito > 3"_s)
                 .toString(),
             u"3|2026-03-16|S|1|1|-20|7|3"_s);
    // What was handed over and the discount pay the titles exactly.
    QCOMPARE(paymentLines(), (QStringList{u"101|200|3"_s, u"0|80|3"_s}));
    const QString history = u"Pagamento a Fornecedor ref. Lançamento: 3"_s + kTail;
    QCOMPARE(holderRows(), (QStringList{u"3|101|"_s + history, u"3|0|"_s + history}));
    QCOMPARE(chequeState(101), u"S|PF|-"_s);
    QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 2));
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
}

void TestPagamentoCheques::variosTitulosLinhasSobOCodigoDaBaixa_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("oneTitleLines"); // title 2's own cheque payment left a line
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("credit");
    QTest::newRow("cursor_no_menor") << 2 << false
                                     << QStringList{u"101|200|3"_s, u"102|150|3"_s} << u"50|3"_s;
    QTest::newRow("linha_de_um_titulo_so")
        << 3 << true << QStringList{u"103|80|3"_s, u"101|200|3"_s, u"0|20|3"_s} << QString();
}

// Titles 2 and 3 paid together through the settlement list: the lines, the
// credit and the holder log go under the payment's settlement code, 3, the
// key both titles get, whichever title the list's cursor was on; a line a
// one-title payment of title 2 left, paid here too, goes there with them.
void TestPagamentoCheques::variosTitulosLinhasSobOCodigoDaBaixa()
{
    QFETCH(int, cursor);
    QFETCH(bool, oneTitleLines);
    QFETCH(QStringList, lines);
    QFETCH(QString, credit);
    if (oneTitleLines) {
        // Cheque 103 on title 2 alone, not processed: its line stays.
        TfrmBaixaDeTituloAPagar w;
        w.show();
        w.btnMostrarTodos->click();
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 2));
        Q_EMIT w.DBGrid1->rowDoubleClicked();
        w.btnQuitar->click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmChequePagamento"_s, [&](QDialog *dialog) {
            auto *d = static_cast<TfrmChequePagamento *>(dialog);
            insertCheque(*d, u"103"_s);
            tests::dialogs().answer(Button::No);
            d->btnSair->click();
            return 1;
        });
        QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
        tests::dialogs().answer(Button::Ok);
        w.btnCancelar->click();
        QCOMPARE(paymentLines(), QStringList{u"103|80|2"_s});
        tests::dialogs().takeTexts();
    }
    TfrmBaixaDeTituloAPagar w;
    chooseTitles(w, {2, 3}, cursor);
    tests::dialogs().onModal(u"TfrmPagamentoTitulos"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmPagamentoTitulos *>(dialog);
        insertCheque(*d, u"101"_s);
        if (oneTitleLines) {
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
        } else {
            tests::dialogs().answer(Button::Yes); // past the debt: a credit
            insertCheque(*d, u"102"_s);
        }
        tests::dialogs().answer(Button::Yes); // process
        if (!credit.isEmpty())
            tests::dialogs().answer(Button::Yes);
        d->btnSair->click();
        return 1;
    });
    w.BaixarTitulosSelecionados1->trigger();
    QCOMPARE(settlementOf(2), u"2026-03-16|S|2|1|3|100"_s);
    QCOMPARE(settlementOf(3), u"2026-03-16|S|2|1|3|200"_s);
    QCOMPARE(paymentLines(), lines);
    QCOMPARE(tests::scalar(u"select concat_ws('|', valor, coddebito) from pagtitulocred"_s).toString(),
             credit);
    const QStringList holders = holderRows();
    QCOMPARE(holders.size(), lines.size());
    for (const QString &row : holders)
        QVERIFY2(row.endsWith(u"Pagamento a Fornecedor ref. Lançamento: 3"_s + kTail), qPrintable(row));
}

void TestPagamentoCheques::processamentoComTituloQuitadoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("severalTitles");
    QTest::newRow("um_titulo") << false;
    QTest::newRow("varios_titulos") << true;
}

// While this desk builds a cheque payment, another desk settles one of its
// titles in cash. Processing is refused ("Esse título já está quitado"), and
// as nothing is left to do in the dialog, it closes: the payment's cheques
// are free again, and the settlement window leaves the title as its Quitar
// leaves one found settled.
void TestPagamentoCheques::processamentoComTituloQuitadoEmOutraEstacao()
{
    QFETCH(bool, severalTitles);
    TfrmBaixaDeTituloAPagar w;
    bool closed = false;
    const auto pay = [&](QDialog *dialog) {
        auto *d = static_cast<ChequePaymentDialog *>(dialog);
        [&] {
            insertCheque(*d, u"101"_s);
            tests::dialogs().answer(Button::Yes);
            d->btnSaldarDinheiro->click();
            settledInCashElsewhere(severalTitles ? 2 : 1);
            tests::dialogs().answer(Button::Yes); // process
            tests::dialogs().answer(Button::Ok);
            d->btnSair->click();
            QCOMPARE(tests::dialogs().takeTexts().last(), finance::kAlreadySettled);
            closed = !d->isVisible();
        }();
        return 1;
    };
    if (severalTitles) {
        chooseTitles(w, {2, 3}, 2);
        tests::dialogs().onModal(u"TfrmPagamentoTitulos"_s, pay);
        w.BaixarTitulosSelecionados1->trigger();
        QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 2));
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 3));
        QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    } else {
        QVERIFY(settleTitle1(w));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmChequePagamento"_s, pay);
        QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
        QCOMPARE(enabledButtons(&w, {u"btnQuitar"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
                 (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
        QVERIFY(!w.lkMoeda->isEnabled());
        // Shown as it now is.
        QCOMPARE(w.tblContasAPagar->FieldByName(u"quitado"_s).AsString(), u"S"_s);
        QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
    }
    QVERIFY(closed);
    QCOMPARE(settlementOf(severalTitles ? 2 : 1), u"2026-03-16|S|1|1|"_s +
                                                       (severalTitles ? u"2|100"_s : u"1|300"_s));
    QCOMPARE(paymentLines(), QStringList());
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 3}));
}

void TestPagamentoCheques::variosTitulosNaoAoProcessarApagaLinhas()
{
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    insertCheque(d, u"101"_s);
    QVERIFY(finance::addChequeLine({.codrec = 102, .coddebito = 1}));
    tests::dialogs().answer(Button::No);
    d.btnSair->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(paymentLines(), QStringList{u"102|150|1"_s});
    QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
}

// Undoing a payment that leaves a balance deletes the lines of the title new
// lines go to; another selected title keeps its own.
void TestPagamentoCheques::variosTitulosDesfazerApagaSoAsLinhasDoAtual()
{
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    insertCheque(d, u"101"_s);
    finance::addCashLine(2, Money(10));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Não é possível continuar a operação. Não posso permitir ter saldo neste título. Se "
             "desejar continuar será desfeito todo o trabalho realizado. Deseja continuar"_s);
    QVERIFY(!d.isVisible());
    QCOMPARE(paymentLines(), QStringList{u"0|10|2"_s});
    QCOMPARE(settlementOf(2), u"-|-|-|-|-|-"_s);
    QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
}

// Two workstations on one title: the second payment writes nothing.
// Several titles paid by one cheque are each settled at their value, a title
// carrying interest too (its interest is not paid by this payment).
void TestPagamentoCheques::variosTitulosComJurosQuitadosPeloValor()
{
    tests::exec(u"update contaspagar set vljuros = 15 where coddebito = 2"_s);
    const auto log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 3}));
    finance::addCashLine(3, Money(100));
    finance::payTitlesWithCheques(*log, {.coddebitos = {2, 3},
                                         .due = Money(300),
                                         .handOver = {.coddebitos = {3}, .logKey = 3, .codfornec = 3,
                                                      .fornecedor = u"ACME LTDA"_s,
                                                      .confirmedTotal = Money(300)}});
    QCOMPARE(settlementOf(2), u"2026-03-16|S|2|1|3|100"_s);
    QCOMPARE(settlementOf(3), u"2026-03-16|S|2|1|3|200"_s);
}

void TestPagamentoCheques::variosTitulosUmJaQuitadoPorOutro()
{
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    insertCheque(d, u"101"_s);
    tests::dialogs().answer(Button::Yes);
    d.btnSaldarDinheiro->click();
    tests::exec(u"update contaspagar set dtpagamento = '2026-03-15', quitado = 'S' where "
                "coddebito = 2"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnSair->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), finance::kAlreadySettled);
    // The payment can no longer be made: its lines go with the dialog.
    QVERIFY(!d.isVisible());
    QCOMPARE(paymentLines(), QStringList());
    QCOMPARE(settlementOf(3), u"-|-|-|-|-|-"_s);
    QCOMPARE(chequeState(101), u"N|CP|-"_s);
    QCOMPARE(holderRows(), QStringList());
    QVERIFY(finance::addChequeLine({.codrec = 101, .coddebito = 1}));
}

void TestPagamentoCheques::descontoSemParametro()
{
    TfrmPagamentoTitulos d;
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    d.edtDesconto->setText(u"15"_s);
    tests::dialogs().answer(Button::No);
    d.CheckBox1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O parâmetro de Descontos Concedidos não está preenchido."_s});
    QCOMPARE(d.edtDesconto->text(), u"0,00"_s);
    QVERIFY(!d.edtDesconto->isEnabled());
    QCOMPARE(d.lblSaldo->text(), u"300,00"_s);
}

// Cheques of 350,00 for titles of 300,00 with a discount of -50,00 would
// leave no balance, no credit and 50,00 handed over unrecorded.
void TestPagamentoCheques::descontoNegativoRecusado()
{
    tests::exec(u"update cadparametos set contadescontosconcedidos = 5"_s);
    TfrmPagamentoTitulos d;
    d.show();
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    d.CheckBox1->click();
    type(d.edtDesconto, u"-50"_s);
    tests::dialogs().answer(Button::Ok);
    insertCheque(d, u"101"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'-50' não é um valor válido: o valor não pode ser negativo."_s});
    QCOMPARE(paymentLines(), QStringList());
}

void TestPagamentoCheques::chequeProprioNaoProcuraRecebidos()
{
    TfrmPagamentoTitulos d;
    d.prepare({.coddebitos = {2, 3}, .codfornec = 3});
    d.rgTipoCheque->button(1)->click();
    d.edtLancamento->setText(u"101"_s);
    d.edtLancamentoExit(); // no lookup, so no question either
    QVERIFY(!d.btnInserir->isEnabled());
    d.rgTipoCheque->button(0)->click();
    d.edtLancamentoExit();
    QVERIFY(d.btnInserir->isEnabled());
}

// The search lists usable cheques only and hands the pick to the lookup.
void TestPagamentoCheques::buscaDeCheques()
{
    SettlementStandIn settlement;
    TfrmChequePagamento d;
    d.prepare(settlement.payment(1, Money(300)));
    d.edtLancamento->setText(u"999"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBuscaCheque"_s, [&](QDialog *dialog) {
        auto *search = static_cast<TfrmBuscaCheque *>(dialog);
        [&] {
            QCOMPARE(search->windowTitle(), u"Busca de Cheques"_s);
            QCOMPARE(gridRows(search->DBGrid1),
                     (QStringList{u"01/04/2026|10|JOAO DA SILVA|200,00|000101|001"_s,
                                  u"02/04/2026|11|MARIA SOUZA|150,00|000102|237"_s,
                                  u"03/04/2026|10|JOAO DA SILVA|80,00|000103|001"_s}));
            search->filtros->button(0)->click();
            QCOMPARE(search->promptLabel->text(), u"Digite o Nome do Cliente desejado:"_s);
            type(search->searchEdit, u"MAR"_s);
            QCOMPARE(gridRows(search->DBGrid1).size(), 1);
            QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        }();
        return 1;
    });
    d.edtLancamentoExit();
    QCOMPARE(d.edtLancamento->text(), u"102"_s);
    QCOMPARE(d.lblCliente->text(), u"MARIA SOUZA"_s);
    QVERIFY(d.btnInserir->isEnabled());
}

// 40,00 paid of a title of 100,00, through the settlement list.
void TestPagamentoCheques::pagamentoParcial()
{
    tests::exec(u"update contaspagar set valor = 100 where coddebito = 1"_s);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBaixaContasPagarParcial"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmBaixaContasPagarParcial *>(dialog);
        [&] {
            QCOMPARE(d->lblFantasia->text(), u"ACME"_s);
            QCOMPARE(d->lblRazaoSocial->text(), u"ACME LTDA"_s);
            QCOMPARE(d->lblValor->text(), u"100,00"_s);
            QCOMPARE(d->lblContaGerencial->text(), u"ALUGUEL"_s);
            QCOMPARE(d->lkMoeda->currentText(), u"DINHEIRO"_s);
            QCOMPARE(d->edtHistorico->text(), u"NOTA 1"_s);
            QVERIFY(!d->btnProcessar->isEnabled());
            d->Edit1->setText(u"40"_s);
            d->Edit1Exit();
            QCOMPARE(d->Edit2->text(), u"60,00"_s);
            d->edtHistorico->setText(u"PARTE DA NOTA 1"_s);
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            d->btnProcessar->click();
        }();
        return 1;
    });
    w.BaixaParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar este título parcialmente?"_s,
                          u"Deseja processar esse pagamento?"_s,
                          u"Operação concluída com sucesso!!!"_s}));
    // The part paid names the cash box it left and the clerk who paid it, so
    // the cash day and the payments by user count it.
    QCOMPARE(tests::scalar(u"select concat_ws('|', dtpagamento, valor, vlpago, moeda, quitado, "
                           "historico, ifnull(codbanco, '-'), ifnull(codusurbaixa, '-')) from contaspagar "
                           "where coddebito = 1"_s)
                 .toString(),
             u"2026-03-16|100|40|1|S|PARTE DA NOTA 1|1|7"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfornec, dtvencimento, valor, historico, "
                           "codconta, tipo, numnota, dtemissaonf, quitado) from contaspagar "
                           "where coddebito > 3"_s)
                 .toString(),
             u"3|2026-03-20|60|NOTA 1|4|A|55|2026-01-09|N"_s);
    QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
}

void TestPagamentoCheques::pagamentoParcialDeTituloAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("typed"); // the paid part's history typed by the clerk; none kept
    QTest::addColumn<QString>("paidPart");
    QTest::newRow("historico_do_titulo") << QString() << u"NOTA 1 CORRIGIDA"_s;
    QTest::newRow("historico_digitado") << u"PARTE DA NOTA"_s << u"PARTE DA NOTA"_s;
}

// The partial payment shows title 1 and another desk corrects its value and
// its history before "Processar": refused, the dialog shows the title as it
// now is, its history too, and the paid part's history follows it unless the
// clerk typed one; processed again, it writes what the dialog now shows.
void TestPagamentoCheques::pagamentoParcialDeTituloAlteradoEmOutraEstacao()
{
    QFETCH(QString, typed);
    QFETCH(QString, paidPart);
    TfrmBaixaContasPagarParcial d;
    d.show();
    d.prepare({.coddebito = 1, .codfornec = 3});
    QCOMPARE(d.lblHistorico->text(), u"NOTA 1"_s);
    d.Edit1->setText(u"40"_s);
    d.Edit1Exit();
    if (!typed.isEmpty())
        type(d.edtHistorico, typed);
    {
        tests::OtherWorkstation other([](platform::Connection &connection, tests::OtherWorkstation &) {
            connection.execute(u"update contaspagar set valor = 320, historico = 'NOTA 1 CORRIGIDA' "
                               "where coddebito = 1"_s, {});
        });
        QCOMPARE(other.finish(), QString());
    }
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnProcessar->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 2);
    QCOMPARE(d.lblValor->text(), u"320,00"_s);
    QCOMPARE(d.Edit2->text(), u"280,00"_s);
    QCOMPARE(d.lblHistorico->text(), u"NOTA 1 CORRIGIDA"_s);
    QCOMPARE(d.edtHistorico->text(), paidPart);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnProcessar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Operação concluída com sucesso!!!"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', valor, coalesce(vlpago, '-'), historico) "
                           "order by coddebito) from contaspagar where coddebito = 1 or coddebito > 3"_s)
                 .toString(),
             u"320|40|"_s + paidPart + u",280|-|NOTA 1 CORRIGIDA"_s);
}

void TestPagamentoCheques::pagamentoParcialSemSaldoRecusado()
{
    TfrmBaixaContasPagarParcial d;
    d.prepare({.coddebito = 1, .codfornec = 3});
    d.Edit1->setText(u"300"_s);
    tests::dialogs().answer(Button::Ok);
    d.Edit1Exit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{finance::kPartRefusal});
    QVERIFY(!d.btnProcessar->isEnabled());
    // Nothing paid leaves the whole value and is refused on processing.
    d.Edit1->clear();
    d.Edit1Exit();
    QCOMPARE(d.Edit1->text(), u"0"_s);
    QVERIFY(d.btnProcessar->isEnabled());
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnProcessar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), finance::kPartRefusal);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 3);
}

// The amount paid is read as every typed amount is: a point before one or
// two digits is the decimal comma, thousands dots are allowed, and nothing
// past the cent reaches a title.
void TestPagamentoCheques::valorPagoDigitado_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("balance"); // "Valor do Saldo em Aberto:"
    QTest::addColumn<QString>("box");     // what the clerk is told, if anything
    QTest::addColumn<QString>("stored");  // paid|open balance, once processed
    QTest::newRow("virgula") << u"40,25"_s << false << u"259,75"_s << QString() << u"40.25|259.75"_s;
    QTest::newRow("ponto_decimal") << u"40.5"_s << false << u"259,50"_s << QString() << u"40.5|259.5"_s;
    QTest::newRow("milhar_colado") << u"1.040,00"_s << true << u"-740,00"_s << finance::kPartRefusal
                                   << QString();
    QTest::newRow("alem_do_centavo")
        << u"40,005"_s << false << QString()
        << u"'40,005' não é um valor válido: informe o valor com até duas casas decimais."_s << QString();
}

void TestPagamentoCheques::valorPagoDigitado()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, balance);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    TfrmBaixaContasPagarParcial d;
    d.show();
    d.prepare({.coddebito = 1, .codfornec = 3});
    if (pasted)
        paste(d.Edit1, typed);
    else
        type(d.Edit1, typed);
    if (!box.isEmpty())
        tests::dialogs().answer(Button::Ok);
    // As leaving the field runs it: a refusal is shown, not thrown.
    platform::guarded([&] { d.Edit1Exit(); });
    QCOMPARE(tests::dialogs().takeTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(d.Edit2->text(), balance);
    QCOMPARE(d.btnProcessar->isEnabled(), !stored.isEmpty());
    if (stored.isEmpty())
        return;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    d.btnProcessar->click();
    QCOMPARE(tests::scalar(u"select concat(p.vlpago, '|', b.valor) from contaspagar p "
                           "join contaspagar b on b.coddebito > 3 where p.coddebito = 1"_s)
                 .toString(),
             stored);
}

void TestPagamentoCheques::chequeDigitadoEntraAoPrimeiroToque_data()
{
    QTest::addColumn<QString>("lookedUpFirst");
    QTest::addColumn<bool>("byAlt");
    QTest::newRow("mouse") << QString() << false;
    QTest::newRow("Alt+I") << QString() << true;
    QTest::newRow("mouse_sobre_outro_ja_procurado") << u"101"_s << false;
    QTest::newRow("Alt+I_sobre_outro_ja_procurado") << u"101"_s << true;
}

// The cheque's code typed and "&Inserir" pressed at once, by the mouse or
// its Alt letter, with the button still waiting for the code's step or on
// from a cheque looked up before: the first press inserts the cheque just
// typed, as Tab and then the press do.
void TestPagamentoCheques::chequeDigitadoEntraAoPrimeiroToque()
{
    QFETCH(QString, lookedUpFirst);
    QFETCH(bool, byAlt);
    TfrmChequePagamento d;
    d.prepare({.title = {.coddebito = 1, .codfornec = 3, .fornecedor = u"ACME LTDA"_s,
                         .dtvencimento = QDate(2026, 3, 20), .valor = Money(300), .juros = {},
                         .desconto = {}, .vlpago = Money(300)},
               .enableSave = [](bool) {},
               .pressSave = [](ProcessedChequePayment) {},
               .refreshList = [] {},
               .leaveTitle = [] {}});
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.edtLancamento, Qt::LeftButton);
    if (!lookedUpFirst.isEmpty()) {
        d.edtLancamento->selectAll();
        type(d.edtLancamento, lookedUpFirst);
        pressTab(&d);
        QVERIFY(d.btnInserir->isEnabled());
        QTest::mouseClick(d.edtLancamento, Qt::LeftButton);
    }
    d.edtLancamento->selectAll();
    type(d.edtLancamento, u"103"_s);
    if (byAlt)
        QTest::keyClick(d.edtLancamento, Qt::Key_I, Qt::AltModifier);
    else
        QTest::mouseClick(d.btnInserir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(paymentLines(), QStringList{u"103|80|1"_s});
    QCOMPARE(d.edtLancamento->text(), u"0"_s);
}

TARVELO_TEST_MAIN(TestPagamentoCheques)
#include "tst_pagamentocheques.moc"
