#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>

using platform::DatasetState;
using platform::Query;

namespace {

constexpr auto kOrders = R"(
create table t_pedido (
    numped int auto_increment primary key,
    cliente varchar(40) not null
))";
constexpr auto kLines = R"(
create table t_item (
    coditem int auto_increment primary key,
    numped int not null,
    produto varchar(40) not null,
    qtde decimal(15,3) not null default 0 check (qtde >= 0),
    valor decimal(15,2)
))";

constexpr auto kOrderSql = "select * from t_pedido order by numped";
constexpr auto kLinesSql = "select * from t_item where numped = :numped order by coditem";

QStringList rows(const QString &sql)
{
    QStringList out;
    Query q(nullptr);
    q.setSql(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.FieldCount(); ++i)
            cells << q.fieldAt(i).AsString();
        out << cells.join(u'|');
    }
    return out;
}

QStringList stored()
{
    return rows(QStringLiteral("select p.cliente, i.produto, i.qtde from t_pedido p "
                               "left join t_item i on i.numped = p.numped "
                               "order by p.numped, i.coditem"));
}

// An order and its lines, as an order screen holds them.
struct Order
{
    Query header{nullptr};
    Query lines{nullptr};
    Order()
    {
        header.setObjectName(QStringLiteral("qryPedido"));
        header.setSql(QString::fromLatin1(kOrderSql));
        header.setUpdateTable(QStringLiteral("t_pedido"));
        lines.setObjectName(QStringLiteral("qryItens"));
        lines.setSql(QString::fromLatin1(kLinesSql));
        lines.setUpdateTable(QStringLiteral("t_item"));
        lines.setMaster(&header, {QStringLiteral("numped")});
        header.Open();
    }
    void addLine(const QString &product, double quantity)
    {
        lines.Append();
        lines.FieldByName(QStringLiteral("produto")).setValue(product);
        lines.FieldByName(QStringLiteral("qtde")).setValue(quantity);
        lines.Post();
    }
};

} // namespace

class TestMasterDetail : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void newOrderPostsHeaderAndLinesInOneTransaction();
    void failedLineLeavesNothingWrittenAndKeepsTheLines();
    void linesFollowTheHeaderRow();
    void changedAndDeletedLinesWaitForTheHeader();
    void lineChangedMeanwhileStaysAsTyped_data();
    void lineChangedMeanwhileStaysAsTyped();
    void deletedLineGoesOnlyAsShown_data();
    void deletedLineGoesOnlyAsShown();
    void deletingTheHeaderDeletesItsLines();
    void statementsBeforeCommitGoWithTheRows();
    void lineWithoutHeaderRefused();
    void insertedLinesReadBackOnlyWhenAsked();
    void detailReopenedStaysOpenAndResetsItsGridOnce();
    void newHeaderHasNoLinesToRead();
    void postedHeaderLinksItsLinesToTheKeyItGot();
    void lineAddedAndReadAgainRedrawsItsRowsOnly();
    void gridCellTakesDecimalComma_data();
    void gridCellTakesDecimalComma();
};

void TestMasterDetail::initTestCase()
{
    tests::exec(QString::fromLatin1(kOrders));
    tests::exec(QString::fromLatin1(kLines));
}

void TestMasterDetail::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("t_pedido"), QStringLiteral("t_item")});
}

void TestMasterDetail::newOrderPostsHeaderAndLinesInOneTransaction()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (7, 'ANA')"));
    Order order;
    order.header.Append();
    order.header.FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("BRUNO"));
    QCOMPARE(order.lines.RecordCount(), 0);
    order.addLine(QStringLiteral("ANEL"), 2);
    order.addLine(QStringLiteral("BRINCO"), 1.5);
    // Nothing reaches the database before the header's Post.
    QCOMPARE(stored(), QStringList{QStringLiteral("ANA||")});
    QVERIFY(order.lines.hasPendingUpdates());
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), (QStringList{QStringLiteral("ANA||"), QStringLiteral("BRUNO|ANEL|2"),
                                    QStringLiteral("BRUNO|BRINCO|1,5")}));
    QVERIFY(!order.lines.hasPendingUpdates());
    // The lines on screen now hold what was stored: their keys and the new order's.
    order.lines.First();
    QCOMPARE(order.lines.FieldByName(QStringLiteral("numped")).AsInteger(), 8);
    QVERIFY(order.lines.FieldByName(QStringLiteral("coditem")).AsInteger() > 0);
}

void TestMasterDetail::failedLineLeavesNothingWrittenAndKeepsTheLines()
{
    Order order;
    order.header.Append();
    order.header.FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("CARLA"));
    order.addLine(QStringLiteral("ANEL"), 1);
    order.lines.Append();
    order.lines.FieldByName(QStringLiteral("produto")).setValue(QStringLiteral("COLAR"));
    order.lines.FieldByName(QStringLiteral("qtde")).setValue(-3); // refused by the table
    order.lines.Post();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, order.header.Post());
    QCOMPARE(stored(), QStringList{});
    QCOMPARE(order.header.State(), DatasetState::Insert);
    QCOMPARE(order.lines.RecordCount(), 2);
    // Mended, the same Post writes all of it.
    order.lines.Last();
    order.lines.Edit();
    order.lines.FieldByName(QStringLiteral("qtde")).setValue(3);
    order.lines.Post();
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), (QStringList{QStringLiteral("CARLA|ANEL|1"),
                                    QStringLiteral("CARLA|COLAR|3")}));
}

// Lines a screen reads again after every Post need not be read back one by
// one: they hold what was sent, with the keys the server gave them.
void TestMasterDetail::insertedLinesReadBackOnlyWhenAsked()
{
    for (const bool readBack : {true, false}) {
        tests::truncate({QStringLiteral("t_pedido"), QStringLiteral("t_item")});
        tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (3, 'A')"));
        Order order;
        order.lines.setReadBackInserts(readBack);
        order.lines.Append();
        order.lines.FieldByName(QStringLiteral("produto")).setValue(QStringLiteral("ANEL"));
        order.lines.Post();
        QStringList sent;
        tests::TestDatabase::connection().onStatement = [&](const QString &sql, const QVariantList &) {
            sent << sql;
        };
        const bool posted = order.header.Post();
        tests::TestDatabase::connection().onStatement = nullptr;
        QVERIFY(posted);
        QCOMPARE(sent.filter(QStringLiteral("select")).filter(QStringLiteral("t_item")).size(), readBack ? 1 : 0);
        const qint64 key = order.lines.FieldByName(QStringLiteral("coditem")).AsInteger();
        QVERIFY(key > 0);
        QCOMPARE(order.lines.FieldByName(QStringLiteral("numped")).AsInteger(), 3);
        QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("ANEL"));
        // The server's default shows once read back, or read again.
        QCOMPARE(order.lines.FieldByName(QStringLiteral("qtde")).IsNull(), !readBack);
        order.lines.Refresh();
        QCOMPARE(order.lines.FieldByName(QStringLiteral("coditem")).AsInteger(), key);
        QCOMPARE(order.lines.FieldByName(QStringLiteral("qtde")).AsString(), QStringLiteral("0"));
    }
}

void TestMasterDetail::linesFollowTheHeaderRow()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A'), (2, 'B')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto) values (1, 'X'), (2, 'Y'), "
                               "(2, 'Z')"));
    Order order;
    QCOMPARE(order.lines.RecordCount(), 1);
    order.header.Next();
    QCOMPARE(order.lines.RecordCount(), 2);
    QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("Y"));
    order.header.Close();
    QVERIFY(!order.lines.Active());
}

// The lines read again after their header wrote them: the grid is given
// the new rows once, without passing through an empty, closed list.
void TestMasterDetail::detailReopenedStaysOpenAndResetsItsGridOnce()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto) values (1, 'X')"));
    Order order;
    platform::DatasetModel model(&order.lines);
    tests::exec(QStringLiteral("insert into t_item (numped, produto) values (1, 'Y')"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy states(&order.lines, &Query::stateChanged);
    order.lines.Reopen();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(states.size(), 0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(order.lines.RecNo(), 1);
    QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("X"));
}

// A line added to an order shown in a grid, written with its header and
// read again: the grid is told of one row more and of the rows whose values
// changed, without a reset, and what it shows is what a grid drawn afresh
// shows (no row left as it was drawn before).
void TestMasterDetail::lineAddedAndReadAgainRedrawsItsRowsOnly()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'X', 1)"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'Z', 3)"));
    Order order;
    platform::DBGrid grid;
    grid.setDataset(&order.lines, {{QStringLiteral("produto"), QStringLiteral("PRODUTO"), 120},
                                   {QStringLiteral("qtde"), QStringLiteral("QTDE"), 80, {},
                                    QStringLiteral("#,##0.000")}});
    grid.resize(320, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    const auto onScreen = [&grid] {
        return grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawnAfresh = [&grid] {
        return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QAbstractItemModel *model = grid.model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    order.addLine(QStringLiteral("Y"), 2);
    QVERIFY(order.header.Post());
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    QTRY_COMPARE(onScreen(), drawnAfresh());
    // Another workstation changes the middle line, which the selection
    // does not pass over; the lines are read again.
    tests::exec(QStringLiteral("update t_item set qtde = 5 where produto = 'Z'"));
    changed.clear();
    order.lines.Reopen();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("5,000"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Y"));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1); // the row that changed, not the others
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
    QTRY_COMPARE(onScreen(), drawnAfresh());

    // Read again with a line fewer: the rows are told anew.
    tests::exec(QStringLiteral("delete from t_item where produto = 'X'"));
    order.lines.Reopen();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model->rowCount(), 2);
    QTRY_COMPARE(onScreen(), drawnAfresh());

    // A single line, highlighted, holds its whole column (its titles drawn
    // as such); a line added after it no longer does.
    tests::exec(QStringLiteral("delete from t_item where produto = 'Y'"));
    order.lines.Reopen();
    QCOMPARE(model->rowCount(), 1);
    QTRY_COMPARE(onScreen(), drawnAfresh());
    order.addLine(QStringLiteral("W"), 1);
    QVERIFY(order.header.Post());
    QCOMPARE(model->rowCount(), 2);
    QTRY_COMPARE(onScreen(), drawnAfresh());
}

// A header being inserted, or none at all, has no lines stored: once the
// lines know their columns they are emptied without a read. A header stored
// has its lines read.
void TestMasterDetail::newHeaderHasNoLinesToRead()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto) values (1, 'X')"));
    Order order;
    QStringList sent;
    tests::TestDatabase::connection().onStatement = [&](const QString &sql, const QVariantList &) { sent << sql; };
    const auto stop = qScopeGuard([&] { tests::TestDatabase::connection().onStatement = nullptr; });
    order.header.Append();
    QCOMPARE(order.lines.State(), DatasetState::Browse);
    QVERIFY(order.lines.IsEmpty());
    QCOMPARE(sent, QStringList());
    order.header.FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("B"));
    order.addLine(QStringLiteral("Y"), 2);
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), (QStringList{QStringLiteral("A|X|0"), QStringLiteral("B|Y|2")}));

    // Emptied, the header has no row; back on a stored one, its lines are read.
    order.header.setSql(QStringLiteral("select * from t_pedido where numped = :numped"));
    order.header.bind(QStringLiteral("numped"), 0).Open();
    QVERIFY(order.lines.IsEmpty());
    sent.clear();
    order.header.bind(QStringLiteral("numped"), 1).Reopen();
    QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("X"));
    QCOMPARE(sent.size(), 2);
}

// A new header posted with or without lines: its lines are read again by
// the key the table gave it, with a line another workstation added since.
void TestMasterDetail::postedHeaderLinksItsLinesToTheKeyItGot()
{
    for (const bool withLine : {true, false}) {
        tests::truncate({QStringLiteral("t_pedido"), QStringLiteral("t_item")});
        tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (4, 'A')"));
        Order order;
        order.header.Append();
        order.header.FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("B"));
        if (withLine)
            order.addLine(QStringLiteral("Y"), 2);
        QVERIFY(order.header.Post());
        QCOMPARE(order.header.FieldByName(QStringLiteral("numped")).AsInteger(), 5);
        tests::exec(QStringLiteral("insert into t_item (numped, produto) values (5, 'Z')"));
        order.lines.Reopen();
        QCOMPARE(order.lines.RecordCount(), withLine ? 2 : 1);
        order.lines.Last();
        QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("Z"));
    }
}

void TestMasterDetail::deletedLineGoesOnlyAsShown_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("after");
    const QString told = QStringLiteral("A quantidade da linha mudou em outra estação (2,00 na tela, 5,00 agora); nada foi gravado.");
    QTest::newRow("mudada") << QStringLiteral("update t_item set qtde = 5 where produto = 'ANEL'") << told
                            << QStringList{QStringLiteral("A|ANEL|5"), QStringLiteral("A|BRINCO|1")};
    QTest::newRow("mudada e travada") << QStringLiteral("travada") << told
                                      << QStringList{QStringLiteral("A|ANEL|5"), QStringLiteral("A|BRINCO|1")};
    // Gone already: what the clerk asked for is so, and the rest is written.
    QTest::newRow("excluída") << QStringLiteral("delete from t_item where produto = 'ANEL'") << QString()
                              << QStringList{QStringLiteral("B|BRINCO|1"), QStringLiteral("B|COLAR|3")};
}

// A line deleted on screen waits for the header's Post, and another
// workstation may change it meanwhile: the line the clerk chose to throw
// away is no longer the one it is, so the whole Post is refused, the figure
// named, and nothing else of it written.
void TestMasterDetail::deletedLineGoesOnlyAsShown()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    platform::sql::declareFigureName(QStringLiteral("t_item"), QStringLiteral("qtde"),
                                     QStringLiteral("A quantidade da linha"));
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'ANEL', 2), (1, 'BRINCO', 1)"));
    Order order;
    order.lines.First();
    order.lines.Delete();
    order.addLine(QStringLiteral("COLAR"), 3);
    order.header.FieldByName(QStringLiteral("cliente")).setValue(QStringLiteral("B"));

    std::unique_ptr<tests::OtherWorkstation> holding;
    if (meanwhile == u"travada") {
        holding = std::make_unique<tests::OtherWorkstation>(tests::heldUntilWaitedFor([](platform::Connection &c) {
            c.execute(QStringLiteral("update t_item set qtde = 5 where produto = 'ANEL'"), {});
        }));
        holding->waitUntilReached();
    } else {
        tests::exec(meanwhile);
    }
    QString told;
    try {
        QVERIFY(order.header.Post());
    } catch (const platform::sql::RowChanged &changed) {
        told = changed.message();
    }
    if (holding)
        QCOMPARE(holding->finish(), QString());
    QCOMPARE(told, refusal);
    QCOMPARE(stored(), after);
}

void TestMasterDetail::changedAndDeletedLinesWaitForTheHeader()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'X', 1), "
                               "(1, 'Y', 1)"));
    Order order;
    order.lines.Edit();
    QCOMPARE(order.header.State(), DatasetState::Edit); // the line's change edits its order
    order.lines.FieldByName(QStringLiteral("qtde")).setValue(4);
    order.lines.Next(); // moving on keeps the change, still unwritten
    order.lines.Delete();
    order.addLine(QStringLiteral("W"), 2);
    QCOMPARE(stored(), (QStringList{QStringLiteral("A|X|1"), QStringLiteral("A|Y|1")}));
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), (QStringList{QStringLiteral("A|X|4"), QStringLiteral("A|W|2")}));

    // Cancelling the order drops its unwritten lines.
    order.addLine(QStringLiteral("V"), 1);
    order.header.Cancel();
    QCOMPARE(order.lines.RecordCount(), 2);
    QVERIFY(!order.lines.hasPendingUpdates());
}

// A line changed on screen is written by its header's Post; another
// workstation's change to it meanwhile refuses the whole Post, naming the
// figure as read, as it now is and as typed. A line is not read again on
// its own under the typing (its header's Post writes it), so the words never
// say the screen shows it as it now is; the line stays pending as typed.
void TestMasterDetail::lineChangedMeanwhileStaysAsTyped_data()
{
    QTest::addColumn<bool>("readAgain"); // the lines' own way on, as a header's
    QTest::newRow("mantida") << false;
    QTest::newRow("lida_de_novo") << true;
}

void TestMasterDetail::lineChangedMeanwhileStaysAsTyped()
{
    QFETCH(bool, readAgain);
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'ANEL', 2), (1, 'BRINCO', 1)"));
    platform::Connection &connection = tests::TestDatabase::connection();
    QStringList told;
    connection.onError = [&](const QString &message) { told << message; };
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    Order order;
    if (readAgain)
        order.lines.setAfterChange(Query::AfterChange::ReadAgainUnderTyping);
    order.lines.Edit();
    order.lines.FieldByName(QStringLiteral("qtde")).setValue(4);
    order.lines.Next();
    tests::exec(QStringLiteral("update t_item set qtde = 5 where produto = 'ANEL'"));
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, order.header.Post());
    QCOMPARE(told, QStringList{QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Outra "
                                              "estação mudou: qtde (2 lido, 5 agora, 4 digitado).")});
    QCOMPARE(stored(), (QStringList{QStringLiteral("A|ANEL|5"), QStringLiteral("A|BRINCO|1")}));
    QVERIFY(order.lines.hasPendingUpdates());
    order.lines.First();
    QCOMPARE(order.lines.FieldByName(QStringLiteral("qtde")).AsFloat(), 4.0);
}

void TestMasterDetail::deletingTheHeaderDeletesItsLines()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A'), (2, 'B')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto) values (1, 'X'), (2, 'Y')"));
    Order order;
    order.header.Delete();
    QCOMPARE(stored(), QStringList{QStringLiteral("B|Y|0")});
    QCOMPARE(order.lines.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("Y"));
}

// A header's figure over its lines, written in the Post that writes them.
void TestMasterDetail::statementsBeforeCommitGoWithTheRows()
{
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    Order order;
    bool accept = true;
    order.header.BeforeCommit = [&](Query &) {
        tests::exec(QStringLiteral("update t_pedido set cliente = (select concat('A', count(*)) "
                                   "from t_item where numped = 1) where numped = 1"));
        return accept;
    };
    order.addLine(QStringLiteral("X"), 1);
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), QStringList{QStringLiteral("A1|X|1")});

    // Refused: the line and the figure are both undone, the line still pending.
    accept = false;
    order.addLine(QStringLiteral("Y"), 2);
    QVERIFY(!order.header.Post());
    QCOMPARE(stored(), QStringList{QStringLiteral("A1|X|1")});
    QVERIFY(order.lines.hasPendingUpdates());
    QCOMPARE(order.header.State(), DatasetState::Edit);
}

void TestMasterDetail::lineWithoutHeaderRefused()
{
    Order order; // no orders at all
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError, order.lines.Append());
}

void TestMasterDetail::gridCellTakesDecimalComma_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("written");
    QTest::newRow("virgula_decimal") << "2,5" << "2,500" << QStringList{} << "A|X|2,5";
    QTest::newRow("milhar_com_ponto") << "1.234,5" << "1.234,500" << QStringList{} << "A|X|1234,5";
    QTest::newRow("texto_recusado")
        << "dois" << "1,000"
        << QStringList{QStringLiteral("'dois' não é um valor válido para este campo.")}
        << "A|X|1";
}

void TestMasterDetail::gridCellTakesDecimalComma()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxes);
    QFETCH(QString, written);
    tests::exec(QStringLiteral("insert into t_pedido (numped, cliente) values (1, 'A')"));
    tests::exec(QStringLiteral("insert into t_item (numped, produto, qtde) values (1, 'X', 1)"));
    Order order;
    platform::DBGrid grid;
    grid.setEditable(true);
    grid.setDataset(&order.lines, {{QStringLiteral("produto"), QStringLiteral("PRODUTO"), 120, {},
                                    {}, true},
                                   {QStringLiteral("qtde"), QStringLiteral("QTDE"), 80, {},
                                    QStringLiteral("#,##0.000")}});
    grid.show();
    const QModelIndex product = grid.model()->index(0, 0);
    const QModelIndex quantity = grid.model()->index(0, 1);
    QVERIFY(!(grid.model()->flags(product) & Qt::ItemIsEditable));
    QVERIFY(grid.model()->flags(quantity) & Qt::ItemIsEditable);

    if (!boxes.isEmpty())
        tests::dialogs().answer(platform::Button::Ok);
    grid.setCurrentIndex(quantity);
    grid.edit(quantity);
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("1")); // the plain value while typed
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    if (!boxes.isEmpty()) {
        // Refused: what was typed stays in the cell to be mended; Esc gives it up.
        QCoreApplication::processEvents(); // the editor hands its text over after the key
        QCOMPARE(tests::dialogs().takeTexts(), boxes);
        QCOMPARE(grid.viewport()->findChild<QLineEdit *>(), editor);
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QTRY_VERIFY(!grid.viewport()->findChild<QLineEdit *>()); // the typing ends with Enter
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(quantity.data().toString(), shown);
    // The typed row waits in its order; the order's Post writes it.
    QVERIFY(order.header.Post());
    QCOMPARE(stored(), QStringList{written});
}

TARVELO_TEST_MAIN(TestMasterDetail)
#include "tst_masterdetail.moc"
