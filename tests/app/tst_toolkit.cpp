/*
 * Drives a small order screen the way a clerk does and checks what reaches the database, the
 * message boxes and the window's layout. The screen's constructor makes an order dataset and an
 * item dataset that follows it by numped, binds edits and a grid to them, lays them out and wires
 * buttons and keys to handlers. Two tests click those buttons, then read the tables or the
 * recorded boxes; a third measures the shown window. The tables have to exist first, since the
 * constructor ends by opening the order query, so initTestCase creates them. The last test leaves
 * the screen aside and counts how often a combo box reports its list closed.
 */
#include "app/formlayout.h"
#include "app/refreshingcombo.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The order's key is given by the server on insert, so an item can carry it only once its order is
// stored.
constexpr auto kOrders = R"(
create table t_ex_pedido (
    numped int auto_increment primary key,
    cliente varchar(40) not null,
    obs varchar(200)
))";
constexpr auto kLines = R"(
create table t_ex_item (
    coditem int auto_increment primary key,
    numped int not null,
    produto varchar(40) not null,
    qtde decimal(15,3) not null default 0
))";

constexpr auto kOrder = R"(
select *
from t_ex_pedido
order by numped)";
// The parameter has the name of the field handed to setMaster, which ties the items to the current
// order.
constexpr auto kLinesOfOrder = R"(
select *
from t_ex_item
where numped = :numped
order by coditem)";

// A small order screen built as every screen is: datasets, controls and
// layout, handlers.
class TfrmExemplo : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmExemplo(QWidget *owner = nullptr) : TfrmModelo(owner)
    {
        setWindowTitle(QStringLiteral("Pedido"));
        setClientSize(200, 120); // smaller than its contents: it grows when shown
        // The controls come first because the next two steps use their pointers, null until then.
        // The query opens last, when the bound edits and the item dataset are already attached to
        // it.
        createControls();
        layOut();
        connectHandlers();
        qryPedido->Open();
    }

    platform::Query *qryPedido = nullptr;
    platform::Query *qryItens = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtObs = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnItem = nullptr;
    QPushButton *btnSair = nullptr;

    void btnNovoClick() { qryPedido->Append(); }
    void btnSalvarClick() { qryPedido->Post(); }
    void btnItemClick() { qryItens->Append(); }
    void btnSairClick() { close(); }

private:
    void createControls()
    {
        qryPedido = dataset("qryPedido", QString::fromLatin1(kOrder));
        qryPedido->setUpdateTable(QStringLiteral("t_ex_pedido"));
        qryItens = dataset("qryItens", QString::fromLatin1(kLinesOfOrder));
        qryItens->setUpdateTable(QStringLiteral("t_ex_item"));
        qryItens->setMaster(qryPedido, {QStringLiteral("numped")});

        edtCliente = boundEdit("edtCliente", qryPedido, QStringLiteral("cliente"), 40);
        edtObs = boundEdit("edtObs", qryPedido, QStringLiteral("obs"), 200);
        grdItens = new platform::DBGrid(this);
        grdItens->setObjectName(QStringLiteral("grdItens"));
        grdItens->setEditable(true);
        // Column order matters to the tests, which address the product as column 0 and the
        // quantity as column 1. The quantity's format shows a typed 1,5 as 1,500.
        grdItens->setDataset(qryItens, {{QStringLiteral("produto"), QStringLiteral("PRODUTO"), 160},
                                        {QStringLiteral("qtde"), QStringLiteral("QTDE"), 80, {},
                                         QStringLiteral("#,##0.000")}});
        btnNovo = button("btnNovo", QStringLiteral("Novo"), 0);
        btnSalvar = button("btnSalvar", QStringLiteral("Salvar [F5]"), 2);
        btnItem = button("btnItem", QStringLiteral("Incluir Item"));
        btnSair = button("btnSair", QStringLiteral("Sair [ESC]"), 6);
    }

    void layOut()
    {
        // btnItem is left out of the header because it sits above the grid, inside the tab of the
        // items.
        LayOutHeaderButtons({btnNovo, btnSalvar, btnSair});
        using namespace layout;
        VBox{
            Form{{u"Cliente:", edtCliente}},
            Tabs{"pgPedido",
                 {{QStringLiteral("Itens"), VBox{btnItem, grdItens}},
                  {QStringLiteral("Observações"), Form{{u"Observação do pedido:", edtObs}}}}},
        }.attachTo(Panel2);
    }

    void connectHandlers()
    {
        onClick(btnNovo, &TfrmExemplo::btnNovoClick);
        onClick(btnSalvar, &TfrmExemplo::btnSalvarClick);
        onClick(btnItem, &TfrmExemplo::btnItemClick);
        onClick(btnSair, &TfrmExemplo::btnSairClick);
        // The keys go through the same buttons as the mouse, so F5 ends in btnSalvarClick and
        // Escape in btnSairClick.
        setKeyButtons({{Qt::Key_F5, btnSalvar}, {Qt::Key_Escape, btnSair}});
    }
};

} // namespace

class TestToolkit : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void orderWithLinesSavedByItsKey();
    void handlerErrorEndsInTheBox();
    void windowGrowsToItsContents();
    void listClosedOnlyWhenItWasOpen();
};

void TestToolkit::initTestCase()
{
    tests::exec(QString::fromLatin1(kOrders));
    tests::exec(QString::fromLatin1(kLines));
}

// The item is begun while the order has not been saved by its button, and F5 posts qryPedido
// alone. The join by numped therefore finds a row only if the item was stored too, under the key
// the server gave the order.
void TestToolkit::orderWithLinesSavedByItsKey()
{
    TfrmExemplo w;
    w.show();
    w.btnNovo->click();
    type(w.edtCliente, QStringLiteral("ANA"));
    w.btnItem->click();
    const QModelIndex product = w.grdItens->model()->index(0, 0);
    const QModelIndex quantity = w.grdItens->model()->index(0, 1);
    QVERIFY(w.grdItens->model()->setData(product, QStringLiteral("ANEL")));
    // The quantity is typed with a decimal comma and shown as 1,500; the decimal(15,3) column
    // gives it back as 1.500 in the select below.
    QVERIFY(w.grdItens->model()->setData(quantity, QStringLiteral("1,5")));
    QCOMPARE(quantity.data().toString(), QStringLiteral("1,500"));
    QTest::keyClick(w.edtCliente, Qt::Key_F5);
    QCOMPARE(tests::scalar(QStringLiteral("select concat(p.cliente, ' ', i.produto, ' ', i.qtde) "
                                          "from t_ex_pedido p join t_ex_item i using (numped)"))
                 .toString(),
             QStringLiteral("ANA ANEL 1.500"));
    QTest::keyClick(w.edtCliente, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestToolkit::handlerErrorEndsInTheBox()
{
    TfrmExemplo w;
    // The constructor opened the dataset, so it is closed here to make the handler's Append fail.
    // The answer is queued before the click that raises the box.
    w.qryPedido->Close();
    tests::dialogs().answer(platform::Button::Ok);
    w.btnNovo->click(); // Append on a closed dataset
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QStringLiteral("qryPedido")));
}

void TestToolkit::windowGrowsToItsContents()
{
    TfrmExemplo w;
    w.show();
    // 200 by 120 is the size the constructor asked for, so anything larger comes from the
    // contents.
    QVERIFY(w.width() > 200);
    QVERIFY(w.height() > 120);
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("pgPedido"));
    tabs->setCurrentIndex(1);
    // No control is cut: each keeps at least its size hint, captions their text.
    QApplication::processEvents();
    // With the second tab in front, edtObs is measured and btnItem is on a hidden page, where the
    // check passes without measuring.
    for (QWidget *control : {static_cast<QWidget *>(w.edtCliente), static_cast<QWidget *>(w.edtObs),
                             static_cast<QWidget *>(w.btnItem), static_cast<QWidget *>(w.btnSalvar)})
        QVERIFY2(control->isVisible() ? control->width() >= control->sizeHint().width() : true,
                 qPrintable(control->objectName()));
    for (QLabel *caption : w.findChildren<QLabel *>()) {
        if (caption->isVisible())
            QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(caption->text()));
    }
}

// A list's closing step (a search with the salesperson chosen) runs when
// the person closes the list, never when Qt hides the list with its box: a
// window being destroyed hides its boxes after the screen's own parts are
// gone, and the step would run over them.
void TestToolkit::listClosedOnlyWhenItWasOpen()
{
    // The window is held by a smart pointer so that the test can destroy it midway; the combo is
    // its child and goes with it.
    auto window = std::make_unique<QWidget>();
    auto *combo = new RefreshingCombo(window.get());
    combo->addItems({QStringLiteral("ANA"), QStringLiteral("JOAO")});
    int closed = 0;
    combo->closed = [&closed] { ++closed; };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    combo->showPopup();
    combo->hidePopup();
    // Opening and closing the list counts once. Hiding and then destroying the window, with the
    // list already closed, has to leave the count at 1.
    QCOMPARE(closed, 1);
    window->hide();
    window.reset();
    QCOMPARE(closed, 1);
}

TARVELO_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
