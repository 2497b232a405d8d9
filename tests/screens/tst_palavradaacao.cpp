#include "tests/support/clerkwalk.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"
#include "tests/services/serviceorderfixture.h"

#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cashdesk/tfrmtrocanumerarios.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>

#include <map>

// What the clerk is told when the connection goes belongs to the action he
// took, a click or a key: the connection dropped before each statement in
// turn of a Save, a conversion, a cash desk command and every action of the
// window it opens, the server then back at once or gone; each message the
// clerk read is held against what the tables hold before and after that
// action. The windows run as on a desktop: the command from the main
// window's event loop, each click in the window it opens from that
// window's own loop one level deeper, each loop waiting for the clerk first.
class tst_PalavraDaAcao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void perdaEmCadaComando_data();
    void perdaEmCadaComando();
};

namespace {

using namespace Qt::StringLiterals;
using namespace clerkwalk;
using platform::Button;


// A menu's item clicked with the mouse.
void clickMenuItem(QMenu *menu, QAction *item)
{
    menu->popup(QPoint(10, 10));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    menu->hide();
}

QAction *menuItem(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// A part typed and added in a window of parts, then "Sair" that writes them.
void addPartAndLeave(Clerk &clerk, PaymentPartsWindow &w, const QString &value)
{
    clerk.inWindow(u"Moeda"_s, [&] {
        w.DBLookupComboBox1->setFocus();
        chooseByKeys(w.DBLookupComboBox1, u"DINHEIRO"_s);
    });
    clerk.inWindow(u"Valor"_s, [&] { type(w.edtValor, value); });
    clerk.inWindow(u"Adicionar"_s, [&] { w.Button1->click(); });
    clerk.inWindow(u"Sair"_s, [&] { w.SpeedButton1->click(); });
}

// ---------------------------------------------------------------- the commands

// The order's Save, whose installments window opens after the commit.
void orderSave(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"cadformapag"_s, u"cadmoeda"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"contasreceber"_s});
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values (1, 'DINHEIRO', 'D', 0), "
                "(2, 'CHEQUE', 'CH', 0)"_s);
    tests::exec(u"update cadparametos set CodCliConsumidor = 1, LancContReceberPedido = 'S', VerEstoque = 'N', "
                "fotos = ''"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'CONSUMIDOR'), (10, 'ANA LIMA')"_s);
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, cormiudeza) values (1, 'AN0001', 'ANEL', 'M')"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"1"_s;
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, u"10"_s);
    w.dbedtCodCliExit();
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq) values (?, 1, 3, 100, 0, 300)"_s,
                {w.currentOrder()});
    w.qryItensPedido->Refresh();
    clerkDialogs().windows[u"TfrmParcelasPedido"_s] = [&](QDialog *d) {
        addPartAndLeave(clerk, *static_cast<TfrmParcelasPedido *>(d), u"300,00"_s);
    };
    counting();
    clerk.command(u"Salvar"_s, [&] { w.sbSalvar->click(); });
}

// Quote 700 of customer 20 for 100,00 made a sale: its pending title written,
// then the split.
void quoteToSale(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"cadformapag"_s, u"credcli"_s, u"extratoitens"_s, u"situacao"_s,
                     u"cadusuario"_s, u"cadperfil"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N', CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH'), "
                "(4, 'BORDERO', 'BD')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000)"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values (1, 'ANEL', 'S', 10)"_s);
    tests::registered(tests::Register::Employee, {7});
    tests::exec(u"insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc, "
                "dtpedido, vlliquido, VLCOMISSAO, PERCCOMISS) values "
                "(700, 'O', 'O', 'S', 'N', 20, 7, '2026-03-15', 100, 0, 0)"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (700, 20, 1, 2)"_s);
    tests::exec(u"insert into cadperfil (codperfil, perfil, AlteraOrcamento) values (2, 'CAIXA', 'S')"_s);
    tests::exec(u"insert into cadusuario (codusur, login, perfil) values (7, 'MARIA', 2)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentProfileCode = u"2"_s;
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    clerkDialogs().windows[u"TfrmParcelamentoCaixa"_s] = [&](QDialog *d) {
        addPartAndLeave(clerk, *static_cast<TfrmParcelamentoCaixa *>(d), u"100,00"_s);
    };
    counting();
    clerk.command(u"Tornar Venda"_s, [&] { clickMenuItem(w.PopupMenu3, menuItem(w.PopupMenu3, u"TornarVenda"_s)); });
}

// Order 600 of customer 20, 100,00, billed: its pending title split at the
// cash desk's "Faturados Pendentes".
void pendingSplit(Clerk &clerk, const std::function<void()> &counting)
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadmoeda"_s, u"contasreceber"_s,
                     u"credcli"_s, u"extratoitens"_s, u"cadformapag"_s, u"aprcred"_s, u"liberacoes"_s,
                     u"pedidoaux"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N', CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values (1, 'DINHEIRO', 'D', 0), "
                "(2, 'CHEQUE', 'CH', 0), (4, 'BORDERO', 'BD', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000)"_s);
    tests::registered(tests::Register::Employee, {4});
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido, "
                "VLCOMISSAO, PERCCOMISS, codfunc) values (600, 20, '2026-03-10', 100, 'S', 'V', 'V', 10, 10, 4)"_s);
    QCOMPARE(finance::cashdesk::billOrder(600), finance::cashdesk::BillingOutcome::Billed);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmFaturamento desk;
    desk.show();
    desk.PageControl1->setCurrentIndex(1);
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, 600));
    clerkDialogs().windows[u"TfrmParcelamentoCaixa"_s] = [&](QDialog *d) {
        addPartAndLeave(clerk, *static_cast<TfrmParcelamentoCaixa *>(d), u"100,00"_s);
    };
    counting();
    clerk.command(u"Parcelar Pedido"_s, [&] { clickMenuItem(desk.PopupMenu2, desk.ParcelarPedido1); });
}

// Open titles 1 (order 500, 100,00) and 2 of customer 10 at the cash desk's
// receipts.
void seedTitles()
{
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s, u"portador"_s, u"cadbanco"_s,
                     u"pedido"_s, u"credcli"_s, u"cadformapag"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 40, UsaControlCheques = 'N', "
                "CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values (1, 'DINHEIRO', 'D', 0), "
                "(2, 'CHEQUE', 'CH', 0), (4, 'PROMISSORIA', 'PR', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (2, 'CAIXA LOJA', 'S')"_s);
    tests::exec(u"insert into pedido (numped, codcli, PedidoComiss) values (500, 10, 500)"_s);
    tests::registered(tests::Register::Employee, {3, 6});
    tests::registered(tests::Register::Account, {9, 40});
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, VlComissao, parcela, "
                "dtvencimento, dtfaturamento, dtquitacao, acertado, historico, CodVendedor, codconta) values "
                "(1, 500, 10, 4, 100, 10, '1', '2026-03-10', '2026-02-10', null, 'S', 'PARCELA 1', 6, 9), "
                "(2, 500, 10, 4, 100, 0, '2', '2026-03-20', '2026-02-10', null, 'S', 'PARCELA 2', 6, 9)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"3"_s;
    CurrentCashAccount = u"2"_s;
}

// Title 1 exchanged for a cash part.
void exchange(Clerk &clerk, const std::function<void()> &counting)
{
    seedTitles();
    TfrmRecebimentoCaixa w;
    w.show();
    w.DBGrid1->selectRow(0);
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 1);
    clerkDialogs().windows[u"TfrmTrocaNumerarios"_s] = [&](QDialog *d) {
        addPartAndLeave(clerk, *static_cast<TfrmTrocaNumerarios *>(d), u"100,00"_s);
    };
    counting();
    clerk.command(u"Troca de Numerários"_s, [&] { clickMenuItem(w.PopupMenu1, w.TrocaNumerarios1); });
}

// Title 2 received in part, 30,00 of 100,00.
void partialReceipt(Clerk &clerk, const std::function<void()> &counting)
{
    seedTitles();
    TfrmRecebimentoCaixa w;
    w.show();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    clerkDialogs().windows[u"TfrmQuitarParcial"_s] = [&](QDialog *d) {
        auto &partial = *static_cast<TfrmQuitarParcial *>(d);
        clerk.inWindow(u"Valor Recebido"_s, [&] {
            type(partial.Edit1, u"30"_s);
            QTest::keyClick(partial.Edit1, Qt::Key_Return);
        });
        clerk.inWindow(u"Processar"_s, [&] { partial.btnProcessar->click(); });
    };
    counting();
    clerk.command(u"Quitar Parcial"_s, [&] { clickMenuItem(w.PopupMenu1, w.QuitarParcial1); });
}

// The service order's Save, with its printout.
void serviceOrderSave(Clerk &clerk, const std::function<void()> &counting)
{
    serviceorderfixture::seed();
    TfrmServicosNQ w;
    serviceorderfixture::newOrder(w, u"10"_s);
    serviceorderfixture::insertLine(w, u"SE0002"_s, u"2"_s);
    QCOMPARE(w.qryItensPedido->RecordCount(), 1);
    counting();
    clerk.command(u"Salvar"_s, [&] { w.sbSalvar->click(); });
}

const std::pair<const char *, Command> kCommands[] = {
    {"Salvar do pedido e seu Paracelamento", orderSave},
    {"Tornar Venda e o seu Parcelamento", quoteToSale},
    {"Faturados Pendentes: Parcelar Pedido", pendingSplit},
    {"Troca de Numerários", exchange},
    {"Quitar Parcial", partialReceipt},
    {"Salvar da ordem de serviço", serviceOrderSave},
};

} // namespace

void tst_PalavraDaAcao::initTestCase()
{
    platform::DialogService::install(std::make_unique<ClerkDialogs>());
    g_nextHandler = qInstallMessageHandler(quietAboutMenus);
}

void tst_PalavraDaAcao::cleanup()
{
    clerkDialogs().windows.clear();
    ClearLoginContext();
    serviceorderfixture::clear();
    tests::TestCase::cleanup();
}

void tst_PalavraDaAcao::perdaEmCadaComando_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("gone");
    for (int i = 0; i < int(std::size(kCommands)); ++i) {
        QTest::addRow("%s, servidor de volta", kCommands[i].first) << i << false;
        QTest::addRow("%s, servidor fora do ar", kCommands[i].first) << i << true;
    }
}

// Before each statement in turn the clerk's connection is dropped. Told
// "está gravada", the action (with what the windows it opened wrote) left
// its work in the tables; told "nada foi gravado" or "não foi gravada", it
// left them as they were; at a commit whose answer was lost with the server
// gone, either. With the server back at once and nothing told, the work is
// all there, as in a run without a drop.
void tst_PalavraDaAcao::perdaEmCadaComando()
{
    QFETCH(int, which);
    QFETCH(bool, gone);
    const Command command = kCommands[which].second;
    // Read on a connection of its own: the clerk's is the one dropped.
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    QString whole;
    {
        Clerk clerk(reader);
        command(clerk, [] { tests::TestDatabase::connection().waitsForUser(); });
        QVERIFY(!clerk.actions.isEmpty());
        whole = tables(reader);
        for (const Action &a : std::as_const(clerk.actions))
            for (const QString &text : a.said)
                QVERIFY2(!text.contains(u"servidor"_s), qPrintable(a.name + u": "_s + text));
    }
    int dropped = 0;
    for (int at = 1;; ++at) {
        tests::TestDatabase::connection().ensureOpen();
        Clerk clerk(reader);
        std::optional<tests::DroppedBefore> drop;
        command(clerk, [&] {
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
        const QString statement = drop->statement().simplified().left(80);
        drop.reset();
        bool told = false;
        for (const Action &a : std::as_const(clerk.actions)) {
            for (const QString &text : a.said) {
                const QString what = u"antes de %1 (%2), %3: \"%4\""_s.arg(at).arg(statement, a.name, text);
                if (text.contains(u"está gravada"_s)) {
                    QVERIFY2(a.after != a.before, qPrintable(what + u" e nada ficou gravado"_s));
                } else if (text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s)) {
                    QVERIFY2(a.after == a.before, qPrintable(what + u" e mudou: "_s + changed(a.before, a.after)));
                }
                told = told || text.contains(u"servidor"_s);
            }
        }
        if (gone)
            QVERIFY2(told, qPrintable(u"comando %1: nada foi dito"_s.arg(at)));
        else if (!told)
            QVERIFY2(tables(reader) == whole, qPrintable(u"comando %1: nada foi dito e falta trabalho"_s.arg(at)));
    }
    QVERIFY(dropped >= 10);
}

TARVELO_TEST_MAIN(tst_PalavraDaAcao)
#include "tst_palavradaacao.moc"
