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
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmchequepagamento.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QEventLoop>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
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
    void retomadaDepoisDaPerda_data();
    void retomadaDepoisDaPerda();
};

namespace {

using namespace Qt::StringLiterals;
using platform::Button;

// A clerk at the screen: every question answered "Sim" (the work goes on),
// every notice "OK", each window opened handled by the script of its class,
// any other (a printout's preview) closed at once.
class ClerkDialogs : public tests::ScriptedDialogs
{
public:
    std::map<QString, std::function<void(QDialog *)>> windows;
    std::function<void(const QString &)> shown;

    Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
        if (shown)
            shown(request.text);
        if (request.buttons.testFlag(Button::Yes))
            return Button::Yes;
        return request.buttons.testFlag(Button::Ok) ? Button::Ok : platform::safeAnswer(request.buttons);
    }
    QString inputBox(QWidget *, const QString &, const QString &prompt, const QString &, bool) override
    {
        if (shown)
            shown(prompt);
        return {};
    }
    int execModal(QDialog *window) override
    {
        const auto script = windows.find(QString::fromLatin1(window->metaObject()->className()));
        if (script == windows.end())
            return QDialog::Rejected;
        window->setResult(0);
        window->show();
        script->second(window);
        window->hide();
        return window->result();
    }
};

ClerkDialogs &clerkDialogs()
{
    return static_cast<ClerkDialogs &>(platform::DialogService::current());
}

// Runs `step` from an event loop one level deeper than the caller's, once
// that loop has waited for the clerk: the main window's loop for a
// command, a modal window's for a click in it.
void fromEventLoop(const std::function<void()> &step)
{
    QEventLoop loop;
    QTimer::singleShot(2, &loop, [&] {
        step();
        loop.quit();
    });
    loop.exec();
}

// Every table of the database but the one the connection keeps its commits
// in, one checksum each.
QString tables(platform::Connection &reader)
{
    static QString list;
    if (list.isEmpty()) {
        platform::StatementResult names = reader.execute(
            u"select group_concat(table_name order by table_name) from information_schema.tables "
            "where table_schema = database() and table_type = 'BASE TABLE' "
            "and table_name <> 'confirmacao_gravacao'"_s,
            {});
        if (names.next())
            list = names.value(0).toString();
    }
    platform::StatementResult r = reader.execute(u"checksum table "_s + list, {});
    QStringList sums;
    while (r.next())
        sums << r.value(0).toString().section(u'.', -1) + u'=' + r.value(1).toString();
    return sums.join(u' ');
}

// The tables whose rows differ between two readings.
QString changed(const QString &before, const QString &after)
{
    const QStringList a = before.split(u' '), b = after.split(u' ');
    QStringList names;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            names << a[i].section(u'=', 0, 0);
    return names.join(u", "_s);
}

// What every table holds, row by row, but the keys the server numbers
// itself: a statement undone still takes its number, so a run that was
// told "nada foi gravado" and did it again numbers its rows further on
// than a run without a loss. One "table=rows:sum" for each table.
QString contents(platform::Connection &reader)
{
    static QString statement;
    if (statement.isEmpty()) {
        platform::StatementResult columns = reader.execute(
            u"select c.table_name, c.column_name from information_schema.columns c "
            "join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name "
            "where c.table_schema = database() and t.table_type = 'BASE TABLE' "
            "and c.table_name <> 'confirmacao_gravacao' and c.extra not like '%auto_increment%' "
            "order by c.table_name, c.ordinal_position"_s,
            {});
        std::map<QString, QStringList> quoted;
        while (columns.next())
            quoted[columns.value(0).toString()] << u"quote(`"_s + columns.value(1).toString() + u"`)"_s;
        QStringList parts;
        for (const auto &[table, values] : quoted)
            parts << u"select '%1', count(*), coalesce(sum(crc32(concat_ws('|', %2))), 0) from `%1`"_s.arg(
                table, values.join(u", "_s));
        statement = parts.join(u" union all "_s);
    }
    platform::StatementResult r = reader.execute(statement, {});
    QStringList sums;
    while (r.next())
        sums << r.value(0).toString() + u'=' + r.value(1).toString() + u':' + r.value(2).toString();
    return sums.join(u' ');
}

// The offscreen desktop has no window manager to raise a menu or grab the
// keyboard for it: said once a menu, it says nothing of the program.
QtMessageHandler g_nextHandler = nullptr;

void quietAboutMenus(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"_s))
        g_nextHandler(type, context, message);
}

// One action of the clerk and what came of it.
struct Action
{
    QString name;
    QString before; // the tables as it began
    QString after;  // and as it ended
    QStringList said; // the boxes it showed, not those of the actions inside it
};

// Whether the clerk was told that the connection went and nothing was
// written, or may not have been (then he looks: the tables as they were).
bool toldNothingWritten(const Action &a)
{
    for (const QString &text : a.said) {
        if (text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s) ||
            (text.contains(u"pode ter sido gravada ou não"_s) && a.before == a.after))
            return true;
    }
    return false;
}

// The clerk's actions in one run, each with the boxes it showed.
class Clerk
{
public:
    explicit Clerk(platform::Connection &reader) : m_reader(reader)
    {
        clerkDialogs().shown = [this](const QString &text) {
            if (!m_open.isEmpty())
                actions[m_open.last()].said << text;
        };
    }
    ~Clerk() { clerkDialogs().shown = nullptr; }
    QList<Action> actions;
    // Set, the clerk goes on after a loss as the message tells him: once
    // the server is back (this brings it back), an action told that
    // nothing was written is done again, once.
    std::function<void()> serverBack;

    // A command of the main window (a click, a menu item, a key) as the
    // desktop dispatches it.
    void command(const QString &name, const std::function<void()> &step) { fromEventLoop([&] { act(name, step); }); }
    // A click or keys in a window a command opened.
    void inWindow(const QString &name, const std::function<void()> &step) { command(name, step); }

    // The actions and what each was told, for a failure's message.
    QString story() const
    {
        QStringList lines;
        for (const Action &a : actions)
            lines << a.name + (a.said.isEmpty() ? QString() : u": "_s + a.said.join(u" / "_s));
        return lines.join(u"; "_s);
    }

private:
    void act(const QString &name, const std::function<void()> &step, bool again = false)
    {
        m_open << int(actions.size());
        actions << Action{name, tables(m_reader), {}, {}};
        const int at = m_open.last();
        step();
        actions[at].after = tables(m_reader);
        m_open.removeLast();
        if (!serverBack)
            return;
        const Action &done = actions[at];
        if (std::any_of(done.said.cbegin(), done.said.cend(),
                        [](const QString &text) { return text.contains(u"servidor"_s); }))
            serverBack();
        if (!again && toldNothingWritten(done))
            act(name + u" de novo"_s, step, true);
    }
    platform::Connection &m_reader;
    QList<int> m_open;
};

// A species chosen with the arrows, as a clerk at the keyboard does.
void chooseByKeys(QComboBox *box, const QString &species)
{
    if (box->currentText() == species)
        QTest::keyClick(box, Qt::Key_Up);
    for (int i = 0; i < 10 && box->currentText() != species; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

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

// A command: its rows written and its windows made ready, `counting` called
// once the program waits for the clerk's command (set up without an event
// loop, it says so itself), and the command given.
using Command = void (*)(Clerk &, const std::function<void()> &);

const std::pair<const char *, Command> kCommands[] = {
    {"Salvar do pedido e seu Paracelamento", orderSave},
    {"Tornar Venda e o seu Parcelamento", quoteToSale},
    {"Faturados Pendentes: Parcelar Pedido", pendingSplit},
    {"Troca de Numerários", exchange},
    {"Quitar Parcial", partialReceipt},
    {"Salvar da ordem de serviço", serviceOrderSave},
};

// ---------------------------------------------------------------- the walks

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

// Typed into a field and left with Tab, which runs its step.
void typeAndLeave(QLineEdit *field, const QString &text)
{
    field->setFocus();
    type(field, text);
    pressTab(field);
}

// A row of a grid double-clicked, found by its first column.
void doubleClickRow(platform::DBGrid *grid, const QString &first)
{
    const int row = gridRows(grid).indexOf(QRegularExpression(u"^"_s + QRegularExpression::escape(first) + u"\\|.*"_s));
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

// Payable 1 of 300,00 settled with the received cheques 101 (200,00) and
// 103 (80,00) and the balance in cash: "Mostrar Todos", the title
// double-clicked, "Quitar", the species CHEQUE and its payment.
void chequeSettlement(Clerk &clerk, const std::function<void()> &counting)
{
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
            clerk.inWindow(u"Lançamento "_s + cheque, [&] { typeAndLeave(payment.edtLancamento, cheque); });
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

void tst_PalavraDaAcao::retomadaDepoisDaPerda_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("gone");
    for (int i = 0; i < int(std::size(kWalks)); ++i) {
        QTest::addRow("%s, servidor de volta", kWalks[i].name) << i << false;
        QTest::addRow("%s, servidor fora do ar", kWalks[i].name) << i << true;
    }
}

// The money windows' buttons walked as a clerk works: the connection
// dropped before each statement in turn, the server then back at once or
// gone until the clerk's next step. Told that nothing was written (and
// nothing was), the clerk does the same again, as the message says, and
// goes on; a click that failed half-way must have left its window as it
// was for that. At the end every table holds what a run without a loss
// left, but the keys the server numbers.
void tst_PalavraDaAcao::retomadaDepoisDaPerda()
{
    QFETCH(int, which);
    QFETCH(bool, gone);
    const Walk &walk = kWalks[which];
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    QString clean;
    {
        Clerk clerk(reader);
        walk.run(clerk, [] { tests::TestDatabase::connection().waitsForUser(); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(walk.outcome(reader), QString::fromUtf8(walk.expected));
        clean = contents(reader);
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
                if (text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s))
                    QVERIFY2(a.after == a.before, qPrintable(what + u", "_s + a.name + u": \""_s + text +
                                                             u"\" e mudou: "_s + changed(a.before, a.after)));
            }
        }
        const QString now = contents(reader);
        QVERIFY2(now == clean, qPrintable(what + u": difere de uma passagem sem perda em "_s + changed(clean, now) +
                                          u" ("_s + walk.outcome(reader) + u"); "_s + clerk.story()));
    }
    QVERIFY(dropped >= 10);
}

TARVELO_TEST_MAIN(tst_PalavraDaAcao)
#include "tst_palavradaacao.moc"
