// A window whose "Sair" saves what was typed, the connection lost just
// before the save: the program stays up, the clerk is told that nothing was
// written (and nothing was), stays with his typing on "Não", and his next
// "Sair", with the server back, saves it. And the close box on a new order,
// which cancels it and leaves, the connection lost at each of its statements.

#include "tests/support/droppedbefore.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "finance/maintenance/tfrmedicaocontpagar.h"
#include "fiscal/layout/tfrmlayoutnf.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window opened on its row, the field the clerk types into.
struct Leaving
{
    std::unique_ptr<QDialog> window;
    QLineEdit *field = nullptr;
    QPushButton *sair = nullptr;
};

struct Case
{
    const char *name;
    std::function<Leaving()> open;
    QString typed;
    const char *stored; // the figure as the table holds it
    QString before, after;
};

const Case &caseAt(int at)
{
    static const Case cases[] = {
        {"TfrmEdicaoContPagar, Valor",
         [] {
             tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor) "
                         "values (700, 1, '2026-03-16', '2026-04-16', 100)"_s);
             auto w = std::make_unique<TfrmEdicaoContPagar>();
             w->prepare(PayableToEdit{.coddebito = 700});
             Leaving l{nullptr, w->edtValor, w->btnSair};
             l.window = std::move(w);
             return l;
         },
         u"85,50"_s, "select valor from contaspagar where coddebito = 700", u"100"_s, u"85.5"_s},
        {"TfrmLayoutNF, Quantidade de Itens por Nota",
         [] {
             tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, QtdeItens) values (1, 'NOTA DE VENDA', 20)"_s);
             auto w = std::make_unique<TfrmLayoutNF>();
             Leaving l{nullptr, w->edit(u"QtdeItens"_s), w->btnSair};
             l.window = std::move(w);
             return l;
         },
         u"18"_s, "select QtdeItens from cadlayoutnf where CodLayout = 1", u"20"_s, u"18"_s},
    };
    return cases[at];
}

constexpr int kCases = 2;

// The figure as the table holds it, read on a connection of its own: the
// program's is the one the loss is about.
QString storedNow(const char *sql)
{
    static platform::Connection &reader = [] () -> platform::Connection & {
        static platform::Connection made(u"Leitor"_s);
        tests::TestDatabase::pointAt(made);
        return made;
    }();
    platform::StatementResult r = reader.execute(QString::fromLatin1(sql), {});
    return r.next() ? r.value(0).toString() : QString();
}

} // namespace

class TestPerdaNaSaida : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sairComAConexaoPerdida_data();
    void sairComAConexaoPerdida();
    void fecharPedidoNovoComAConexaoPerdida_data();
    void fecharPedidoNovoComAConexaoPerdida();
};

// The program's main window shows the connection's errors in a box.
void TestPerdaNaSaida::init()
{
    tests::TestCase::init();
    tests::TestDatabase::connection().onError = [](const QString &message) {
        platform::Warn(nullptr, message, platform::titles::Atencao);
    };
}

void TestPerdaNaSaida::cleanup()
{
    tests::TestDatabase::connection().onError = nullptr;
    tests::dialogs().setLenient(false);
    tests::TestDatabase::connection().ensureOpen();
    tests::truncate({u"contaspagar"_s, u"cadlayoutnf"_s, u"pedido"_s, u"pedidoitens"_s, u"log_sistema"_s});
    tests::TestCase::cleanup();
}

void TestPerdaNaSaida::sairComAConexaoPerdida_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("gone");
    for (int at = 0; at < kCases; ++at) {
        QTest::addRow("%s, servidor de volta", caseAt(at).name) << at << false;
        QTest::addRow("%s, servidor fora do ar", caseAt(at).name) << at << true;
    }
}

void TestPerdaNaSaida::sairComAConexaoPerdida()
{
    QFETCH(int, at);
    QFETCH(bool, gone);
    const Case &c = caseAt(at);
    Leaving l = c.open();
    QPointer<QDialog> window = l.window.get();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(l.field, Qt::LeftButton);
    type(l.field, c.typed);
    {
        tests::DroppedBefore drop(tests::DroppedBefore::FromNow{}, 1, gone);
        // The loss is told; "Não" to leaving without the typing keeps it.
        tests::dialogs().setLenient(true);
        QTest::mouseClick(l.sair, Qt::LeftButton);
        tests::dialogs().setLenient(false);
        QVERIFY2(!drop.statement().isEmpty(), "o Sair não mandou nada ao servidor");
        const QStringList told = tests::dialogs().takeTexts();
        QVERIFY2(window && window->isVisible(), qPrintable(told.join(u" / "_s)));
        QVERIFY2(told.filter(u"nada foi gravado"_s).size() > 0, qPrintable(told.join(u" / "_s)));
        QVERIFY2(told.filter(u"gravada,"_s).isEmpty() && told.filter(u"está gravada"_s).isEmpty(),
                 qPrintable(told.join(u" / "_s)));
        QVERIFY2(told.contains(u"As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s),
                 qPrintable(told.join(u" / "_s)));
        QCOMPARE(l.field->text(), c.typed);
    }
    // The server back: nothing was written, and the clerk's next "Sair" saves.
    QCOMPARE(storedNow(c.stored), c.before);
    QTest::mouseClick(l.sair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!window || !window->isVisible());
    QCOMPARE(storedNow(c.stored), c.after);
}

void TestPerdaNaSaida::fecharPedidoNovoComAConexaoPerdida_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("logged"); // the log rows a cancel leaves
    QTest::addColumn<bool>("gone");
    for (const bool gone : {false, true}) {
        const char *server = gone ? "servidor fora do ar" : "servidor de volta";
        QTest::addRow("TfrmVendasNQ, %s", server) << u"TfrmVendasNQ"_s << 1 << gone;
        QTest::addRow("TfrmOrcamentoNQ, %s", server) << u"TfrmOrcamentoNQ"_s << 0 << gone;
    }
}

// The close box on a new order presses "Cancelar", answered "Sim", and then
// "Sair". Lost at any statement from the cancel's on: once the order is gone
// the clerk is not told that nothing was written, and his next press of the
// close box, the server back, leaves the window closed, the order gone and
// its cancel logged as once.
void TestPerdaNaSaida::fecharPedidoNovoComAConexaoPerdida()
{
    QFETCH(QString, name);
    QFETCH(int, logged);
    QFETCH(bool, gone);
    const auto count = [](const char *table) {
        return storedNow(qPrintable(u"select count(*) from "_s + QLatin1StringView(table))).toInt();
    };
    int dropped = 0;
    for (int at = 1;; ++at) {
        tests::TestDatabase::connection().ensureOpen();
        tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"log_sistema"_s});
        std::unique_ptr<QDialog> made = platform::WindowRegistry::instance().create(name, nullptr);
        QPointer<QDialog> window = made.get();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Every box answered as a clerk who goes on: the order has no
        // customer yet, which leaving its field says.
        tests::dialogs().setLenient(true);
        tests::dialogs().setLenientAgrees(true);
        QTest::mouseClick(window->findChild<QAbstractButton *>(u"sbNovo"_s), Qt::LeftButton);
        QCOMPARE(count("pedido"), 1);
        tests::dialogs().take();
        const auto closeBox = [&] {
            if (window && window->isVisible())
                closeByWindowManager(window);
            QCoreApplication::processEvents();
            return tests::dialogs().takeTexts();
        };
        QStringList told;
        {
            tests::DroppedBefore drop(at, gone);
            tests::TestDatabase::connection().waitsForUser();
            told = closeBox();
            drop.stop();
            if (drop.statement().isEmpty())
                break;
            ++dropped;
            told.prepend(u"antes de: "_s + drop.statement().left(60));
        }
        if (count("pedido") == 0) {
            QVERIFY2(told.filter(u"nada foi gravado"_s).isEmpty() && told.filter(u"não foi gravada"_s).isEmpty(),
                     qPrintable(told.join(u" / "_s)));
        }
        tests::TestDatabase::connection().waitsForUser();
        told << closeBox();
        tests::dialogs().setLenient(false);
        tests::dialogs().setLenientAgrees(false);
        QVERIFY2(!window || !window->isVisible(), qPrintable(told.join(u" / "_s)));
        QCOMPARE(count("pedido"), 0);
        QVERIFY2(count("log_sistema") == logged, qPrintable(told.join(u" / "_s)));
    }
    QVERIFY(dropped > 0);
}

TARVELO_TEST_MAIN(TestPerdaNaSaida)
#include "tst_perdanasaida.moc"
