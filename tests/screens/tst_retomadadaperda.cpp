#include "tests/finance/chequefixture.h"
#include "tests/support/clerkwalk.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/tfrmalterachproprio.h"
#include "finance/cashdesk/tfrmcredchproprio.h"
#include "finance/cashdesk/tfrmcreddinheirocaixa.h"
#include "finance/cheques/tfrmcadastrochequeproprio.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "finance/credit/creditlookups.h"
#include "finance/credit/tfrmlanccredcliavulso.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/financing/tfrmprocrecibo.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payables/tfrmchdisponiveis.h"
#include "finance/payables/tfrmchequepagamento.h"
#include "finance/payables/tfrmlanccontaspagar.h"
#include "finance/payroll/tfrmfolhapgto.h"
#include "finance/payroll/tfrminclusaovale.h"
#include "finance/reports/tfrmlancextratobancario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

#include <memory>
#include <optional>

// The money windows' buttons walked as a clerk works, the connection
// dropped before each statement in turn: after a loss the clerk goes on
// as the message tells him, so a click that failed half-way must have left
// its window as it was (or as it now is) for that, and the tables end as a
// run without a loss leaves them.
class tst_RetomadaDaPerda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void retomadaDepoisDaPerda_data();
    void retomadaDepoisDaPerda();
    void ofertaDepoisDaPerda_data();
    void ofertaDepoisDaPerda();
    void gravadaComOServidorFora();
};

namespace {

using namespace Qt::StringLiterals;
using namespace clerkwalk;

// The one value a statement reads, on the connection that reads the tables.
QString valueOn(platform::Connection &reader, const QString &sql)
{
    platform::StatementResult r = reader.execute(sql, {});
    return r.next() ? r.value(0).toString() : QString();
}

// A window a clerk works in: shown and in front, as the keys it takes need.
void inFront(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
}

// The row of a grid that has a cell of that text, or -1.
int rowWith(platform::DBGrid *grid, const QString &cell)
{
    return gridRows(grid).indexOf(
        QRegularExpression(u"(^|.*\\|)"_s + QRegularExpression::escape(cell) + u"(\\|.*|$)"_s));
}

// A row of a grid double-clicked, found by one of its cells.
void doubleClickRow(platform::DBGrid *grid, const QString &cell)
{
    const int row = rowWith(grid, cell);
    if (row < 0)
        return;
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// An item chosen in a drop-down list with the keys, as a clerk does (an
// item at either end by Home or End, which passes no other); one chosen
// already (by a try that failed) is left for the other end and chosen again.
void pickByKeys(QComboBox *box, const QString &item)
{
    box->setFocus();
    const int at = box->findText(item);
    const int last = box->count() - 1;
    if (at < 0)
        return;
    if (box->currentIndex() == at)
        QTest::keyClick(box, at == last ? Qt::Key_Home : Qt::Key_End);
    if (at == 0 || at == last)
        QTest::keyClick(box, at == 0 ? Qt::Key_Home : Qt::Key_End);
    for (int i = 0; i <= last && box->currentIndex() != at; ++i)
        QTest::keyClick(box, box->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
}

// The species and the cash box a fresh database starts with, whatever the
// walks before left of them; made before a walk's own rows, as emptying them
// takes the rows that name them.
void startSpeciesAndCashBox()
{
    tests::truncate({u"cadmoeda"_s, u"cadbanco"_s});
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S')"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                "(2, 'CHEQUE', 'CH'), (3, 'CARTÃO DE CRÉDITO', 'CC'), (5, 'DUPLICATA SIMPLES', 'DS'), "
                "(6, 'PROMISSÓRIA', 'PR'), (7, 'BORDERÔ', 'BD'), (8, 'DEPÓSITO BANCÁRIO', 'DB'), "
                "(9, 'CHEQUE PRÓPRIO', 'CP')"_s);
}

// Payable 1 of 300,00 settled with the received cheques 101 (200,00) and
// 103 (80,00) and the balance in cash: "Mostrar Todos", the title
// double-clicked, "Quitar", the species CHEQUE and its payment.
void chequeSettlement(Clerk &clerk, const std::function<void()> &counting)
{
    startSpeciesAndCashBox();
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"contasreceber"_s, u"cadcliente"_s, u"pagtitulo"_s,
                     u"pagtitulocred"_s, u"portador"_s, u"extratocheque"_s, u"cadcontagerencial"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values (3, 'ACME LTDA', 'ACME')"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, vljuros, "
                "vldesconto, historico, tipo) values (1, 3, '2026-01-10', '2026-03-20', 300, 0, 0, 'NOTA 1', 'A')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO DA SILVA')"_s);
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, numcheque, numbanco, moeda, "
                "moedaorig, StatusCH, Custodiado, TransfFornec) values "
                "(101, 10, 200, '2026-04-01', '000101', '001', 2, '2', 'CP', 'N', 'N'), "
                "(103, 10, 80, '2026-04-03', '000103', '001', 2, '2', 'CP', 'N', 'N')"_s);
    tests::exec(u"update cadparametos set BaixaCHPagFornec = 'N', moedadinheiro = 1"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
    TfrmBaixaDeTituloAPagar w;
    inFront(&w);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    clerkDialogs().windows[u"TfrmChequePagamento"_s] = [&](QDialog *d) {
        auto &payment = *static_cast<TfrmChequePagamento *>(d);
        inFront(&payment);
        for (const QString &cheque : {u"101"_s, u"103"_s}) {
            clerk.typing(u"Lançamento "_s + cheque, payment.edtLancamento, cheque);
            clerk.inWindow(u"Inserir"_s, [&] { payment.btnInserir->click(); });
        }
        clerk.inWindow(u"Saldar com Dinheiro"_s, [&] { payment.btnSaldarDinheiro->click(); });
        clerk.inWindow(u"Sair"_s, [&] { payment.btnSair->click(); });
    };
    counting();
    clerk.command(u"Mostrar Todos"_s, [&] { w.btnMostrarTodos->click(); });
    clerk.command(u"Baixa Total"_s, [&] {
        w.PageControl1->setCurrentWidget(w.tsListagem);
        doubleClickRow(w.DBGrid1, u"1"_s);
    });
    clerk.command(u"Quitar"_s, [&] { w.btnQuitar->click(); });
    clerk.command(u"Moeda"_s, [&] { pickByKeys(w.lkMoeda, u"CHEQUE"_s); });
}

QString chequeSettlementOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select concat_ws('|', quitado, moeda, codbanco, vlpago) "
                         "from contaspagar where coddebito = 1), (select group_concat(concat(codrec, ':', valor) "
                         "order by CodPag) from pagtitulo), (select count(*) from pagtitulocred), "
                         "(select group_concat(concat(codrec, ':', StatusCH) order by codrec) from contasreceber))"_s);
}

// Own cheque leaf 2 written out to the cash box for 500,00: picked in the
// list, "Alterar", the value, "Salvar".
void ownChequeForCash(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"cadchequeproprio"_s, u"bancos"_s});
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL')"_s);
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque) values (2, 1, 70)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmCredCHProprio w;
    inFront(&w);
    clerkDialogs().windows[u"TfrmAlteraCHProprio"_s] = [&](QDialog *d) {
        auto &leaf = *static_cast<TfrmAlteraCHProprio *>(d);
        inFront(&leaf);
        clerk.inWindow(u"Alterar"_s, [&] { leaf.btnAlterar->click(); });
        clerk.typing(u"Valor"_s, leaf.edtValor, u"500"_s);
        clerk.inWindow(u"Salvar"_s, [&] { leaf.btnSalvar->click(); });
    };
    counting();
    clerk.command(u"Cheque"_s, [&] { doubleClickRow(w.DBGrid1, u"001"_s); });
}

QString ownChequeForCashOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws('|', CodCheque, DtPagamento, DtEmissaoCheque, Valor, "
                           "Favorecido, UsuarioPagamento) from cadchequeproprio"_s);
}

// A service receipt typed and saved, then another begun and cancelled:
// "Novo", the customer, a line, "Salvar"; "Novo", a line, "Cancelar".
void serviceReceipts(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"recibo"_s, u"reciboitens"_s, u"cadcliente"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (5, 'ANA LIMA')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmRecibo w;
    inFront(&w);
    const auto line = [&](const QString &service, const QString &price) {
        clerk.typing(u"Serviço"_s, w.edtServico, service);
        clerk.typing(u"Quantidade"_s, w.EdtQuantidade, u"2"_s);
        clerk.typing(u"Preço"_s, w.EdtPreco, price);
        clerk.command(u"Inserir"_s, [&] { w.btnInserir->click(); });
    };
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Cliente"_s, w.EdtCodCli, u"5"_s);
    line(u"MAO DE OBRA"_s, u"50,00"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Cliente"_s, w.EdtCodCli, u"5"_s);
    line(u"PECA"_s, u"30,00"_s);
    clerk.command(u"Cancelar"_s, [&] { w.btnCancelar->click(); });
}

QString serviceReceiptsOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select group_concat(concat_ws('|', codcliente, "
                           "dtrecibo, usuario) order by codrecibo) from recibo), (select "
                           "group_concat(concat_ws('|', descricao, qt, total) order by coditem) "
                           "from reciboitens))"_s);
}

// A list dropped down with F4 (read again then) and closed: its items are
// the ones read now.
void dropDown(QComboBox *box)
{
    box->setFocus();
    QTest::keyPress(box, Qt::Key_F4);
    if (box->view()->isVisible())
        QTest::keyPress(box->view(), Qt::Key_Escape);
}

// A payable of 150,00 typed and paid at once with own cheque leaf 1:
// "Novo", its fields, the species CHEQUE PRÓPRIO, the leaf picked in the
// list of available cheques, "Alterar" and "Salvar" there, and "Sair" of the
// list, which saves the payable; then open payable 7 picked in the list,
// "Alterar", its value, "Salvar".
void payableByOwnCheque(Clerk &clerk, const std::function<void()> &counting)
{
    startSpeciesAndCashBox();
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"cadcontagerencial"_s, u"bancos"_s,
                     u"cadchequeproprio"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'ACME LTDA')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ENERGIA')"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU')"_s);
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque, DtEmissaoTalao) "
                "values (1, 341, 1001, '2026-01-10')"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, dtvencimento, "
                "valor, historico, tipo) values (7, 3, 4, '2026-03-01', '2026-04-10', 80, 'ALUGUEL', 'A')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    TfrmCadastroContasAPagar w;
    inFront(&w);
    clerkDialogs().windows[u"TfrmCHDisponiveis"_s] = [&](QDialog *d) {
        auto &list = *static_cast<TfrmCHDisponiveis *>(d);
        inFront(&list);
        clerk.inWindow(u"Folha"_s, [&] {
            list.DBGrid1->setFocus();
            QTest::keyClick(list.DBGrid1, Qt::Key_Return);
        });
        clerk.inWindow(u"Sair da lista"_s, [&] { list.btnSair->click(); });
    };
    clerkDialogs().windows[u"TfrmLancContasPagar"_s] = [&](QDialog *d) {
        auto &leaf = *static_cast<TfrmLancContasPagar *>(d);
        inFront(&leaf);
        clerk.inWindow(u"Alterar"_s, [&] { leaf.btnAlterar->click(); });
        clerk.inWindow(u"Salvar da folha"_s, [&] { leaf.btnSalvar->click(); });
    };
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Fornecedor"_s, w.edtCodFornec, u"3"_s);
    clerk.typing(u"Conta"_s, w.edtContaGerencial, u"4"_s);
    clerk.typing(u"Histórico"_s, w.edtHistorico, u"CONTA DE LUZ"_s);
    clerk.typing(u"Vencimento"_s, w.edtDtVenc, u"20032026"_s);
    clerk.typing(u"Valor"_s, w.edtValor, u"150,00"_s);
    clerk.command(u"Lista de moedas"_s, [&] { dropDown(w.DBLookupComboBox1); });
    clerk.command(u"Moeda"_s, [&] { pickByKeys(w.DBLookupComboBox1, u"CHEQUE PRÓPRIO"_s); });
    clerk.command(u"Título aberto"_s, [&] {
        // The list is read as its page comes to the front: left by a try
        // that failed, it is brought to the front again.
        w.PageControl1->setCurrentWidget(w.tsDetalhes);
        w.PageControl1->setCurrentWidget(w.tsListagem);
        doubleClickRow(w.DBGrid1, u"80,00"_s);
    });
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    clerk.typing(u"Valor"_s, w.edtValor, u"90,00"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
}

QString payableByOwnChequeOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select group_concat(concat_ws('|', codfornec, "
                           "codconta, valor, dtlancamento, dtpagamento, quitado, moeda, vlpago, "
                           "codbanco, Usuario) order by coddebito) from contaspagar), (select "
                           "group_concat(concat_ws('|', DtEmissaoCheque, DtPagamento, Valor, "
                           "Historico, Favorecido, UsuarioPagamento) order by CodCheque) from "
                           "cadchequeproprio))"_s);
}

// A customer credit typed by hand: "Novo", its fields, "Salvar"; then
// credit 3 found with "Localizar", "Alterar", its value, "Salvar".
void typedCustomerCredit(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"credcli"_s, u"cadcliente"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA LIMA'), (11, 'MARCOS LIMA')"_s);
    tests::exec(u"insert into credcli (CodCred, codcli, valor, dtlancamento, hrlancamento, Avulso, usuario, "
                "codusuario, Historico) values (3, 11, 20, '2026-03-11', '09:15:00', 'S', 'JOANA', 3, "
                "'CREDITO DE TROCA')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmLancCredCliAvulso w;
    inFront(&w);
    clerkDialogs().windows[u"TfrmProcCredito"_s] = [&](QDialog *d) {
        auto &search = *static_cast<TfrmProcCredito *>(d);
        inFront(&search);
        clerk.inWindow(u"Crédito"_s, [&] { doubleClickRow(search.DBGrid1, u"MARCOS LIMA"_s); });
    };
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Valor"_s, w.edtValor, u"150,00"_s);
    clerk.typing(u"Cliente"_s, w.edtCodCli, u"10"_s);
    clerk.typing(u"Histórico"_s, w.edtHistorico, u"DEVOLUCAO DE MERCADORIA"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
    clerk.command(u"Localizar"_s, [&] { w.btnLocaliza->click(); });
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    clerk.typing(u"Valor"_s, w.edtValor, u"25,00"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
}

QString typedCustomerCreditOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select group_concat(concat_ws('|', CodCli, valor, Avulso, dtlancamento, "
                           "hrlancamento, usuario, codusuario, Historico) order by CodCli) from credcli"_s);
}

// Money put into the cash box by an employee: "Novo", its fields, "Salvar".
void cashCredit(Clerk &clerk, const std::function<void()> &counting)
{
    startSpeciesAndCashBox();
    tests::truncate({u"contasreceber"_s, u"portador"_s, u"cadfunc"_s, u"cadcontagerencial"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido) values (12, 'CARLOS PEREIRA', 'CARLOS')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (8, 'SUPRIMENTOS')"_s);
    tests::exec(u"update cadparametos set moedadinheiro = 1"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmCredDinheiroCaixa w;
    inFront(&w);
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Funcionário"_s, w.edtCodFunc, u"12"_s);
    clerk.typing(u"Valor"_s, w.edtValor, u"150,50"_s);
    clerk.typing(u"Histórico"_s, w.edtHistorico, u"SUPRIMENTO DE CAIXA"_s);
    clerk.typing(u"Conta"_s, w.edtConta, u"8"_s);
    clerk.typing(u"Banco"_s, w.edtBanco, u"1"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
}

QString cashCreditOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select group_concat(concat_ws('|', codfunc, vlliq, dtfaturamento, "
                           "dtquitacao, moeda, codcaixa, codbanco, codconta, historico, codusur, avulso)) "
                           "from contasreceber"_s);
}

// An employee voucher of 150,00: "Novo", its fields, "Salvar".
void employeeVoucher(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"vale"_s, u"contaspagar"_s, u"cadfunc"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, cpf) values (12, 'ANA SOUZA', '123.456.789-09')"_s);
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavale = 9"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (9, 'VALES') on duplicate key update descricao = values(descricao)"_s);
    tests::registered(tests::Register::CashBox, {3});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"3"_s;
    TfrmInclusaoVale w;
    inFront(&w);
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Funcionário"_s, w.edtCodFunc, u"12"_s);
    clerk.typing(u"Vencimento"_s, w.edtDtVenc, u"05042026"_s);
    clerk.typing(u"Valor"_s, w.edtValor, u"150,00"_s);
    clerk.typing(u"Histórico"_s, [&] {
        w.memHistorico->setFocus();
        w.memHistorico->selectAll();
        QTest::keyClicks(w.memHistorico, u"ADIANTAMENTO"_s);
    });
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
}

QString employeeVoucherOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select group_concat(concat_ws('|', codfunc, dtvale, "
                           "dtvenc, valor, historico, codconta, quitado, codusur, nomeusur)) from vale), "
                           "(select group_concat(concat_ws('|', codfunc, dtpagamento, valor, vlpago, "
                           "moeda, codconta, quitado, codbanco)) from contaspagar))"_s);
}

// A bank statement line typed and saved, and another picked, changed and
// deleted: "Novo", its fields, "Salvar"; the line, "Alterar", "Excluir".
void bankStatementLines(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"extratobancario"_s, u"cadbanco"_s});
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S'), "
                "(5, 'BANCO AZUL', 'N')"_s);
    tests::exec(u"insert into extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) values "
                "(5, '2026-03-05', 'C', 10, 'ESTORNO')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmLancExtratoBancario w;
    w.prepare({5, u"BANCO AZUL"_s, u"1234"_s, u"5678-9"_s});
    inFront(&w);
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Histórico"_s, w.DBEdit1, u"TED RECEBIDA"_s);
    clerk.typing(u"Valor"_s, w.DBEdit2, u"1000,25"_s);
    clerk.command(u"Débito"_s, [&] { w.tipos->button(1)->click(); });
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
    clerk.command(u"Linha"_s, [&] {
        w.PageControl1->setCurrentWidget(w.tsListagem);
        // A list a loss left unread is searched again.
        if (rowWith(w.DBGrid1, u"ESTORNO"_s) < 0)
            w.btnPesquisar->click();
        doubleClickRow(w.DBGrid1, u"ESTORNO"_s);
    });
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    clerk.command(u"Excluir"_s, [&] { w.btnExcluir->click(); });
}

QString bankStatementLinesOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select group_concat(concat_ws('|', CodBanco, DtMov, Tipo, Valor, Historico, "
                           "CodUsuario, Usuario, DtLancamento, HrLancamento)) from extratobancario"_s);
}

// A receivable typed by hand and saved, and another picked, changed and
// deleted: "Novo", its fields, the species, "Salvar"; the title, "Alterar",
// "Excluir".
void typedReceivables(Clerk &clerk, const std::function<void()> &counting)
{
    startSpeciesAndCashBox();
    tests::truncate({u"contasreceber"_s, u"portador"_s, u"cadcliente"_s, u"cadcontagerencial"_s,
                     u"cadcontacontabilnv4"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (5, 'JOSE DA SILVA')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, CodContaN4) values "
                "(3, 'VENDA DE MERCADORIAS', '3.1.01.001')"_s);
    tests::exec(u"insert into cadcontacontabilnv4 (codcontan4, Descricao) values "
                "('3.1.01.001', 'RECEITA DE VENDAS')"_s);
    tests::exec(u"update cadparametos set contavendamerc = 3, moedadinheiro = 1"_s);
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtfaturamento, dtvencimento, "
                "avulso, historico) values (1, 0, 5, 100, '2026-03-01', '2026-04-01', 'S', "
                "'ALUGUEL MARCO')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
    TfrmLancamentoAvulsoContasReceber w;
    inFront(&w);
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Cliente"_s, w.edtCodCli, u"5"_s);
    clerk.typing(u"Valor"_s, w.edtValor, u"250,00"_s);
    clerk.typing(u"Vencimento"_s, w.edtVencimento, u"20042026"_s);
    clerk.typing(u"Histórico"_s, [&] {
        w.edtHistorico->setFocus();
        w.edtHistorico->selectAll();
        QTest::keyClicks(w.edtHistorico, u"CONSERTO DE BOMBA"_s);
    });
    clerk.command(u"Moeda"_s, [&] { pickByKeys(w.DBLookupComboBox1, u"CHEQUE"_s); });
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
    clerk.command(u"Título"_s, [&] {
        w.PageControl1->setCurrentWidget(w.tsListagem);
        // A list a loss left unread is read again by its filter.
        if (rowWith(w.DBGrid1, u"ALUGUEL MARCO"_s) < 0)
            w.rbCliente->click();
        doubleClickRow(w.DBGrid1, u"ALUGUEL MARCO"_s);
    });
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    clerk.command(u"Excluir"_s, [&] { w.btnExcluir->click(); });
}

QString typedReceivablesOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select group_concat(concat_ws('|', codcli, vlliq, "
                           "dtvencimento, moeda, StatusCH, historico, avulso, codusur)) from "
                           "contasreceber), (select group_concat(concat_ws('|', CodFunc, Historico)) "
                           "from portador))"_s);
}

// Received cheques 10 and 11 deposited at bank 341: "Novo", the bank, each
// cheque and "Inserir", "Salvar".
void chequeDeposit(Clerk &clerk, const std::function<void()> &counting)
{
    chequefixture::seed();
    chequefixture::cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    chequefixture::cheque(11, 2, 2, "2026-03-16", "49.9", "000202", u"CA"_s);
    TfrmDepositoCheque w;
    inFront(&w);
    counting();
    clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
    clerk.typing(u"Banco"_s, w.edtNumBanco, u"341"_s);
    for (const QString &cheque : {u"10"_s, u"11"_s}) {
        clerk.typing(u"Cheque "_s + cheque, w.edtCodigo, cheque);
        clerk.command(u"Inserir"_s, [&] { w.btnInserir->click(); });
    }
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
}

QString chequeDepositOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select concat_ws(' ', (select group_concat(concat_ws('|', NumBanco, DtDeposito, "
                           "CodUsuario) separator ',') from deposito), (select group_concat(concat_ws('|', "
                           "codrec, valor) order by codrec) from depositoitens), (select group_concat("
                           "concat_ws('|', codrec, StatusCH, coalesce(dtquitacao, '-')) order by codrec) "
                           "from contasreceber))"_s);
}

// An own cheque leaf registered, and another picked and deleted: "Novo",
// the bank and the number, "Salvar"; the leaf, "Alterar", "Excluir".
void ownChequeLeaves(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"cadchequeproprio"_s, u"bancos"_s});
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU')"_s);
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque, DtEmissaoTalao, Valor, "
                "Usuario) values (5, 1, 900, '2026-01-02', 0, 'JOANA')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    auto w = std::make_unique<TfrmCadastroChequeProprio>();
    inFront(w.get());
    counting();
    clerk.command(u"Novo"_s, [&] { w->btnNovo->click(); });
    clerk.typing(u"Nº Banco"_s, w->edtNumBanco, u"341"_s);
    clerk.typing(u"Nº Cheque"_s, w->edtNumCheque, u"1001"_s);
    clerk.command(u"Salvar"_s, [&] { w->btnSalvar->click(); });
    clerk.command(u"Folha"_s, [&] {
        // A list a loss left unread: the window is left and opened again.
        if (rowWith(w->DBGrid1, u"900"_s) < 0) {
            w->btnSair->click();
            w = std::make_unique<TfrmCadastroChequeProprio>();
            inFront(w.get());
        }
        doubleClickRow(w->DBGrid1, u"900"_s);
    });
    clerk.command(u"Alterar"_s, [&] { w->btnAlterar->click(); });
    clerk.command(u"Excluir"_s, [&] { w->btnExcluir->click(); });
}

QString ownChequeLeavesOutcome(platform::Connection &reader)
{
    return valueOn(reader, u"select group_concat(concat_ws('|', CodBanco, NumCheque, DtEmissaoTalao, Valor, "
                           "Usuario, CodUsuario) order by CodCheque) from cadchequeproprio"_s);
}

// A walk of a money window's buttons, and what its run without a loss
// leaves, as its summary reads it.
struct Walk
{
    const char *name;
    Command run;
    QString (*outcome)(platform::Connection &reader);
    const char *expected;
};

const Walk kWalks[] = {
    {"Quitar com cheques e dinheiro", chequeSettlement, chequeSettlementOutcome,
     "S|2|1|300 101:200,103:80,0:20 0 101:PF,103:PF"},
    {"Alterar do cheque próprio para o caixa", ownChequeForCash, ownChequeForCashOutcome,
     "2|2026-03-16|2026-03-16|500|CAIXA EMPRESA|MARIA"},
    {"Recibo avulso salvo e outro cancelado", serviceReceipts, serviceReceiptsOutcome,
     "5|2026-03-16|MARIA MAO DE OBRA|2|100"},
    {"Contas a pagar pago na hora com cheque próprio", payableByOwnCheque, payableByOwnChequeOutcome,
     "3|4|90|2026-03-01,3|4|150|2026-03-16|2026-03-16|S|9|150|1|MARIA 2026-03-16|2026-03-20|150|CONTA DE LUZ|"
     "ACME LTDA|MARIA"},
    {"Crédito de cliente digitado", typedCustomerCredit, typedCustomerCreditOutcome,
     "10|150|S|2026-03-16|10:30:00|MARIA|7|DEVOLUCAO DE MERCADORIA,11|25|S|2026-03-11|09:15:00|JOANA|3|"
     "CREDITO DE TROCA"},
    {"Crédito em dinheiro no caixa", cashCredit, cashCreditOutcome,
     "12|150.5|2026-03-16|2026-03-16|1|1|1|8|SUPRIMENTO DE CAIXA|7|S"},
    {"Vale de funcionário", employeeVoucher, employeeVoucherOutcome,
     "12|2026-03-16|2026-04-05|150|ADIANTAMENTO|9|N|7|MARIA 12|2026-03-16|150|150|1|9|S|3"},
    {"Linhas do extrato bancário", bankStatementLines, bankStatementLinesOutcome,
     "5|2026-03-16|D|1000.25|TED RECEBIDA|7|MARIA|2026-03-16|10:30:00"},
    {"Cadastro de cheque próprio", ownChequeLeaves, ownChequeLeavesOutcome, "341|1001|2026-03-16|0|MARIA|7"},
    {"Depósito de cheques", chequeDeposit, chequeDepositOutcome,
     "341|2026-03-16|7 10|150,11|49.9 10|CDP|2026-03-16,11|CDP|2026-03-16"},
    {"Contas a receber avulso", typedReceivables, typedReceivablesOutcome,
     "5|250|2026-04-20|2|CP|CONSERTO DE BOMBA|S|7 12| Inserção de Contas a Receber Avulsa dia 16/03/2026 às "
     "10:30:00 por MARIA"},
};

// A read that picks what a window shows, the connection dropped before one
// of its statements: told that nothing was written, the clerk takes what the
// window offers him then. A button it leaves enabled does what it says over
// what the window now shows; one that could not is not offered. `dropping`
// is called just before the read, `lost` after it: true when the clerk was
// told that nothing was written, and nothing was.
using Offer = void (*)(Clerk &, platform::Connection &reader, const std::function<void()> &dropping,
                       const std::function<bool()> &lost);

// Cheque 103 looked up for payable 1, then 101 instead: "Inserir" adds the
// cheque the field shows.
void chequeLookupOffer(Clerk &clerk, platform::Connection &reader, const std::function<void()> &dropping,
                       const std::function<bool()> &lost)
{
    startSpeciesAndCashBox();
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"contasreceber"_s, u"cadcliente"_s, u"pagtitulo"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'ACME LTDA')"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, vljuros, "
                "vldesconto, historico, tipo) values (1, 3, '2026-01-10', '2026-03-20', 300, 0, 0, 'NOTA 1', 'A')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO DA SILVA')"_s);
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, numcheque, numbanco, moeda, "
                "moedaorig, StatusCH, Custodiado, TransfFornec) values "
                "(101, 10, 200, '2026-04-01', '000101', '001', 2, '2', 'CP', 'N', 'N'), "
                "(103, 10, 80, '2026-04-03', '000103', '001', 2, '2', 'CP', 'N', 'N')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    ChequePaymentOfTitle payment;
    payment.title = {.coddebito = 1, .codfornec = 3, .fornecedor = u"ACME LTDA"_s,
                     .dtvencimento = QDate(2026, 3, 20), .valor = platform::Money(300),
                     .vlpago = platform::Money(300)};
    TfrmChequePagamento d;
    d.prepare(payment);
    inFront(&d);
    clerk.typing(u"Lançamento 103"_s, d.edtLancamento, u"103"_s);
    dropping();
    clerk.typing(u"Lançamento 101"_s, d.edtLancamento, u"101"_s);
    if (!lost() || !d.btnInserir->isEnabled())
        return;
    clerk.inWindow(u"Inserir"_s, [&] { d.btnInserir->click(); });
    QCOMPARE(valueOn(reader, u"select group_concat(codrec) from pagtitulo"_s), u"101"_s);
}

// Service receipt 1 found with "Localizar" and opened for changes, then
// receipt 2: "Salvar" saves the service invoice number typed into the
// receipt the window shows.
void receiptPickOffer(Clerk &clerk, platform::Connection &reader, const std::function<void()> &dropping,
                      const std::function<bool()> &lost)
{
    tests::truncate({u"recibo"_s, u"reciboitens"_s, u"cadcliente"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (5, 'ANA LIMA'), (6, 'BRUNO COSTA')"_s);
    tests::exec(u"insert into recibo (codrecibo, codcliente, dtrecibo, codusuario, usuario, nfservico, desconto) "
                "values (1, 5, '2026-03-10', 3, 'JOANA', 0, 0), (2, 6, '2026-03-11', 3, 'JOANA', 0, 0)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmRecibo w;
    inFront(&w);
    const auto find = [&](const QString &customer) {
        clerkDialogs().windows[u"TfrmProcRecibo"_s] = [customer](QDialog *d) {
            auto &search = *static_cast<TfrmProcRecibo *>(d);
            inFront(&search);
            doubleClickRow(search.DBGrid1, customer);
        };
        w.btnLocaliza->click();
    };
    clerk.command(u"Localizar ANA"_s, [&] { find(u"ANA LIMA"_s); });
    dropping();
    clerk.command(u"Localizar BRUNO"_s, [&] { find(u"BRUNO COSTA"_s); });
    if (!lost() || !w.btnSalvar->isEnabled())
        return;
    clerk.typing(u"NF Serviço"_s, w.EdtNfServico, u"77"_s);
    clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
    QVERIFY2(!w.DBText1->text().isEmpty(), "Salvar oferecido sem recibo na tela");
    QCOMPARE(valueOn(reader, u"select group_concat(codrecibo) from recibo where nfservico = 77"_s),
             w.DBText1->text());
}

// Bank statement line ESTORNO picked, then TARIFA: "Alterar" puts the line
// shown into editing.
void bankLinePickOffer(Clerk &clerk, platform::Connection &, const std::function<void()> &dropping,
                       const std::function<bool()> &lost)
{
    tests::truncate({u"extratobancario"_s, u"cadbanco"_s});
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (5, 'BANCO AZUL', 'N')"_s);
    tests::exec(u"insert into extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) values "
                "(5, '2026-03-05', 'C', 10, 'ESTORNO'), (5, '2026-03-06', 'D', 20, 'TARIFA')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmLancExtratoBancario w;
    w.prepare({5, u"BANCO AZUL"_s, u"1234"_s, u"5678-9"_s});
    inFront(&w);
    const auto pick = [&](const QString &line) {
        w.PageControl1->setCurrentWidget(w.tsListagem);
        doubleClickRow(w.DBGrid1, line);
    };
    clerk.command(u"Linha ESTORNO"_s, [&] { pick(u"ESTORNO"_s); });
    dropping();
    clerk.command(u"Linha TARIFA"_s, [&] { pick(u"TARIFA"_s); });
    if (!lost() || !w.btnAlterar->isEnabled())
        return;
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    QVERIFY2(w.btnSalvar->isEnabled() && w.tblExtrato->Active() && w.tblExtrato->Editing(),
             "Alterar oferecido não pôs a linha em edição");
}

// Payslip 1 (open) picked, then payslip 2 (paid): "Alterar" puts the
// payslip shown into editing, and only one not paid.
void payslipPickOffer(Clerk &clerk, platform::Connection &, const std::function<void()> &dropping,
                      const std::function<bool()> &lost)
{
    tests::truncate({u"contaspagar"_s, u"cadfunc"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome) values (12, 'ANA SOUZA'), (13, 'BRUNO LIMA')"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfunc, dtlancamento, dtvencimento, tipo, Olerite, "
                "SalBase, vlpago, dtpagamento) values "
                "(1, 12, '2026-03-01', '2026-03-05', 'O', 'S', 2000, 2000, null), "
                "(2, 13, '2026-03-01', '2026-03-10', 'O', 'S', 800, 800, '2026-03-10')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmFolhaPgto w;
    inFront(&w);
    const auto pick = [&](const QString &employee) {
        w.PageControl1->setCurrentWidget(w.tsListagem);
        doubleClickRow(w.DBGrid1, employee);
    };
    clerk.command(u"Holerite ANA"_s, [&] { pick(u"ANA SOUZA"_s); });
    dropping();
    clerk.command(u"Holerite BRUNO"_s, [&] { pick(u"BRUNO LIMA"_s); });
    if (!lost() || !w.btnAlterar->isEnabled())
        return;
    clerk.command(u"Alterar"_s, [&] { w.btnAlterar->click(); });
    QVERIFY2(w.isEditing(), "Alterar oferecido não pôs o holerite em edição");
    QVERIFY2(w.table()->FieldByName(u"dtpagamento"_s).IsNull(), "Alterar pôs em edição um holerite pago");
}

struct OfferCase
{
    const char *name;
    Offer run;
};

const OfferCase kOffers[] = {
    {"Cheque procurado para o pagamento", chequeLookupOffer},
    {"Recibo avulso localizado", receiptPickOffer},
    {"Linha do extrato escolhida", bankLinePickOffer},
    {"Holerite escolhido", payslipPickOffer},
};

// The part of the rows this run takes ("2/4": every fourth row from the
// second): each walk is run again for every statement it sends, so all of
// them in one process outlast a busy machine's time; the parts run side by
// side, each with a schema of its own.
bool inThisPart(int row)
{
    const QStringList part = qEnvironmentVariable("TARVELO_WALK_PART", u"1/1"_s).split(u'/');
    const int parts = std::max(1, part.value(1).toInt());
    return row % parts == part.value(0).toInt() - 1;
}

} // namespace

void tst_RetomadaDaPerda::initTestCase()
{
    platform::DialogService::install(std::make_unique<ClerkDialogs>());
    g_nextHandler = qInstallMessageHandler(quietAboutMenus);
}

void tst_RetomadaDaPerda::cleanup()
{
    clerkDialogs().windows.clear();
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void tst_RetomadaDaPerda::retomadaDepoisDaPerda_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("gone");
    for (int i = 0; i < int(std::size(kWalks)); ++i) {
        if (inThisPart(2 * i))
            QTest::addRow("%s, servidor de volta", kWalks[i].name) << i << false;
        if (inThisPart(2 * i + 1))
            QTest::addRow("%s, servidor fora do ar", kWalks[i].name) << i << true;
    }
}

// The money windows' buttons walked as a clerk works: the connection
// dropped before each statement in turn, the server then back at once or
// gone until the clerk's next step. Told that nothing was written (and
// nothing was), the clerk does the same again, as the message says, and
// goes on; a click that failed half-way must have left its window as it
// was for that. He is told nothing else a run without a loss does not tell
// him, and at the end every table holds what that run left (the keys the
// server numbers counted by their place).
void tst_RetomadaDaPerda::retomadaDepoisDaPerda()
{
    QFETCH(int, which);
    QFETCH(bool, gone);
    const Walk &walk = kWalks[which];
    // What the walks before wrote goes: rows that name a key this walk
    // numbers would count as its own.
    tests::truncate({u"contaspagar"_s, u"pagtitulo"_s, u"pagtitulocred"_s, u"contasreceber"_s,
                     u"portador"_s, u"extratocheque"_s, u"cadchequeproprio"_s, u"recibo"_s,
                     u"reciboitens"_s, u"credcli"_s, u"vale"_s, u"extratobancario"_s, u"deposito"_s,
                     u"depositoitens"_s, u"custodia"_s, u"custodiaitens"_s});
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    QString clean, cleanSums;
    QSet<QString> told; // what a run without a loss tells the clerk
    {
        Clerk clerk(reader);
        clerk.watched = [] { return false; };
        walk.run(clerk, [] { tests::TestDatabase::connection().waitsForUser(); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(walk.outcome(reader), QString::fromUtf8(walk.expected));
        cleanSums = tables(reader);
        clean = contents(reader);
        for (const Action &a : std::as_const(clerk.actions))
            told.unite(QSet<QString>(a.said.cbegin(), a.said.cend()));
    }
    int dropped = 0;
    for (int at = 1;; ++at) {
        tests::TestDatabase::connection().ensureOpen();
        std::optional<tests::DroppedBefore> drop;
        Clerk clerk(reader);
        clerk.serverBack = [&] {
            if (drop)
                drop->back();
        };
        clerk.watched = [&] { return drop && drop->statement().isEmpty(); };
        walk.run(clerk, [&] {
            tests::TestDatabase::connection().waitsForUser();
            drop.emplace(tests::DroppedBefore::FromNow{}, at, gone);
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(drop);
        drop->stop();
        if (drop->statement().isEmpty())
            break;
        ++dropped;
        const QString what = u"antes de %1 (%2)"_s.arg(at).arg(drop->statement().simplified().left(80));
        drop.reset();
        for (const Action &a : std::as_const(clerk.actions)) {
            for (const QString &text : a.said) {
                const QString said = what + u", "_s + a.name + u": \""_s + text + u'"';
                if (text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s))
                    QVERIFY2(a.after == a.before, qPrintable(said + u" e mudou: "_s + changed(a.before, a.after)));
                // Beside the loss, the clerk is told only what a run without
                // one tells: a window the loss left half-way tells him of a
                // refusal that never was.
                else if (!a.typing && !text.contains(u"servidor"_s))
                    QVERIFY2(told.contains(text), qPrintable(said + u", que uma passagem sem perda não diz; "_s +
                                                             clerk.story()));
            }
        }
        // The same rows under the same keys need no closer look.
        if (tables(reader) == cleanSums)
            continue;
        const QString now = contents(reader);
        QVERIFY2(now == clean, qPrintable(what + u": difere de uma passagem sem perda em "_s + changed(clean, now) +
                                          u" ("_s + walk.outcome(reader) + u"); "_s + clerk.story()));
    }
    QVERIFY(dropped >= 5);
}

void tst_RetomadaDaPerda::ofertaDepoisDaPerda_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < int(std::size(kOffers)); ++i) {
        if (inThisPart(i))
            QTest::addRow("%s", kOffers[i].name) << i;
    }
}

// The read that picks what a window shows, the connection dropped before each
// of its statements in turn and the server back at once: after each true
// "nada foi gravado", what the window offers does what it says.
void tst_RetomadaDaPerda::ofertaDepoisDaPerda()
{
    QFETCH(int, which);
    const OfferCase &offer = kOffers[which];
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    int told = 0;
    for (int at = 1;; ++at) {
        tests::TestDatabase::connection().ensureOpen();
        std::optional<tests::DroppedBefore> drop;
        Clerk clerk(reader);
        qsizetype first = 0;
        bool reached = false;
        QString what;
        offer.run(
            clerk, reader,
            [&] {
                first = clerk.actions.size();
                drop.emplace(tests::DroppedBefore::FromNow{}, at, false);
            },
            [&] {
                drop->stop();
                reached = !drop->statement().isEmpty();
                what = u"antes de %1 (%2)"_s.arg(at).arg(drop->statement().simplified().left(80));
                bool nothing = false;
                for (qsizetype i = first; i < clerk.actions.size(); ++i)
                    nothing = nothing || (toldNothingWritten(clerk.actions[i]) &&
                                          clerk.actions[i].before == clerk.actions[i].after);
                told += nothing ? 1 : 0;
                return nothing;
            });
        if (QTest::currentTestFailed()) {
            qInfo("%s; %s", qPrintable(what), qPrintable(clerk.story()));
            return;
        }
        drop.reset();
        if (!reached)
            break;
    }
    QVERIFY(told > 0);
}

// A bank statement line saved, the connection dropped at each statement after
// its commit with the server gone: the clerk is told the line is saved and
// what to do to see it once the server is back, and doing it the list shows it.
void tst_RetomadaDaPerda::gravadaComOServidorFora()
{
    if (!inThisPart(0))
        QSKIP("percorrido na primeira parte");
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    int afterSave = 0;
    for (int at = 1;; ++at) {
        tests::TestDatabase::connection().ensureOpen();
        tests::truncate({u"extratobancario"_s, u"cadbanco"_s});
        tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (5, 'BANCO AZUL', 'N')"_s);
        CurrentLogin = u"MARIA"_s;
        CurrentUserCode = u"7"_s;
        TfrmLancExtratoBancario w;
        w.prepare({5, u"BANCO AZUL"_s, u"1234"_s, u"5678-9"_s});
        inFront(&w);
        Clerk clerk(reader);
        clerk.command(u"Novo"_s, [&] { w.btnNovo->click(); });
        clerk.typing(u"Histórico"_s, w.DBEdit1, u"TED RECEBIDA"_s);
        clerk.typing(u"Valor"_s, w.DBEdit2, u"150,00"_s);
        std::optional<tests::DroppedBefore> drop;
        drop.emplace(tests::DroppedBefore::FromNow{}, at, true);
        clerk.command(u"Salvar"_s, [&] { w.btnSalvar->click(); });
        drop->stop();
        if (drop->statement().isEmpty())
            break;
        const bool kept = drop->afterCommit();
        drop.reset(); // the server is back
        if (!kept)
            continue;
        ++afterSave;
        const QString said = clerk.actions.last().said.join(u" / "_s);
        QVERIFY2(said.contains(u"ela está gravada"_s), qPrintable(said));
        QVERIFY2(said.contains(u"pesquise de novo"_s), qPrintable(said));
        clerk.command(u"Pesquisar"_s, [&] {
            w.PageControl1->setCurrentWidget(w.tsListagem);
            w.btnPesquisar->click();
        });
        QVERIFY2(rowWith(w.DBGrid1, u"TED RECEBIDA"_s) >= 0, qPrintable(clerk.story()));
    }
    QVERIFY(afterSave > 0);
}

TARVELO_TEST_MAIN(tst_RetomadaDaPerda)
#include "tst_retomadadaperda.moc"
