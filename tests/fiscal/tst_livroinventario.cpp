#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

const QDate kDay(2026, 3, 10);

void entry(const QString &tipo, const QDate &day, int codprod, double qt)
{
    // Saved: its line counted.
    tests::exec(u"insert into nfentradas (codfornec, numnota, tipo, dtentrada, QtItens) values (12, 900, ?, ?, 1)"_s,
                {tipo, day});
    tests::exec(u"insert into nfentradasitens (numtransent, codprod, qtent) "
                "select max(numtransent), ?, ? from nfentradas"_s,
                {codprod, qt});
}

void invoice(const QDate &day, int codprod, double qt, const QString &entSai = u"SAIDA"_s,
             const QVariant &cancelled = {})
{
    static int number = 700;
    ++number;
    tests::exec(u"insert into nfsaidas (codcli, dtemissao, tipo, numnota, serie, dtcancel, EntSai, Finalidade) "
                "values (20, ?, 'A', ?, '1', ?, ?, 'N')"_s,
                {day, number, cancelled, entSai});
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod, qtsaida) "
                "select max(numtranssaida), ?, ?, ? from nfsaidas"_s,
                {number, codprod, qt});
}

QString snapshot()
{
    return tests::scalar(u"select group_concat(concat_ws(':', codprod, dtestoque, ifnull(qt, '-'), quota, vlcusto, "
                         "custocont, usuario) order by codprod separator ' ') from estoque"_s)
        .toString();
}

} // namespace

class TestLivroInventario : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        tests::truncate({u"cadprod"_s, u"cadfornec"_s, u"cadcliente"_s, u"nfentradas"_s, u"nfentradasitens"_s,
                         u"nfsaidas"_s, u"nfsaidasitens"_s, u"estoque"_s, u"estoquedias"_s, u"cadempresa"_s, u"producao"_s,
                         u"producaoitens"_s});
        tests::seedCompany(1, u"JOIAS NORVIK"_s, u"12.345.678/0001-90"_s);
        tests::exec(u"update cadempresa set razaosocial = 'NORVIK JOIAS LTDA', ie = '123.456.789', "
                    "endereco = 'RUA DAS FLORES', numero = '45', cidade = 'FORTALEZA', uf = 'CE'"_s);
        tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) values "
                    "(1, 'ANEL PRATA', 'S', 9, 3, 4, 5), (2, 'BRINCO OURO', 'S', 1, 2, 10, 12.5), "
                    "(3, 'CONSERTO', 'N', 0, 8, 0, 0)"_s);
        tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (12, 'DISTRIBUIDORA SUL LTDA')"_s);
        tests::exec(u"insert into cadcliente (codcli, cliente) values (20, 'ANA CLIENTE')"_s);
        CurrentLogin = u"JOAO"_s;
        CurrentUserCode = u"1"_s;
    }
    void cleanup()
    {
        CurrentLogin.clear();
        CurrentUserCode.clear();
        tests::TestCase::cleanup();
    }

    void recalculoNaData();
    void backupAntesNaoRecalcula();
    void editarEExcluirSoNaData();
    void diasDoRetratoDoInicio();
    void editarLinhaMudadaEmOutraEstacao_data();
    void editarLinhaMudadaEmOutraEstacao();
    void excluirLinhaMudadaEmOutraEstacao_data();
    void excluirLinhaMudadaEmOutraEstacao();
    void livroNoPapel();
    void sessentaLinhasEmDuasPaginas();
    void figurasLegiveisComDescricaoCheia();
    void livroComCadastrosNaLarguraCheia();
};

// Up to and including the day: entries of the types with 'A' from an existing
// supplier, less the invoices neither cancelled nor own entries.
void TestLivroInventario::recalculoNaData()
{
    entry(u"AB"_s, kDay, 1, 5);
    entry(u"A"_s, QDate(2025, 3, 1), 1, 2);
    entry(u"B"_s, kDay, 1, 100);
    entry(u"EC"_s, kDay, 1, 100);
    entry(u"AB"_s, kDay.addDays(1), 1, 9);
    invoice(QDate(2026, 3, 5), 1, 1);
    invoice(kDay, 1, 2); // on the day itself
    invoice(kDay.addDays(1), 1, 50);
    invoice(QDate(2026, 3, 5), 1, 1, u"SAIDA"_s, kDay);
    invoice(QDate(2026, 3, 5), 1, 1, u"ENTRADA"_s);
    tests::exec(u"insert into estoque (codprod, dtestoque, qt, quota, vlcusto, custocont, usuario) "
                "values (2, ?, 1, 50, 10, 7, 'ANA')"_s,
                {kDay});
    // A saved sheet that made 10 of product 2 out of 4 of product 1; one after
    // the day; one still open on the day, which moved nothing.
    for (const auto &[day, saved] : {std::pair{kDay, QVariant(u"S"_s)}, std::pair{kDay.addDays(1), QVariant(u"N"_s)},
                                     std::pair{kDay, QVariant()}}) {
        tests::exec(u"insert into producao (dtproducao, EstoqueFisico) values (?, ?)"_s, {day, saved});
        tests::exec(u"insert into producaoitens (codproducao, codprod, qt) select max(codproducao), 2, 10 "
                    "from producao union all select max(codproducao), 1, -4 from producao"_s);
    }

    TfrmRelInventarioFiscal w;
    w.dt->setDate(kDay);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    {
        // Refused once by the server, the recalculation runs again whole,
        // unseen. The long job's session is opened first, so that the refusal
        // is set on the session the recalculation uses.
        const platform::LongJob longJob;
        const tests::RefusedCommits refused(1);
        w.btnRecalcular->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    // A row made for the product that had none, with its costs and no physical stock.
    QCOMPARE(snapshot(), u"1:2026-03-10:-:0:4:5:JOAO 2:2026-03-10:1:10:10:7:ANA"_s);
    w.RadioGroup1->setItemIndex(3);
    Q_EMIT w.RadioGroup1->itemClicked(3);
    QCOMPARE(w.lblQtdeItens->text(), u"2"_s);
    QCOMPARE(w.lblValor->text(), u"70,000"_s);
}

void TestLivroInventario::backupAntesNaoRecalcula()
{
    entry(u"AB"_s, kDay, 1, 5);
    TfrmRelInventarioFiscal w;
    w.dt->setDate(kDay);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBackup"_s, [](QDialog *) { return 0; });
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().take().size(), 3);
    QCOMPARE(snapshot(), QString());
}

void TestLivroInventario::editarEExcluirSoNaData()
{
    tests::exec(u"insert into estoque (codprod, dtestoque, quota, custocont) values (1, ?, 6, 5), (2, ?, 2, 12.3456)"_s,
                {kDay, kDay});
    TfrmRelInventarioFiscal w;
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    QVERIFY(!w.dt->isEnabled());
    QCOMPARE(gridRows(w.DBGrid1).size(), 2); // the products as they stand: quota 3 and 2
    w.EditarProduto1->trigger();
    w.ExcluirItem1->trigger();
    QVERIFY(!w.pnlEditar->isVisibleTo(&w));
    QCOMPARE(tests::scalar(u"select count(*) from estoque"_s).toInt(), 2);

    w.CheckBox1->setChecked(false);
    w.dt->setDate(kDay);
    w.CheckBox1Click();
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 1));
    w.EditarProduto1->trigger();
    QVERIFY(w.pnlEditar->isVisibleTo(&w));
    w.edtCusto->setText(u"6,789"_s);
    w.edtEstoque->setText(u"7,5"_s);
    {
        const tests::RefusedCommits refused(1);
        w.Button1Click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::scalar(u"select concat_ws(':', custocont, quota) from estoque where codprod = 1"_s).toString(),
             u"6.789:7.5"_s);
    QCOMPARE(w.qryLista->FieldByName(u"codprod"_s).AsInteger(), 1);
    // Only the stock touched: the average cost keeps every decimal it had.
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 2));
    w.EditarProduto1->trigger();
    QCOMPARE(w.edtCusto->text(), u"12,3456"_s);
    w.edtEstoque->setText(u"3"_s);
    w.Button1Click();
    QCOMPARE(tests::scalar(u"select concat_ws(':', custocont, quota) from estoque where codprod = 2"_s).toString(),
             u"12.3456:3"_s);
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 2));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este item?"_s});
    QCOMPARE(tests::scalar(u"select count(*) from estoque"_s).toInt(), 1);
}

// The book over the rows the start-up's snapshots wrote: the second day's
// snapshot writes a row only for the product whose fiscal stock moved, and
// each day still lists every product with that day's figures. A correction,
// a removal or a recalculation of one day leaves the other days as they
// were, where one row stood for several days.
void TestLivroInventario::diasDoRetratoDoInicio()
{
    tests::exec(u"update cadparametos set GeraEstoque = 'S'"_s);
    const QDate first = kDay.addDays(-1);
    const QDate second = kDay;
    const QDate third = kDay.addDays(1);
    // The rows the day's snapshot added.
    const auto snapshotOn = [](const QDate &day) {
        const auto rows = [] { return tests::scalar(u"select count(*) from estoque"_s).toInt(); };
        const int before = rows();
        const tests::ServerClock clock(QDateTime(day, QTime(8, 0)));
        if (shell::takeStockSnapshot(*platform::Connection::defaultConnection(), u"1"_s, u"JOAO"_s)
            != shell::SnapshotOutcome::Taken)
            return -1;
        return rows() - before;
    };
    TfrmRelInventarioFiscal w;
    w.RadioGroup1->setItemIndex(3);
    const auto book = [&w](const QDate &day) {
        w.dt->setDate(day);
        w.btnPesquisarClick();
        QStringList rows;
        for (w.qryLista->First(); !w.qryLista->Eof(); w.qryLista->Next())
            rows << w.qryLista->FieldByName(u"codprod"_s).AsString() + u':'
                        + w.qryLista->FieldByName(u"estoque"_s).AsString() + u':'
                        + w.qryLista->FieldByName(u"custocont"_s).AsString();
        return rows.join(u' ');
    };

    QCOMPARE(snapshotOn(first), 2);
    tests::fiscalStockTo(1, stock::Quantity(8));
    QCOMPARE(snapshotOn(second), 1);
    QCOMPARE(book(first), u"1:3:5 2:2:12,5"_s);
    QCOMPARE(book(second), u"1:8:5 2:2:12,5"_s);
    QCOMPARE(book(third), QString());

    // BRINCO OURO's row of the first day, corrected on the second.
    book(second);
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 2));
    w.EditarProduto1->trigger();
    w.edtEstoque->setText(u"5"_s);
    w.Button1Click();
    QCOMPARE(book(second), u"1:8:5 2:5:12,5"_s);
    QCOMPARE(book(first), u"1:3:5 2:2:12,5"_s);

    // Nothing moved overnight: the third day writes no row, and lists the
    // figures of the products as they stood, not the second day's correction.
    QCOMPARE(snapshotOn(third), 0);
    QCOMPARE(book(third), u"1:8:5 2:2:12,5"_s);

    book(third);
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 1));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este item?"_s});
    QCOMPARE(book(third), u"2:2:12,5"_s);
    QCOMPARE(book(second), u"1:8:5 2:5:12,5"_s);

    // No document: the first day's fiscal stock recalculated to 0.
    inventorybook::recalculate(first);
    QCOMPARE(book(first), u"1:0:5 2:0:12,5"_s);
    QCOMPARE(book(second), u"1:8:5 2:5:12,5"_s);
    QCOMPARE(book(third), u"2:2:12,5"_s);
}

// Another workstation corrects the same snapshot row between the panel's
// reading and "Fechar" (through its own panel, or holding the row while the
// clerk clicks): the figures typed here would be written over a row no
// longer the one shown, so nothing is written, the clerk is told which
// figure changed, and the panel shows the row as it now stands.
void TestLivroInventario::editarLinhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("panel");
    QTest::newRow("estoque") << u"estoque"_s << u"O estoque de ANEL PRATA mudou em outra estação (6 na tela, 7 agora)"_s
                             << u"5:7"_s << u"5,00:7"_s;
    QTest::newRow("estoque travado") << u"travado"_s
                                     << u"O estoque de ANEL PRATA mudou em outra estação (6 na tela, 7 agora)"_s
                                     << u"5:7"_s << u"5,00:7"_s;
    QTest::newRow("custo") << u"custo"_s
                           << u"O custo contábil de ANEL PRATA mudou em outra estação (5,00 na tela, 6,25 agora)"_s
                           << u"6.25:6"_s << u"6,25:6"_s;
}

namespace {

// Another desk's correction of ANEL PRATA's row (6 to 7), through the book's
// own writer, held open until this desk's click waits for the row.
std::unique_ptr<tests::OtherWorkstation> correctionHeldOpen()
{
    const qint64 row = tests::scalar(u"select codinventario from estoque where codprod = 1"_s).toLongLong();
    auto holding = std::make_unique<tests::OtherWorkstation>(tests::heldUntilWaitedFor([row](platform::Connection &c) {
        inventorybook::correct(row, {u"ANEL PRATA"_s, 5, 6, kDay}, std::nullopt, 7.0, &c);
    }));
    holding->waitUntilReached();
    return holding;
}

} // namespace

void TestLivroInventario::editarLinhaMudadaEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    QFETCH(QString, panel);
    tests::exec(u"insert into estoque (codprod, dtestoque, quota, custocont) values (1, ?, 6, 5)"_s, {kDay});
    const auto openPanel = [](TfrmRelInventarioFiscal &w) {
        w.show();
        w.dt->setDate(kDay);
        w.btnPesquisarClick();
        QVERIFY(w.qryLista->Locate(u"codprod"_s, 1));
        w.EditarProduto1->trigger();
        QVERIFY(w.pnlEditar->isVisibleTo(&w));
    };
    TfrmRelInventarioFiscal w;
    openPanel(w);
    QCOMPARE(w.edtEstoque->text(), u"6"_s);

    std::unique_ptr<tests::OtherWorkstation> holding;
    if (meanwhile == u"travado") {
        holding = correctionHeldOpen();
    } else {
        tests::SecondDesk desk;
        desk.act([&] {
            TfrmRelInventarioFiscal other;
            openPanel(other);
            type(meanwhile == u"custo" ? other.edtCusto : other.edtEstoque, meanwhile == u"custo" ? u"6,25"_s : u"7"_s);
            QTest::mouseClick(other.Button1, Qt::LeftButton);
        });
    }
    type(w.edtEstoque, u"11"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    if (holding)
        QCOMPARE(holding->finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told + u"; nada foi gravado."_s});
    QCOMPARE(tests::scalar(u"select concat_ws(':', custocont, quota) from estoque where codprod = 1"_s).toString(),
             stored);
    QVERIFY(w.pnlEditar->isVisibleTo(&w));
    QCOMPARE(w.edtCusto->text() + u':' + w.edtEstoque->text(), panel);

    // Typed again over the row as it now stands, it is written.
    type(w.edtEstoque, u"11"_s);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(tests::scalar(u"select quota from estoque where codprod = 1"_s).toDouble(), 11.0);
    QVERIFY(!w.pnlEditar->isVisibleTo(&w));
}

// "Excluir Item" deletes the row the list showed: corrected meanwhile at
// another workstation (through its panel, or holding the row while the clerk
// clicks), the row is no longer the one the clerk chose to throw away, so it
// stays, the clerk is told which figure changed and the list shows it as it
// now stands; asked again over that, it goes.
void TestLivroInventario::excluirLinhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("outra estação") << u"estoque"_s;
    QTest::newRow("linha travada") << u"travado"_s;
}

void TestLivroInventario::excluirLinhaMudadaEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    tests::exec(u"insert into estoque (codprod, dtestoque, quota, custocont) values (1, ?, 6, 5), (2, ?, 2, 12.5)"_s,
                {kDay, kDay});
    const auto openList = [](TfrmRelInventarioFiscal &w) {
        w.show();
        w.dt->setDate(kDay);
        w.btnPesquisarClick();
        QVERIFY(w.qryLista->Locate(u"codprod"_s, 1));
    };
    TfrmRelInventarioFiscal w;
    openList(w);
    QCOMPARE(w.qryLista->FieldByName(u"estoque"_s).AsFloat(), 6.0);

    std::unique_ptr<tests::OtherWorkstation> holding;
    if (meanwhile == u"travado") {
        holding = correctionHeldOpen();
    } else {
        tests::SecondDesk desk;
        desk.act([&] {
            TfrmRelInventarioFiscal other;
            openList(other);
            other.EditarProduto1->trigger();
            type(other.edtEstoque, u"7"_s);
            QTest::mouseClick(other.Button1, Qt::LeftButton);
        });
    }
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1->trigger();
    if (holding)
        QCOMPARE(holding->finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja excluir este item?"_s,
                          u"O estoque de ANEL PRATA mudou em outra estação (6 na tela, 7 agora); nada foi gravado."_s}));
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, quota) order by codprod separator ' ') "
                           "from estoque"_s).toString(),
             u"1:7 2:2"_s);
    QCOMPARE(w.qryLista->FieldByName(u"codprod"_s).AsInteger(), 1);
    QCOMPARE(w.qryLista->FieldByName(u"estoque"_s).AsFloat(), 7.0);

    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este item?"_s});
    QCOMPARE(tests::scalar(u"select group_concat(codprod) from estoque"_s).toString(), u"2"_s);
}

void TestLivroInventario::livroNoPapel()
{
    tests::exec(u"insert into estoque (codprod, dtestoque, quota, custocont) values (1, ?, 6, 5), (2, ?, 2, 12.5)"_s,
                {kDay, kDay});
    TfrmRelInventarioFiscal w;
    w.dt->setDate(kDay);
    w.btnPesquisarClick();
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Inventário"_s));
    w.printMatrix(job);
    QCOMPARE(tests::paperText(job), QString::fromUtf8(R"(== página 1 de 1 ==
01  23+3..72+7       9  Relacao de Inventario
02  35+5..60+5      33  Dt. Inventario: 10/03/2026
02  87..100         32  Pagina: 1 de 1
04  40..56          32  NORVIK JOIAS LTDA
05  42+5..53+5      32  JOIAS NORVIK
06  39+5..56+5      32  12.345.678/0001-90
07  43..53          32  123.456.789
08  39+5..56+5      32  RUA DAS FLORES, 45
09  41+5..54+5      32  FORTALEZA - CE
11  1..4+2          64  Codigo
11  15..20+3        64  Descricao
11  45..48+9        64  Estoque
11  65..70+3        64  Vl. Unit.
11  85..87+5        64  Total
12  1..96           32  ------------------------------------------------------------------------------------------------
13  1..0+7          64  1
13  15..21          64  ANEL PRATA
13  48+5..51        64  6,000
13  68+5..71        64  5,000
13  87+8..91        64  30,000
14  1..0+7          64  2
14  15..21+7        64  BRINCO OURO
14  48+5..51        64  2,000
14  67+8..71        64  12,500
14  87+8..91        64  25,000
16  1..96           32  ------------------------------------------------------------------------------------------------
17  1..20           33  Qtde. Itens........:
17  30..31          33  02
18  1..20           33  Total do Inventario:
18  34..39          33  55,000
)"));
}

void TestLivroInventario::sessentaLinhasEmDuasPaginas()
{
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, quota, custocont) "
                "select 100 + seq, concat('PRODUTO ', lpad(seq, 3, '0')), 'S', 1, 1 from seq_1_to_58"_s);
    TfrmRelInventarioFiscal w;
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    QCOMPARE(w.lblQtdeItens->text(), u"60"_s);
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Inventário"_s));
    w.printMatrix(job);
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    QCOMPARE(pages.size(), 2);
    auto bodyLines = [](const tests::PaperPage &page) {
        QSet<int> lines;
        for (const tests::PaperText &text : page.texts) {
            if (text.line >= 13 && text.line <= 63 && text.x == 0 && text.text.at(0).isDigit())
                lines.insert(text.line);
        }
        return lines.size();
    };
    QCOMPARE(bodyLines(pages.at(0)), 51);
    QCOMPARE(bodyLines(pages.at(1)), 9);
}

// A fiscal book is read by its figures: a description of the column's full
// width keeps to its room, and a stock's value too large for its columns ends
// at the rule instead of running past it, every digit printed.
void TestLivroInventario::figurasLegiveisComDescricaoCheia()
{
    tests::exec(u"update cadprod set descricao = rpad('ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA ', 100, 'X'), "
                "custocont = 98765.432 where codprod = 1"_s);
    tests::fiscalStockTo(1, stock::Quantity::parse(u"123456.5"_s, u'.'));
    TfrmRelInventarioFiscal w;
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Inventário"_s));
    w.printMatrix(job);
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    QStringList line13;
    for (const tests::PaperText &text : pages.at(0).texts) {
        QVERIFY2(text.line < 12 || text.end() <= 960, qPrintable(text.text)); // the 96-column rule
        if (text.line == 13)
            line13 << text.text;
    }
    QCOMPARE(line13, (QStringList{u"1"_s, u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVAC"_s.left(41), u"123.456,500"_s,
                                  u"98.765,432"_s, u"12.193.234.555,708"_s}));
}

// The products and the company at their columns' full width, with stocks
// and costs of the largest a shop keeps: the book printed from the window in
// character mode and drawn, each keeping its texts apart and on the paper.
void TestLivroInventario::livroComCadastrosNaLarguraCheia()
{
    tests::fillToFullWidth({u"cadprod"_s, u"cadempresa"_s}, {u"foto"_s, u"logotipo"_s});
    tests::exec(u"update cadprod set custocont = 98765.432"_s);
    QSqlQuery products(tests::TestDatabase::connection().database_());
    products.exec(u"select codprod from cadprod"_s);
    while (products.next())
        tests::fiscalStockTo(products.value(0).toLongLong(), stock::Quantity::parse(u"123456.5"_s, u'.'));
    TfrmRelInventarioFiscal w;
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    for (const Button answer : {Button::Yes, Button::No}) {
        tests::dialogs().answer(answer); // matricial or drawn
        QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
        tests::dialogs().take();
    }
}

TARVELO_TEST_MAIN(TestLivroInventario)
#include "tst_livroinventario.moc"
