#include "tests/support/droppedbefore.h"
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "bench/harness.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QtTest>

// A benchmark's clerk at the sales order screen, as bench_load drives it:
// one action after the other, straight from the last, with no event loop
// waiting for him in between.
class tst_Balconista : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente")});
        tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, fantasia) values (1, 'CONSUMIDOR', 'CONSUMIDOR')"));
        tests::exec(QStringLiteral("update cadparametos set CodCliConsumidor = 1, fotos = ''"));
        CurrentLogin = QStringLiteral("JOAO");
        CurrentUserCode = QStringLiteral("1");
        CodLoteAtual = QStringLiteral("0");
        CodFuncLoteAtual = QStringLiteral("0");
    }

    void cleanup()
    {
        ClearLoginContext();
        tests::TestCase::cleanup();
    }

    // A "Novo" saved its header; the server then goes away. The clerk's next
    // "Novo" meets the lost connection and the one after it cannot connect:
    // each is told that nothing was written, never that it is saved, and
    // nothing was. Once the server is back, the next "Novo" goes through.
    void nextActionThatCannotConnect()
    {
        platform::Connection &connection = tests::TestDatabase::connection();
        // Counted on a connection of its own: the clerk's is the one dropped.
        platform::Connection reader(QStringLiteral("Leitor"));
        tests::TestDatabase::pointAt(reader);
        const auto headers = [&] {
            platform::StatementResult r = reader.execute(QStringLiteral("select count(*) from pedido"), {});
            return r.next() ? r.value(0).toInt() : -1;
        };
        TfrmVendasNQ order;
        QCOMPARE(bench::clerkAction(connection, [&] { order.sbNovoClick(); }), QStringLiteral("ok"));
        QCOMPARE(headers(), 1);

        tests::DroppedBefore drop(QStringLiteral("select"), true);
        tests::dialogs().setLenient(true);
        const QString lost = bench::clerkAction(connection, [&] { order.sbNovoClick(); });
        const QString refused = bench::clerkAction(connection, [&] { order.sbNovoClick(); });
        tests::dialogs().setLenient(false);
        tests::dialogs().takeTexts();
        QVERIFY2(lost.contains(QStringLiteral("A conexão com o servidor foi perdida; nada foi gravado")), qPrintable(lost));
        QVERIFY2(refused.contains(QStringLiteral("Não foi possível conectar ao servidor")), qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("nada foi gravado")), qPrintable(refused));
        drop.back();
        QCOMPARE(headers(), 1);

        QCOMPARE(bench::clerkAction(connection, [&] { order.sbNovoClick(); }), QStringLiteral("ok"));
        QCOMPARE(headers(), 2);
    }
};

TARVELO_TEST_MAIN(tst_Balconista)
#include "tst_balconista.moc"
