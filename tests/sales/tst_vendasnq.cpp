#include "tests/support/lostnewheader.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/shell/commands.h"
#include "app/statuspanels.h"
#include "app/tfrmpincipal.h"
#include "core/stock/stockwriter.h"
#include "platform/dateedit.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>

using platform::Button;

namespace {

const QStringList kHeaderButtons{QStringLiteral("sbNovo"), QStringLiteral("sbSalvar"),
                                 QStringLiteral("sbCancelar"), QStringLiteral("sbPesquisar"),
                                 QStringLiteral("sbSair")};

QStringList onButtons(TfrmVendasNQ &w)
{
    return enabledButtons(&w, kHeaderButtons);
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *n : list)
        result << QString::fromLatin1(n);
    return result;
}

// A line as the line entry stores it.
void storeLine(qint64 numped, int codprod, double qt, double vlliq, double vldesc = 0,
               int codfunc = 8)
{
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, vllucro,
                                 vllucroreal, vlcomissao, codfunc, status, dtpedido)
        values (?, 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, 'V', '2026-03-16'))"),
               {numped, codprod, qt, vlliq / qt, vldesc, vlliq, codfunc});
}

// The lines stored shown, and the header in hand marked a sale as the line
// entry marks it, for its next Post to write: a header changed behind the
// window's back would be refused as another workstation's change.
void showStoredLines(TfrmVendasNQ &w)
{
    w.qryItensPedido->Refresh();
    w.tblPedido->FieldByName(QStringLiteral("status")).setValue(QStringLiteral("V"));
}

void typeLines(TfrmVendasNQ &w, std::initializer_list<std::tuple<int, double, double>> lines)
{
    for (const auto &[codprod, qt, vlliq] : lines)
        storeLine(w.currentOrder(), codprod, qt, vlliq);
    showStoredLines(w);
}

QString orderRow(qint64 numped)
{
    return tests::scalar(QStringLiteral(R"(
        select concat_ws('|', tipopedido, faturado, Estatistica, VENDABRUTO, codcli, codfunc,
                         codusur, usuariodig, dtpedido, HrPedido, indice, lote, vltotal,
                         vlliquido, vldesconto, ifnull(dtfatura, '-'))
        from pedido where numped = ?)"),
                         {numped})
        .toString();
}

QStringList movements()
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(QStringLiteral("select concat_ws('|', codprod, qt, tipo, numped, codcli, codusur, "
                          "usuario, dtmov, hora) from extratoitens order by codextrato"));
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

double stockOf(int codprod)
{
    return tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = ?"), {codprod})
        .toDouble();
}

void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// The order prints at every Save: its preview, read as paper and closed.
void expectPrint(QString *paper = nullptr)
{
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [paper](QDialog *d) {
        if (paper)
            *paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
}

void save(TfrmVendasNQ &w)
{
    expectPrint();
    w.sbSalvarClick();
}

// "Pesquisar", and the order picked in the search; false when the pick left
// the search open.
bool reloadThroughSearch(TfrmVendasNQ &w, qint64 numped, bool billed = false)
{
    bool closed = false;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [&](QDialog *d) {
        d->show();
        if (billed)
            child<QCheckBox>(d, "CheckBox1")->click();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (!grid->dataset()->Locate(QStringLiteral("numped"), numped))
            return 0;
        QTest::keyClick(grid, Qt::Key_Return);
        closed = !d->isVisible();
        return 0;
    });
    w.sbPesquisarClick();
    return closed;
}

// "Pesquisar" clicked and the order double-clicked in the search, as a
// person does with the mouse; false when the pick left the search open.
bool pickWithMouse(TfrmVendasNQ &w, qint64 numped)
{
    bool closed = false;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [&](QDialog *d) {
        d->show();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        const int row = gridRows(grid).indexOf(QRegularExpression(QStringLiteral("%1\\|.*").arg(numped)));
        if (row < 0)
            return 0;
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        closed = !d->isVisible();
        return 0;
    });
    QTest::mouseClick(w.sbPesquisar, Qt::LeftButton);
    return closed;
}

// "Novo", and the customer typed and left.
void newOrder(TfrmVendasNQ &w, const QString &customer = QStringLiteral("10"))
{
    w.sbNovo->click();
    type(w.dbedtCodCli, customer);
    w.dbedtCodCliExit();
}

// A line typed as the clerk types it, field by field.
void typeLine(TfrmVendasNQ &w, const QString &reference, const QString &quantity)
{
    type(w.edtCodProd, reference);
    w.edtCodProdExit();
    w.edtQtEnter();
    type(w.edtQt, quantity);
    w.edtQtExit();
    w.edtDescExit();
}

} // namespace

class TestVendasNQ : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void abreParado();
    void cargaNoTituloEnoPedido();
    void novoGravaOPedidoNaHora();
    void novoSemConsumidorAvisaECria();
    void novoRecusadoNaoDeixaPedidoPelaMetade();
    void commitRecusadoGravaUmaVezOQueFoiDigitado();
    void conexaoPerdidaAoGravar_data();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio();
    void novoDeixadoAoFecharNaoFicaVazio();
    void conexaoPerdidaAoGravar();
    void clienteMostraSeusTitulos_data();
    void clienteMostraSeusTitulos();
    void clienteNaoEncontradoAbreAProcura();
    void vendedorDigitado();
    void salvarBaixaEstoqueConformeParametro_data();
    void salvarBaixaEstoqueConformeParametro();
    void totaisComDescontosDiferentes();
    void salvarSemItensNaoMudaNada();
    void salvarPedidoQueFicouSemItensOferecerExcluir();
    void cancelarExcluiEDeixaLog();
    void cancelarRespondendoNaoNaoFazNada();
    void cancelarESairComCommitRecusado();
    void fecharPelaJanelaNoMeioDoPedido();
    void recarregarESalvarDeNovoBaixaUmaVez();
    void deixadoAntesDeSalvarRetomadoComoDigitado();
    void cabecalhoMudadoEmOutraEstacao_data();
    void cabecalhoMudadoEmOutraEstacao();
    void observacaoDigitadaNoPedidoRecarregadoGravada_data();
    void observacaoDigitadaNoPedidoRecarregadoGravada();
    void trocaNoPedidoRecarregadoDevolveAoEstoque_data();
    void trocaNoPedidoRecarregadoDevolveAoEstoque();
    void pedidoFaturadoSalvoDeNovoCorrigeOTitulo();
    void pedidoFaturadoEParceladoNaoRecarrega();
    void pedidoParceladoEnquantoDigitadoNaoSalva();
    void pesquisaExigeDireitoDeAlteracao();
    void teclas();
    void pesquisaPeloMouseGravaAntes();
    void sairCompletaVendedorSoDestePedido();
    void observacaoSoPerfilAdministrador();
    void comandoAbreATela();
    void linhasLargasLidasUmaVezPorAcao();
    void quantidadeVoltadaDepoisReleOProduto();
};

void TestVendasNQ::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("log_sistema"), QStringLiteral("extratoitens"),
                     QStringLiteral("contasreceber"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadfunc")});
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, recebecomissao, tipovendedor)
        values (1, 'ADMINISTRADOR', 'N', 'I'), (7, 'MARIA BALCAO', 'S', 'I'),
               (8, 'PEDRO EXTERNO', 'S', 'E'))"));
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, limcred)
        values (1, 'CONSUMIDOR', 'CONSUMIDOR', 0), (10, 'JOSÉ D''ÁVILA', 'ZE', 1000),
               (11, 'ANA LIMA', 'ANA', 1000))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza,
                             punit, excluido, foradelinha)
        values (1, 'AN0001', 'ANEL DE PRATA', 'UN', 'S', 10, 'M', 50, 'N', 'N'),
               (2, 'BH0002', 'BANHO DE OURO', 'UN', 'N', 0, 'C', 50, 'N', 'N'),
               (3, 'PU0003', 'PULSEIRA', 'UN', 'S', 5, 'C', 40, 'N', 'N'))"));
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set VerEstoque = 'S', LancContReceberPedido = 'N', VendeCliAtraso = 'S',
            CodCliConsumidor = 1, vlourocompra = 250.5, fotos = '')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentAlteraJuros = QStringLiteral("S");
    CurrentProfileCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    NomeLoteAtual.clear();
    CodFuncLoteAtual = QStringLiteral("0");
    BaixaEstoqueVenda.clear();
    LiberaPrecoVenda.clear();
}

void TestVendasNQ::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::salesTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestVendasNQ::abreParado()
{
    TfrmVendasNQ w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Vendas"));
    QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(!w.edtCodProd->isEnabled());
    QVERIFY(!w.Memo1->isEnabled());
    QVERIFY(!w.SpeedButton1->isHidden());
    QVERIFY(!w.SpeedButton1->isEnabled()); // no line to label yet
    QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("RGComissao1"))->isChecked());
    QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("RadioGroup10"))->isChecked());
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("0,00"));
    QCOMPARE(w.StatusBar1->panelText(1), QStringLiteral(" Hoje é segunda-feira , 16 de março de 2026"));
    QCOMPARE(w.StatusBar1->panelText(2), QStringLiteral(" Usuário: JOAO"));
    QCOMPARE(BaixaEstoqueVenda, QStringLiteral("S"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 0);
}

void TestVendasNQ::cargaNoTituloEnoPedido()
{
    // The load as its register wrote it: a new order joins only an open one.
    tests::exec(QStringLiteral("insert ignore into cadlote (codlote, lote, codos) values (3, 'ROTA NORTE', 0)"));
    CodLoteAtual = QStringLiteral("3");
    NomeLoteAtual = QStringLiteral("ROTA NORTE");
    TfrmVendasNQ w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Venda de Produtos do Carregamento: 3 - ROTA NORTE"));
    w.sbNovo->click();
    QCOMPARE(tests::scalar(QStringLiteral("select lote from pedido where numped = ?"),
                           {w.currentOrder()})
                 .toInt(),
             3);
}

void TestVendasNQ::novoGravaOPedidoNaHora()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    const qint64 numped = w.currentOrder();
    QVERIFY(numped > 0);
    // Not yet counted in statistics (Estatistica null, left out of the row):
    // the Save makes it a sale.
    QCOMPARE(orderRow(numped),
             QStringLiteral("V|N|N|0|7|1|JOAO|2026-03-16|10:30:00|250.5|0|-"));
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
    QCOMPARE(w.edtVdN->text(), QString::number(numped));
    QCOMPARE(w.edtData->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.edtIndice->text(), QStringLiteral("250,50"));
    QCOMPARE(w.lbnomefunc->text(), QStringLiteral("MARIA BALCAO"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
    for (QWidget *field : {static_cast<QWidget *>(w.dbedtCodCli), static_cast<QWidget *>(w.dbedtCodFun),
                           static_cast<QWidget *>(w.Memo1), static_cast<QWidget *>(w.edtCodProd)})
        QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
    QVERIFY(w.qryItensPedido->Active());
    QVERIFY(w.qryItensPedido->IsEmpty());
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

void TestVendasNQ::novoSemConsumidorAvisaECria()
{
    setParameter("CodCliConsumidor", 999);
    TfrmVendasNQ w;
    tests::dialogs().answer(Button::Ok);
    w.sbNovo->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Você deve selecionar algum cliente antes de prosseguir")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
}

// The new order's row refused by the server at every run (other
// workstations' transactions kept taking its place): the refusal is shown,
// and the screen holds no order: no row waiting without its number, no field
// to type lines into. The next "Novo" goes through as any.
void TestVendasNQ::novoRecusadoNaoDeixaPedidoPelaMetade()
{
    TfrmVendasNQ w;
    {
        const tests::RefusedCommits refused(platform::kLockWaitRuns);
        tests::dialogs().answer(Button::Ok);
        w.sbNovo->click();
        QCOMPARE(refused.refused(), platform::kLockWaitRuns);
    }
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Os dados desta gravação estão presos por outra estação")),
             qPrintable(shown.first()));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 0);
    QVERIFY(w.tblPedido->State() != platform::DatasetState::Insert);
    QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(!w.edtCodProd->isEnabled());

    w.sbNovo->click();
    QVERIFY(w.currentOrder() > 0);
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
}

// A commit refused once (a cluster refuses one that another node's
// transaction beat to its rows) is run again unseen: the new order's row and
// the save are each written once, the save with the customer and the
// salesperson typed and the stock moved once.
void TestVendasNQ::commitRecusadoGravaUmaVezOQueFoiDigitado()
{
    TfrmVendasNQ w;
    {
        const tests::RefusedCommits refused(1);
        w.sbNovo->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    type(w.dbedtCodFun, QStringLiteral("8"));
    w.dbedtCodFunExit();
    typeLines(w, {{1, 2, 100}, {2, 1, 50}});
    {
        const tests::RefusedCommits refused(1);
        save(w);
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(orderRow(w.currentOrder()),
             QStringLiteral("V|N|S|N|10|8|1|JOAO|2026-03-16|10:30:00|250.5|0|150|150|0|-"));
    QCOMPARE(stockOf(1), 8.0);
    QCOMPARE(movements().size(), 2);
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Browse);
}

void TestVendasNQ::conexaoPerdidaAoGravar_data()
{
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("gone");
    QTest::newRow("o primeiro Post do pedido novo") << false << false;
    QTest::newRow("o Post de uma linha") << true << false;
    QTest::newRow("o primeiro Post do pedido novo, servidor fora do ar") << false << true;
    QTest::newRow("o Post de uma linha, servidor fora do ar") << true << true;
}

// The connection lost before each statement in turn of the new order's first
// Post, and of a line's, on past the commit through the reads that show what
// was saved. Before the commit the clerk is told in Portuguese that nothing
// was written, the screen holds what it held before the Post, and the same
// action done again goes through once on a new connection. At the commit,
// whose answer is lost, the program finds out on a new connection whether it
// was kept and says which (with the server gone, that it cannot know). After
// the commit the work is saved: with the server there the read runs again
// on a new connection and the screen shows the work, unasked; with it gone,
// the clerk is told the work is saved, and doing it again adds nothing. With
// the server gone for a while, each action meanwhile says so, nothing ends
// the program, and the first action after it is back connects again.
void TestVendasNQ::conexaoPerdidaAoGravar()
{
    QFETCH(bool, line);
    QFETCH(bool, gone);
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'N', TipoFracionamento = 'INTEIRO' where codprod = 1"));
    // Counted on a connection of its own: the screen's is the one dropped.
    platform::Connection reader(QStringLiteral("Leitor"));
    tests::TestDatabase::pointAt(reader);
    const auto count = [&](const char *table) {
        platform::StatementResult r = reader.execute(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), {});
        return r.next() ? r.value(0).toInt() : -1;
    };
    // The box each action brings, when one comes, is answered "OK".
    const auto act = [&](TfrmVendasNQ &w) {
        tests::dialogs().setLenient(true);
        (line ? w.sbInserir : w.sbNovo)->click();
        tests::dialogs().setLenient(false);
        return tests::dialogs().takeTexts();
    };
    // The work saved once, as the screen shows it.
    const auto saved = [&](TfrmVendasNQ &w, int orders, int lines, const QString &where) {
        if (line) {
            QCOMPARE(count("pedidoitens"), lines + 1);
            QCOMPARE(count("pedido"), orders);
            platform::StatementResult net =
                reader.execute(QStringLiteral("select vlliquido from pedido where numped = ?"), {w.currentOrder()});
            QVERIFY(net.next());
            QCOMPARE(net.value(0).toDouble(), 100.0);
        } else {
            QCOMPARE(count("pedido"), orders + 1);
            QVERIFY2(w.currentOrder() > 0, qPrintable(where));
            QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
            QCOMPARE(w.tblPedido->FieldByName(QStringLiteral("numped")).AsInteger(), w.currentOrder());
        }
    };
    int dropped = 0, afterCommit = 0;
    for (int at = 1;; ++at) {
        // The orders of the runs before gone: the customer's open total
        // stays within the credit limit.
        tests::TestDatabase::connection().ensureOpen();
        tests::exec(QStringLiteral("delete from pedidoitens"));
        tests::exec(QStringLiteral("delete from pedido"));
        TfrmVendasNQ w;
        if (line) {
            newOrder(w);
            typeLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
        }
        QVERIFY(!line || (w.sbInserir->isEnabled() && w.edtUnit->text() == u"50,000"));
        const int orders = count("pedido"), lines = count("pedidoitens");
        tests::DroppedBefore drop(at, gone);
        const QStringList shown = act(w);
        drop.stop();
        if (drop.statement().isEmpty())
            break;
        ++dropped;
        const QString where = QStringLiteral("antes de: ") + drop.statement().left(60);
        if (drop.afterCommit()) {
            ++afterCommit;
            if (!gone) {
                // Read again on a new connection: nothing to tell.
                QVERIFY2(shown.isEmpty(), qPrintable(where + u' ' + shown.join(u'|')));
                saved(w, orders, lines, where);
                if (line) {
                    QCOMPARE(w.qryItensPedido->RecordCount(), 1);
                    QVERIFY2(!w.sbInserir->isEnabled(), qPrintable(where));
                }
                continue;
            }
            // Each step of the action that meets the server gone says so.
            QVERIFY(!shown.isEmpty());
            for (const QString &text : shown)
                QVERIFY2(text.contains(QStringLiteral("ela está gravada, não a faça de novo")),
                         qPrintable(where + u' ' + text));
            saved(w, orders, lines, where);
            drop.back();
            // Done again once the server is back: nothing is added.
            act(w);
            if (line)
                QCOMPARE(count("pedidoitens"), lines + 1);
            continue;
        }
        const bool atCommit = drop.statement() == u"commit";
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("A conexão com o servidor foi perdida")),
                 qPrintable(where + u' ' + shown.first()));
        // The commit was never sent: found out on a new connection, unless
        // the server is gone.
        const QString said = !atCommit ? QStringLiteral("nada foi gravado")
                             : gone    ? QStringLiteral("pode ter sido gravada ou não")
                                       : QStringLiteral("e ela não foi gravada");
        QVERIFY2(shown.first().contains(said), qPrintable(where + u' ' + shown.first()));
        QCOMPARE(count("pedido"), orders);
        QCOMPARE(count("pedidoitens"), lines);
        if (line) {
            // The order as it was: its header being edited under its number,
            // no line in the list, the line still typed.
            QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
            QCOMPARE(w.tblPedido->FieldByName(QStringLiteral("numped")).AsInteger(), w.currentOrder());
            QVERIFY2(w.qryItensPedido->IsEmpty(), qPrintable(where));
            QCOMPARE(w.edtCodProd->text(), QStringLiteral("AN0001"));
        } else {
            // No order in hand: nothing waiting without its number.
            QVERIFY2(w.tblPedido->State() != platform::DatasetState::Insert, qPrintable(where));
            QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));
        }
        if (gone) {
            const QStringList again = act(w);
            QCOMPARE(again.size(), 1);
            QVERIFY2(again.first().startsWith(QStringLiteral("Não foi possível conectar ao servidor")),
                     qPrintable(where + u' ' + again.first()));
            QCOMPARE(count("pedido"), orders);
            QCOMPARE(count("pedidoitens"), lines);
            drop.back();
        }
        QCOMPARE(act(w), QStringList());
        saved(w, orders, lines, where);
        if (line)
            QCOMPARE(w.qryItensPedido->RecordCount(), 1);
    }
    QVERIFY(dropped >= 3);
    // The new order's Post reads nothing after its commit.
    QVERIFY(!line || afterCommit >= 1);
}

void TestVendasNQ::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data()
{
    QTest::addColumn<tests::HeaderGains>("gains");
    QTest::newRow("cabeçalho vazio: removido") << tests::HeaderGains::Nothing;
    QTest::newRow("cabeçalho que ganhou um cliente: fica") << tests::HeaderGains::Customer;
    QTest::newRow("cabeçalho que ganhou uma linha: fica") << tests::HeaderGains::Line;
}

// The new order's commit kept by the server, its answer lost with the server
// out of reach: the clerk is told it may have been saved, the screen holds no
// order, and the header is in the table, empty. Once the server is back the
// next "Novo" takes that header away (only while it still has no customer
// and no line) and opens a new order as any.
void TestVendasNQ::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio()
{
    QFETCH(tests::HeaderGains, gains);
    tests::lostNewHeaderIsDropped<TfrmVendasNQ>(
        gains, [](TfrmVendasNQ &w) -> qint64 { return w.currentOrder(); }, [](TfrmVendasNQ &w) { return onButtons(w); },
        names({"sbNovo", "sbPesquisar", "sbSair"}));
}

// "Novo", then the window closed with nothing typed: the next "Novo" takes
// the empty header away.
void TestVendasNQ::novoDeixadoAoFecharNaoFicaVazio()
{
    tests::closedNewHeaderIsDropped<TfrmVendasNQ>([](TfrmVendasNQ &w) -> qint64 { return w.currentOrder(); });
}

void TestVendasNQ::clienteMostraSeusTitulos_data()
{
    QTest::addColumn<QString>("vendeAtrasado");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("saves");
    QTest::newRow("vende_a_quem_esta_em_atraso") << "S" << QStringList() << true;
    QTest::newRow("recusa_quem_esta_em_atraso")
        << "N" << QStringList{QStringLiteral("Este cliente está em atraso.")} << false;
}

void TestVendasNQ::clienteMostraSeusTitulos()
{
    QFETCH(QString, vendeAtrasado);
    QFETCH(QStringList, boxes);
    QFETCH(bool, saves);
    setParameter("VendeCliAtraso", vendeAtrasado);
    // Past due and open, open not yet due, settled, and a pending title
    // without a species (not a title of the customer's account yet).
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (codcli, parcela, vlliq, dtvencimento, dtquitacao, moeda)
        values (11, '1', 300, '2026-03-01', null, 2), (11, '2', 200, '2026-04-01', null, 2),
               (11, '1', 100, '2026-02-01', '2026-02-01', 1), (11, '0', 999, null, null, null))"));
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("11"));
    for (int i = 0; i < boxes.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    w.dbedtCodCliExit();
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(w.currentCustomer(), 11);
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.lblLimCred->text(), QStringLiteral("1.000,00"));
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("500,00"));
    QCOMPARE(w.lblAtraso->text(), QStringLiteral("300,00"));
    QCOMPARE(w.lblCompras->text(), QStringLiteral("600,00"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("500,00"));
    QCOMPARE(w.sbSalvar->isEnabled(), saves);
    QCOMPARE(w.sbInserir->isEnabled(), saves);
}

void TestVendasNQ::clienteNaoEncontradoAbreAProcura()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("99"));
    QStringList listed;
    tests::dialogs().onModal(QStringLiteral("TfrmProcClienteVenda"), [&](QDialog *d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        type(edit, QStringLiteral("vila"));
        QTest::keyClick(edit, Qt::Key_Return);
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed = gridRows(grid);
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    w.dbedtCodCliExit();
    QCOMPARE(listed.size(), 1);
    QVERIFY(listed.first().startsWith(QStringLiteral("10|JOSÉ D'ÁVILA|ZE|")));
    QCOMPARE(w.dbedtCodCli->text(), QStringLiteral("10"));
    QCOMPARE(w.tblPedido->FieldByName(QStringLiteral("codcli")).AsInteger(), 10);
    QCOMPARE(w.currentCustomer(), 10);
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("JOSÉ D'ÁVILA"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("1.000,00"));
}

void TestVendasNQ::vendedorDigitado()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodFun, QStringLiteral("8"));
    w.dbedtCodFunExit();
    QCOMPARE(w.lbnomefunc->text(), QStringLiteral("PEDRO EXTERNO"));
    type(w.dbedtCodFun, QStringLiteral("55"));
    w.dbedtCodFunExit();
    QCOMPARE(w.lbnomefunc->text(), QString());
}

void TestVendasNQ::salvarBaixaEstoqueConformeParametro_data()
{
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<double>("anel");
    QTest::addColumn<QStringList>("extrato");
    // The product not for resale keeps its stock and still gets its movement
    // row, as every line does.
    QTest::newRow("estoque_baixado_na_venda")
        << "S" << 8.0
        << QStringList{QStringLiteral("1|2|PN|1|10|1|JOAO|2026-03-16|10:30:00"),
                       QStringLiteral("2|1|PN|1|10|1|JOAO|2026-03-16|10:30:00")};
    QTest::newRow("estoque_baixado_no_caixa") << "N" << 10.0 << QStringList();
}

// New -> customer -> salesperson -> lines -> Save.
void TestVendasNQ::salvarBaixaEstoqueConformeParametro()
{
    QFETCH(QString, verEstoque);
    QFETCH(double, anel);
    QFETCH(QStringList, extrato);
    setParameter("VerEstoque", verEstoque);
    TfrmVendasNQ w;
    newOrder(w);
    type(w.dbedtCodFun, QStringLiteral("8"));
    w.dbedtCodFunExit();
    typeLines(w, {{1, 2, 100}, {2, 1, 50}});
    save(w);

    QCOMPARE(w.currentOrder(), 1);
    QCOMPARE(orderRow(1),
             QStringLiteral("V|N|S|N|10|8|1|JOAO|2026-03-16|10:30:00|250.5|0|150|150|0|-"));
    QCOMPARE(stockOf(1), anel);
    QCOMPARE(stockOf(2), 0.0);
    QCOMPARE(movements(), extrato);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod where DTULTVENDA = "
                                          "'2026-03-16'"))
                 .toInt(),
             2);
    QCOMPARE(tests::scalar(QStringLiteral("select dtultvisita from cadcliente where codcli = 10"))
                 .toDate(),
             tests::kNow.date());
    QCOMPARE(onButtons(w), names({"sbNovo", "sbSair"}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(!w.edtCodProd->isEnabled());
    QCOMPARE(w.lblTotal->text(), QStringLiteral("150,00"));
    QCOMPARE(w.lblMiudeza->text(), QStringLiteral("100,00"));
    QCOMPARE(w.lblCorrentes->text(), QStringLiteral("50,00"));
    QCOMPARE(w.lblQtItens->text(), QStringLiteral("2"));
    QCOMPARE(w.lblQtPecas->text(), QStringLiteral("3,00"));
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Browse);
}

// Each line's discount is undone with its own percent, on a new order and on
// one reloaded alike.
void TestVendasNQ::totaisComDescontosDiferentes()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("10"));
    storeLine(w.currentOrder(), 1, 1, 90, 10);
    storeLine(w.currentOrder(), 3, 2, 160, 20);
    showStoredLines(w);
    save(w);
    QCOMPARE(w.lblVlBruto->text(), QStringLiteral("300,00"));
    QCOMPARE(w.lblVlDesc->text(), QStringLiteral("50,00"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("250,00"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', vltotal, vlliquido, vldesconto) "
                                          "from pedido"))
                 .toString(),
             QStringLiteral("250|250|0"));
    QVERIFY(reloadThroughSearch(w, w.currentOrder()));
    QCOMPARE(w.lblVlBruto->text(), QStringLiteral("300,00"));
    QCOMPARE(w.lblVlDesc->text(), QStringLiteral("50,00"));
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|AN0001|ANEL DE PRATA|UN|1,000||90,000|10,00|90,000|90,00"),
                          QStringLiteral("2|PU0003|PULSEIRA|UN|2,000||80,000|20,00||160,00")}));
}

void TestVendasNQ::salvarSemItensNaoMudaNada()
{
    TfrmVendasNQ w;
    newOrder(w);
    const QString before = orderRow(w.currentOrder());
    tests::dialogs().answer(Button::Ok);
    w.sbSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não há itens neste pedido")});
    QCOMPARE(orderRow(w.currentOrder()), before);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
}

void TestVendasNQ::salvarPedidoQueFicouSemItensOferecerExcluir()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    typeLines(w, {{1, 1, 50}});
    // Deleted behind the list's back.
    tests::exec(QStringLiteral("delete from pedidoitens"));
    tests::dialogs().answer(Button::Yes);
    w.sbSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from log_sistema")).toInt(), 0);
    QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
}

void TestVendasNQ::cancelarExcluiEDeixaLog()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    // The customer typed, not yet stored on the order.
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    typeLines(w, {{1, 2, 1000}, {3, 1, 234.5}});
    const qint64 numped = w.currentOrder();
    tests::dialogs().answer(Button::Yes);
    w.sbCancelarClick();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Deseja cancelar esse pedido?"));
    QCOMPARE(shown[0].title, QStringLiteral("Pergunta"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', numped, log, data, hora) "
                                          "from log_sistema"))
                 .toString(),
             QStringLiteral("%1|Pedido excluído pelo usuário: JOAO. Esse pedido pertencia ao "
                            "cliente JOSE D AVILA e era no valor de R$ 1.234,50 foi feito na "
                            "rotina de pedido de vendas, o usuario clicou em cancelar|2026-03-16|"
                            "10:30:00")
                 .arg(numped));
    QCOMPARE(stockOf(1), 10.0);
    QVERIFY(movements().isEmpty());
    QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,0"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
}

void TestVendasNQ::cancelarRespondendoNaoNaoFazNada()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    typeLines(w, {{1, 1, 50}});
    tests::dialogs().answer(Button::No);
    w.sbCancelarClick();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from log_sistema")).toInt(), 0);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
}

// A commit the server refuses once, when an order is cancelled and when the
// screen is left with its salesperson to fill in, is run again unseen: the
// order and its lines go once with one log row, the salesperson is written,
// and the clerk hears of nothing but the question asked.
void TestVendasNQ::cancelarESairComCommitRecusado()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    typeLines(w, {{1, 2, 1000}});
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.sbCancelar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja cancelar esse pedido?")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from log_sistema")).toInt(), 1);
    QCOMPARE(onButtons(w), names({"sbNovo", "sbPesquisar", "sbSair"}));

    w.sbNovo->click();
    type(w.dbedtCodFun, QStringLiteral("0"));
    storeLine(w.currentOrder(), 1, 1, 50, 0, 0);
    showStoredLines(w);
    save(w);
    tests::dialogs().take();
    {
        const tests::RefusedCommits refused(1);
        w.sbSair->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido where numped = ?"),
                           {w.currentOrder()})
                 .toInt(),
             7);
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedidoitens where numped = ?"),
                           {w.currentOrder()})
                 .toInt(),
             7);
}

// The window manager's close box, and Alt+F4, on an order being typed: the
// screen's own "Cancelar" with its question, never an order left behind.
void TestVendasNQ::fecharPelaJanelaNoMeioDoPedido()
{
    TfrmVendasNQ w;
    w.show();
    newOrder(w);
    typeLines(w, {{1, 1, 50}});
    const auto orders = [] { return tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(); };
    // The close box, and No: the order stays on the screen being typed.
    tests::dialogs().answer(Button::No);
    closeByWindowManager(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja cancelar esse pedido?")});
    QVERIFY(w.isVisible());
    QCOMPARE(orders(), 1);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
    // Alt+F4, and Yes: the order is cancelled and the screen left.
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(w.edtCodProd, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja cancelar esse pedido?")});
    QVERIFY(!w.isVisible());
    QCOMPARE(orders(), 0);
}

void TestVendasNQ::recarregarESalvarDeNovoBaixaUmaVez()
{
    TfrmVendasNQ w;
    newOrder(w);
    typeLines(w, {{1, 2, 100}, {3, 1, 40}});
    save(w);
    const qint64 numped = w.currentOrder();
    QCOMPARE(stockOf(1), 8.0);
    QCOMPARE(stockOf(3), 4.0);

    QVERIFY(reloadThroughSearch(w, numped));
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbPesquisar"}));
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("BR0005"));
    QCOMPARE(w.edtVdN->text(), QString::number(numped));
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("JOSÉ D'ÁVILA"));
    QCOMPARE(w.qryItensPedido->RecordCount(), 2);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("140,00"));
    QVERIFY(w.edtQt->isEnabled());
    QVERIFY(!w.edtUnit->isEnabled());
    QVERIFY(!w.Memo1->isEnabled());
    save(w);
    QCOMPARE(stockOf(1), 8.0);
    QCOMPARE(stockOf(3), 4.0);
    QCOMPARE(movements().size(), 2);

    // Changed on the reloaded order: only the difference moves.
    QVERIFY(reloadThroughSearch(w, numped));
    tests::exec(QStringLiteral("update pedidoitens set qt = 3, vlliq = 150 where codprod = 1"));
    tests::exec(QStringLiteral("delete from pedidoitens where codprod = 3"));
    w.qryItensPedido->Refresh();
    save(w);
    QCOMPARE(stockOf(1), 7.0);
    QCOMPARE(stockOf(3), 5.0);
    QCOMPARE(movements().mid(2),
             (QStringList{QStringLiteral("1|1|PN|%1|10|1|JOAO|2026-03-16|10:30:00").arg(numped),
                          QStringLiteral("3|-1|EN|%1|10|1|JOAO|2026-03-16|10:30:00").arg(numped)}));
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido")).toDouble(), 150.0);
}

// A new order a stopped workstation left before its Save, finished from
// the login's offer: it shows as it was being typed, the day it was begun,
// its lines' unit prices, and no reference the clerk did not type.
void TestVendasNQ::deixadoAntesDeSalvarRetomadoComoDigitado()
{
    qint64 numped = 0;
    {
        TfrmVendasNQ left;
        newOrder(left);
        numped = left.currentOrder();
        typeLines(left, {{3, 2, 80}});
    }
    tests::exec(QStringLiteral("update pedido set dtpedido = '2026-03-13' where numped = ?"), {numped});
    TfrmVendasNQ w;
    w.prepare(UnsavedOrderToFinish{numped});
    QCOMPARE(w.edtVdN->text(), QString::number(numped));
    QCOMPARE(w.edtData->text(), QStringLiteral("13/03/2026"));
    QCOMPARE(w.edtCodProd->text(), QString());
    QCOMPARE(w.qryItensPedido->RecordCount(), 1);
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("LiquidoUnit")).AsFloat(), 40.0);
}

void TestVendasNQ::cabecalhoMudadoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");
    const QString customer = QStringLiteral("update pedido set codcli = 1 where numped = ?");
    const QString note = QStringLiteral("update pedido set obs1 = 'ENTREGAR SEXTA' where numped = ?");
    const QString customerChanged = QStringLiteral(
        "O cliente do pedido mudou em outra estação (10 na tela, 1 agora); nada foi gravado.");
    const QString noteChanged =
        QStringLiteral("A observação do pedido mudou em outra estação (“” na tela, “ENTREGAR SEXTA” agora); "
                       "nada foi gravado.");
    for (const char *action : {"inserir", "salvar"}) {
        QTest::addRow("%s_cliente", action) << false << QString::fromLatin1(action) << customer << customerChanged;
        QTest::addRow("%s_observacao", action) << false << QString::fromLatin1(action) << note << noteChanged;
    }
    QTest::newRow("recarregado_salvar_cliente") << true << QStringLiteral("salvar") << customer << customerChanged;
    QTest::newRow("recarregado_salvar_observacao") << true << QStringLiteral("salvar") << note << noteChanged;
}

// Another desk changed the header of the order this screen holds (its
// customer, its observation). "Inserir" would add a line sold to another
// customer than the one the credit check was made for; "Salvar" would write
// this screen's empty, locked observation over the other desk's. Each is
// refused naming what changed; the screen then shows the order as it now is,
// so that the clerk is never stuck on a refusal (a reloaded order cannot be
// cancelled, and "Pesquisar" saves first), and the next click goes through
// over what it shows, keeping the other desk's change.
void TestVendasNQ::cabecalhoMudadoEmOutraEstacao()
{
    QFETCH(bool, reloaded);
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    TfrmVendasNQ w;
    newOrder(w);
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    w.sbInserirClick();
    const qint64 numped = w.currentOrder();
    if (reloaded) {
        save(w);
        QVERIFY(reloadThroughSearch(w, numped));
    }
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile, {numped}); });
    const auto stored = [numped]() -> QString {
        return orderRow(numped) + u'|' +
               tests::scalar(QStringLiteral("select concat(ifnull(obs1, '-'), '|', count(pedidoitens.coditem)) "
                                            "from pedido left join pedidoitens using (numped) "
                                            "where pedido.numped = ? group by pedido.numped"),
                             {numped})
                   .toString() +
               u'|' + QString::number(stockOf(1)) + u'|' + QString::number(stockOf(3));
    };
    const QString before = stored();
    tests::dialogs().answer(Button::Ok);
    if (action == u"inserir") {
        typeLine(w, QStringLiteral("PU0003"), QStringLiteral("1"));
        w.sbInserirClick();
    } else {
        w.sbSalvarClick();
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{refusal + QStringLiteral(" A tela já mostra o pedido como está agora.")});
    QCOMPARE(stored(), before);
    // The order as it now is, still in hand.
    const bool customer = meanwhile.contains(u"codcli");
    QCOMPARE(w.dbedtCodCli->text(), customer ? QStringLiteral("1") : QStringLiteral("10"));
    QCOMPARE(w.dbtNomeCliente->text(), customer ? QStringLiteral("CONSUMIDOR") : QStringLiteral("JOSÉ D'ÁVILA"));
    QCOMPARE(w.Memo1->toPlainText(), customer ? QString() : QStringLiteral("ENTREGAR SEXTA"));
    QCOMPARE(w.currentOrder(), numped);
    QVERIFY(w.sbSalvar->isEnabled());

    // Done again over what the screen shows, it goes through and keeps the
    // other desk's change.
    if (action == u"inserir") {
        w.sbInserirClick();
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens where numped = ?"), {numped}).toInt(), 2);
        tests::dialogs().take();
    }
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select concat(codcli, '|', ifnull(obs1, '')) from pedido where numped = ?"),
                           {numped})
                 .toString(),
             customer ? QStringLiteral("1|") : QStringLiteral("10|ENTREGAR SEXTA"));
    QVERIFY(!w.sbSalvar->isEnabled());
    QVERIFY(w.sbNovo->isEnabled());
}

void TestVendasNQ::observacaoDigitadaNoPedidoRecarregadoGravada_data()
{
    QTest::addColumn<bool>("byF3");
    QTest::newRow("Salvar") << false;
    QTest::newRow("Pesquisar F3") << true;
}

// An observation typed on a reloaded order, with no line put in after it,
// reaches the order and its printout at the Save, whether "Salvar" is
// clicked or F3 saves before the search opens.
void TestVendasNQ::observacaoDigitadaNoPedidoRecarregadoGravada()
{
    QFETCH(bool, byF3);
    TfrmVendasNQ w;
    w.show();
    newOrder(w);
    typeLines(w, {{1, 1, 50}});
    save(w);
    const qint64 numped = w.currentOrder();

    QVERIFY(reloadThroughSearch(w, numped));
    QVERIFY(w.edtCodProd->hasFocus());
    QTest::mouseDClick(w.Memo1->viewport(), Qt::LeftButton);
    QVERIFY(w.Memo1->isEnabled());
    // The observation opened takes the keys typed next. The reference the
    // reload put in its field is no product anybody typed: leaving it looks
    // nothing up, and no question stands between the clerk and the
    // observation, or "Salvar".
    QVERIFY(w.Memo1->hasFocus());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    for (const QChar c : QStringLiteral("ENTREGAR NA LOJA"))
        QTest::keyClick(w.windowHandle(), char(c.unicode()));
    QString paper;
    expectPrint(&paper);
    if (byF3) {
        tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [](QDialog *) { return 0; });
        QTest::keyClick(&w, Qt::Key_F3);
    } else {
        QTest::mouseClick(w.sbSalvar, Qt::LeftButton);
    }
    QCOMPARE(tests::scalar(QStringLiteral("select obs1 from pedido where numped = ?"), {numped}).toString(),
             QStringLiteral("ENTREGAR NA LOJA"));
    QVERIFY2(paper.contains(QStringLiteral("OBS.: ENTREGAR NA LOJA")), qPrintable(paper));
}

void TestVendasNQ::trocaNoPedidoRecarregadoDevolveAoEstoque_data()
{
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<bool>("faturado");
    QTest::addColumn<QStringList>("tipos");
    QTest::newRow("estoque_baixado_na_venda") << "S" << false << QStringList{"PN", "PN", "EN"};
    // The billing's rows took the goods: the change since comes as rows of
    // the billing's type, the rows billing the order anew would write.
    QTest::newRow("estoque_baixado_no_caixa") << "N" << true << QStringList{"SP", "SP", "SP"};
}

// A line of a saved order launched as an exchange on its reload: the goods
// taken come back with the ones exchanged, by one row of the difference, and
// the totals follow the line's new sign.
void TestVendasNQ::trocaNoPedidoRecarregadoDevolveAoEstoque()
{
    QFETCH(QString, verEstoque);
    QFETCH(bool, faturado);
    QFETCH(QStringList, tipos);
    setParameter("VerEstoque", verEstoque);
    TfrmVendasNQ w;
    newOrder(w);
    typeLines(w, {{1, 2, 100}, {3, 1, 40}});
    save(w);
    const qint64 numped = w.currentOrder();
    if (faturado) {
        // Billed at the cash desk: its pending title, and its lines taken
        // from the stock as the billing takes them.
        tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
        tests::exec(QStringLiteral("update pedidoitens set codcli = 10 where numped = ?"), {numped});
        tests::exec(QStringLiteral("insert into contasreceber (numped, parcela, codcli, vlliq, acertado) "
                                   "values (?, '0', 10, 140, 'N')"),
                    {numped});
        platform::Transaction transaction;
        stock::moveOrderLines(numped, stock::BilledAtCashDesk);
        transaction.commit();
    }

    QVERIFY(reloadThroughSearch(w, numped, faturado));
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Deseja fazer uma troca com esse item?")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("-60,00"));
    save(w);

    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codprod, qt + 0, "
                                          "punit + 0, vlliq + 0) order by coditem) "
                                          "from pedidoitens"))
                 .toString(),
             QStringLiteral("1|-2|-50|-100,3|1|40|40"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', vltotal + 0, vlliquido + 0, "
                                          "vldesconto + 0) from pedido"))
                 .toString(),
             QStringLiteral("-60|-60|0"));
    QCOMPARE(stockOf(1), 12.0);
    QCOMPARE(stockOf(3), 4.0);
    const QString row = QStringLiteral("%1|%2|%3|%4|10|1|JOAO|2026-03-16|10:30:00");
    QCOMPARE(movements(), (QStringList{row.arg(1).arg(2).arg(tipos[0]).arg(numped),
                                       row.arg(3).arg(1).arg(tipos[1]).arg(numped),
                                       row.arg(1).arg(-4).arg(tipos[2]).arg(numped)}));
    if (faturado)
        QCOMPARE(tests::scalar(QStringLiteral("select vlliq + 0 from contasreceber")).toString(),
                 QStringLiteral("-60"));

    // Saved once more, nothing moves again.
    QVERIFY(reloadThroughSearch(w, numped, faturado));
    save(w);
    QCOMPARE(stockOf(1), 12.0);
    QCOMPARE(movements().size(), 3);
}

void TestVendasNQ::pedidoFaturadoSalvoDeNovoCorrigeOTitulo()
{
    TfrmVendasNQ w;
    newOrder(w);
    typeLines(w, {{1, 2, 100}, {3, 1, 50}});
    save(w);
    const qint64 numped = w.currentOrder();
    // Billed at the cash desk: the pending title, and an installment of
    // another order that must not move.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (numped, parcela, codcli, vlliq, acertado, moeda)
        values (?, '0', 10, 150, 'N', null), (?, '1', 10, 150, 'S', 2))"),
                {numped, numped + 1});

    QVERIFY(reloadThroughSearch(w, numped, true));
    QCOMPARE(w.edtData->text(), QStringLiteral("16/03/2026"));
    tests::exec(QStringLiteral("update pedidoitens set vlliq = 80 where codprod = 3"));
    w.qryItensPedido->Refresh();
    save(w);
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(vlliq order by parcela) "
                                          "from contasreceber"))
                 .toString(),
             QStringLiteral("180,150"));
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido")).toDouble(), 180.0);
    QCOMPARE(movements().size(), 2);
}

void TestVendasNQ::pedidoFaturadoEParceladoNaoRecarrega()
{
    TfrmVendasNQ w;
    newOrder(w);
    typeLines(w, {{1, 2, 100}});
    save(w);
    const qint64 numped = w.currentOrder();
    // Split: the installments stand in place of the pending title.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    tests::exec(QStringLiteral("insert into contasreceber (numped, parcela, codcli, vlliq, acertado, "
                               "moeda) values (?, '1', 10, 100, 'S', 2)"),
                {numped});
    tests::dialogs().answer(Button::Ok);
    QVERIFY(!reloadThroughSearch(w, numped, true));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(onButtons(w), names({"sbNovo", "sbSair"}));
}

void TestVendasNQ::pedidoParceladoEnquantoDigitadoNaoSalva()
{
    TfrmVendasNQ w;
    w.sbNovo->click();
    typeLines(w, {{1, 2, 100}});
    // Billed and split at the cash desk while still on this screen.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16'"));
    tests::dialogs().answer(Button::Ok);
    w.sbSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(tests::scalar(QStringLiteral("select ifnull(vltotal, '-') from pedido")).toString(),
             QStringLiteral("-"));
    QCOMPARE(stockOf(1), 10.0);
    // The order is closed elsewhere: the screen lets it go.
    QCOMPARE(onButtons(w), names({"sbNovo", "sbSair"}));
}

void TestVendasNQ::pesquisaExigeDireitoDeAlteracao()
{
    CurrentAlteraJuros = QStringLiteral("N");
    TfrmVendasNQ w;
    tests::dialogs().answer(Button::Ok);
    w.sbPesquisarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Seu usuário não tem direito de alteração")});
}

void TestVendasNQ::teclas()
{
    TfrmVendasNQ w;
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
    type(w.dbedtCodCli, QStringLiteral("10"));
    typeLines(w, {{1, 1, 50}});
    // F5 is no key of this screen, whatever "Salvar [F5]" says: the order
    // stays open. F3 saves it.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbCancelar"}));
    expectPrint();
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(onButtons(w), names({"sbNovo", "sbSair"}));
    QCOMPARE(tests::scalar(QStringLiteral("select vltotal from pedido")).toDouble(), 50.0);

    // Reloaded: F3 saves, then opens the search.
    QVERIFY(reloadThroughSearch(w, w.currentOrder()));
    tests::exec(QStringLiteral("update pedidoitens set vlliq = 60"));
    w.qryItensPedido->Refresh();
    expectPrint();
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [](QDialog *) { return 0; });
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(tests::scalar(QStringLiteral("select vltotal from pedido")).toDouble(), 60.0);

    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// The order search opened with the mouse while a reloaded order is in hand
// saves that order first, as F3 does: the pick no longer reopens another
// header over it with its typed line's stock never moved. A save not done
// (refused for good, or its question answered No) keeps the order in hand
// and opens no search.
void TestVendasNQ::pesquisaPeloMouseGravaAntes()
{
    // Sold by the piece at its list price.
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'N', TipoFracionamento = 'INTEIRO', "
                               "cormiudeza = 'M' where codprod = 3"));
    // Two orders saved, each in a window of its own (a window that took a
    // new order keeps its search off).
    const auto saveOrder = [&](const QString &customer, double qt, double vlliq) {
        TfrmVendasNQ typed;
        newOrder(typed, customer);
        typeLines(typed, {{1, qt, vlliq}});
        save(typed);
        return typed.currentOrder();
    };
    const qint64 first = saveOrder(QStringLiteral("10"), 2, 100);
    const qint64 second = saveOrder(QStringLiteral("11"), 1, 50);
    TfrmVendasNQ w;
    w.show();
    const auto typePulseira = [&] {
        typeLine(w, QStringLiteral("PU0003"), QStringLiteral("1"));
        QTest::mouseClick(w.sbInserir, Qt::LeftButton);
        QCOMPARE(w.qryItensPedido->RecordCount(), 2);
    };
    const auto net = [](qint64 numped) {
        return tests::scalar(QStringLiteral("select vlliquido from pedido where numped = ?"), {numped})
            .toDouble();
    };

    QVERIFY(pickWithMouse(w, first));
    typePulseira();
    expectPrint();
    QVERIFY(pickWithMouse(w, second));
    QCOMPARE(w.currentOrder(), second);
    QCOMPARE(w.edtVdN->text(), QString::number(second));
    QCOMPARE(stockOf(3), 4.0);
    QCOMPARE(net(first), 140.0);
    QCOMPARE(movements().size(), 3);

    // The server refuses every run of the save: told once, the order stays
    // in hand to be saved again.
    typePulseira();
    {
        const tests::RefusedCommits refused(platform::kLockWaitRuns);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.sbPesquisar, Qt::LeftButton);
        QCOMPARE(refused.refused(), platform::kLockWaitRuns);
    }
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("Os dados desta gravação estão presos")));
    QCOMPARE(w.currentOrder(), second);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbPesquisar"}));
    QCOMPARE(stockOf(3), 4.0);

    // Its lines gone meanwhile and the deletion answered No: kept too.
    tests::exec(QStringLiteral("delete from pedidoitens where numped = ?"), {second});
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(w.sbPesquisar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?")});
    QCOMPARE(w.currentOrder(), second);
    QCOMPARE(onButtons(w), names({"sbSalvar", "sbPesquisar"}));
}

void TestVendasNQ::sairCompletaVendedorSoDestePedido()
{
    // Another order without a salesperson, typed by the same user.
    tests::exec(QStringLiteral("insert into pedido (numped, codusur, codfunc, tipopedido) "
                               "values (500, '1', 0, 'V')"));
    storeLine(500, 1, 1, 10, 0, 0);
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodFun, QStringLiteral("0"));
    storeLine(w.currentOrder(), 1, 1, 50, 0, 0);
    tests::registered(tests::Register::Employee, {9});
    storeLine(w.currentOrder(), 3, 1, 40, 0, 9);
    showStoredLines(w);
    save(w);
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido where numped = ?"),
                           {w.currentOrder()})
                 .toInt(),
             0);
    w.sbSairClick();
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido where numped = ?"),
                           {w.currentOrder()})
                 .toInt(),
             7);
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codfunc order by coditem) from "
                                          "pedidoitens where numped = ?"),
                           {w.currentOrder()})
                 .toString(),
             QStringLiteral("7,9"));
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido where numped = 500")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedidoitens where numped = 500")).toInt(),
             0);
}

void TestVendasNQ::observacaoSoPerfilAdministrador()
{
    TfrmVendasNQ w;
    w.show();
    QVERIFY(!w.Memo1->isEnabled());
    CurrentProfileCode = QStringLiteral("2");
    QTest::mouseDClick(w.Memo1->viewport(), Qt::LeftButton);
    QVERIFY(!w.Memo1->isEnabled());
    CurrentProfileCode = QStringLiteral("1");
    QTest::mouseDClick(w.Memo1->viewport(), Qt::LeftButton);
    QVERIFY(w.Memo1->isEnabled());
}

void TestVendasNQ::comandoAbreATela()
{
    QWidget owner;
    platform::Query parameters(nullptr);
    parameters.setSql(QStringLiteral("select * from cadparametos"));
    platform::Query rights(nullptr);
    rights.setSql(QStringLiteral("select * from cadusuario, cadperfil where cadusuario.perfil = "
                                 "cadperfil.codperfil and cadusuario.codusur = 1"));
    rights.Open();
    TActionList list;
    shell::defineCommands(list, {&owner, &parameters, &rights});
    list.updateAll();
    QAction *action = list.find(QStringLiteral("OpVendaProdutos"));
    QVERIFY(action->isEnabled());
    QString opened;
    tests::dialogs().onModal(QStringLiteral("TfrmVendasNQ"), [&](QDialog *d) {
        opened = d->windowTitle();
        return 0;
    });
    action->trigger();
    QCOMPARE(opened, QStringLiteral("Vendas"));
}

// A new order of three lines typed as the clerk types it, through its Save:
// within each of the clerk's actions, a row of a wide table (found in the
// schema) that the action does not write is read naming its columns, and
// not twice. Every column read is a field the driver describes and converts
// at every read, and these actions run at every counter all day; a table the
// action writes is read under its lock, to be compared, and stays out.
void TestVendasNQ::linhasLargasLidasUmaVezPorAcao()
{
    platform::Connection &connection = tests::TestDatabase::connection();
    struct Action
    {
        QString name;
        QList<std::pair<QString, QVariantList>> statements;
    };
    QList<Action> actions;
    const auto hook = connection.onStatement;
    const auto restore = qScopeGuard([&] { connection.onStatement = hook; });
    connection.onStatement = [&](const QString &sql, const QVariantList &values) {
        if (!actions.isEmpty())
            actions.last().statements.append({sql.simplified(), values});
    };
    // Each action ends where the program waits for the clerk again.
    const auto action = [&](const QString &name, const std::function<void()> &work) {
        actions.append({name, {}});
        work();
        QCoreApplication::processEvents();
    };
    TfrmVendasNQ w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    action(QStringLiteral("novo"), [&] { QTest::mouseClick(w.sbNovo, Qt::LeftButton); });
    action(QStringLiteral("cliente"), [&] {
        type(w.dbedtCodCli, QStringLiteral("10"));
        pressTab(&w);
    });
    action(QStringLiteral("vendedor"), [&] { type(w.dbedtCodFun, QStringLiteral("8")); });
    for (const char *reference : {"AN0001", "PU0003", "AN0001"}) {
        const QString line = QString::fromLatin1(reference);
        action(line, [&] {
            QTest::mouseClick(w.edtCodProd, Qt::LeftButton);
            type(w.edtCodProd, line);
            pressTab(&w);
        });
        action(line + QStringLiteral(" quantidade"), [&] {
            type(w.edtQt, QStringLiteral("1"));
            QTest::mouseClick(w.edtDesc, Qt::LeftButton);
        });
        action(line + QStringLiteral(" inserir"), [&] { QTest::mouseClick(w.sbInserir, Qt::LeftButton); });
    }
    expectPrint();
    action(QStringLiteral("salvar"), [&] { QTest::mouseClick(w.sbSalvar, Qt::LeftButton); });
    connection.onStatement = hook;
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens where numped = ?"), {w.currentOrder()})
                 .toInt(),
             3);

    QSet<QString> wide;
    QSqlQuery q(connection.database_());
    QVERIFY(q.exec(QStringLiteral("select lower(table_name) from information_schema.columns "
                                  "where table_schema = database() group by table_name having count(*) > 60")));
    while (q.next())
        wide << q.value(0).toString();
    QVERIFY(wide.contains(QStringLiteral("cadprod")) && wide.contains(QStringLiteral("cadparametos")) &&
            wide.contains(QStringLiteral("cadcliente")));
    static const QRegularExpression written(QStringLiteral("^(?:insert into|update|delete from) `?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression read(QStringLiteral("^select (.*?) from `?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression everyColumn(QStringLiteral("(?:^|[\\s,])(?:\\w+\\.)?\\*(?:[\\s,]|$)"));
    QStringList faults;
    for (const Action &a : actions) {
        QSet<QString> writes;
        for (const auto &[sql, values] : a.statements)
            if (const auto m = written.match(sql); m.hasMatch())
                writes << m.captured(1).toLower();
        QSet<QString> rowsRead;
        for (const auto &[sql, values] : a.statements) {
            const auto m = read.match(sql);
            const QString table = m.captured(2).toLower();
            if (!m.hasMatch() || !wide.contains(table) || writes.contains(table))
                continue;
            if (m.captured(1).contains(everyColumn))
                faults << a.name + QStringLiteral(": every column: ") + sql;
            QString row = table;
            for (const QVariant &v : values)
                row += u'|' + v.toString();
            if (rowsRead.contains(row))
                faults << a.name + QStringLiteral(": read again: ") + sql;
            rowsRead << row;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The product the Tab leaving its reference looked up serves the quantity
// that Tab enters; a clerk who comes back to the quantity in a later action
// sees the product as it is then: another workstation may have changed its
// gram index meanwhile, and the line is priced by it.
void TestVendasNQ::quantidadeVoltadaDepoisReleOProduto()
{
    TfrmVendasNQ w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    newOrder(w);
    QTest::mouseClick(w.edtCodProd, Qt::LeftButton);
    type(w.edtCodProd, QStringLiteral("PU0003"));
    pressTab(&w);
    QCOMPARE(w.edtIndiceGr->text(), QStringLiteral("0,000"));
    QCoreApplication::processEvents(); // the program waits for the clerk
    tests::exec(QStringLiteral("update cadprod set indouro = 2.5 where codprod = 3"));
    QTest::mouseClick(w.edtDesc, Qt::LeftButton);
    QTest::mouseClick(w.edtQt, Qt::LeftButton);
    QCOMPARE(w.edtIndiceGr->text(), QStringLiteral("2,500"));
}

TARVELO_TEST_MAIN(TestVendasNQ)
#include "tst_vendasnq.moc"
