// A test class run by tst_suportetestes as a test program of its own, never
// by ctest: functions that throw between functions that pass.
#include "tests/support/testsupport.h"

#include "platform/data/statement.h"

#include <stdexcept>

class SuporteTestesAmostra : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        qInfo("limpeza");
        tests::TestCase::cleanup();
    }

    void erroDoBanco() { platform::sql::value("select * from tabela_que_nao_existe"); }

    void excecaoNumaLinha_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("passa") << false;
        QTest::newRow("lanca") << true;
    }
    void excecaoNumaLinha()
    {
        QFETCH(bool, throws);
        if (throws)
            throw std::runtime_error("parou no meio");
    }

    // Its database holds the schema's triggers, copied from the model.
    void depois()
    {
        QVERIFY(tests::scalar(QStringLiteral("select count(*) from information_schema.triggers "
                                             "where trigger_schema = database()"))
                    .toInt()
                > 0);
    }
};

TARVELO_TEST_MAIN(SuporteTestesAmostra)
#include "suportetestes_amostra.moc"
