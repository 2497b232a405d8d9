#include "tests/services/serviceorderfixture.h"

#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "services/serviceorders/tfrmpesquisaprodutoservicont.h"
#include "services/serviceorders/tfrmprocclienteservico.h"
#include "services/serviceorders/tfrmprocpedservico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using platform::Button;
using namespace serviceorderfixture;

namespace {

// An order of a kind on a day, billed or not, with a value.
qint64 order(const char *kind, int codcli, const QString &day, double value, bool billed = false,
             const char *estatistica = "S")
{
    tests::exec(QStringLiteral(R"(
        insert into pedido (dtpedido, codcli, tipopedido, status, Estatistica, faturado, dtfatura,
                            vlliquido)
        values (?, ?, ?, ?, ?, 'N', ?, ?))"),
                {QDate::fromString(day, Qt::ISODate), codcli, QString::fromLatin1(kind),
                 QString::fromLatin1(kind), QString::fromLatin1(estatistica),
                 billed ? QVariant(QDate::fromString(day, Qt::ISODate)) : QVariant(), value});
    return tests::scalar(QStringLiteral("select max(numped) from pedido")).toLongLong();
}

QStringList column(platform::Query *query, const char *field)
{
    QStringList values;
    query->First();
    while (!query->Eof()) {
        values << query->FieldByName(QString::fromLatin1(field)).AsString();
        query->Next();
    }
    return values;
}

} // namespace

class TestPesquisasServico : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void clientesPorFiltro();
    void pedidosDoPeriodo();
    void faturadoSemTituloPendenteNaoAbre();
    void produtosFinaisComEstoque();
    void enterNoCampoFicaNele_data();
    void enterNoCampoFicaNele();
};

// Before anything is typed, customers by name; the filter names the column searched.
void TestPesquisasServico::clientesPorFiltro()
{
    TfrmServicosNQ w;
    newOrder(w);
    QString title;
    QStringList byName, byTradeName;
    tests::dialogs().onModal(QStringLiteral("TfrmProcClienteServico"), [&](QDialog *d) {
        auto *search = static_cast<TfrmProcClienteServico *>(d);
        title = search->windowTitle();
        byName = column(search->query(), "cliente");
        search->cbxFiltro->setCurrentIndex(1);
        type(search->searchEdit, QStringLiteral("joi"));
        search->search();
        byTradeName = column(search->query(), "codcli");
        search->pick();
        return -1;
    });
    type(w.dbedtCodCli, QStringLiteral("99"));
    w.dbedtCodCliExit();
    QCOMPARE(title, QStringLiteral("Procura Cliente"));
    QCOMPARE(byName, (QStringList{"ANA LIMA", "CONSUMIDOR", "JOSÉ D'ÁVILA", "LOJA 123 CENTRO"}));
    QCOMPARE(byTradeName, QStringList{"10"});
    QCOMPARE(w.dbedtCodCli->text(), QStringLiteral("10"));
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("JOSÉ D'ÁVILA"));
}

// Service orders of the period counted in statistics, by customer name,
// trade name or number, billed or not; quotes and sales never.
void TestPesquisasServico::pedidosDoPeriodo()
{
    const qint64 recent = order("S", 12, QStringLiteral("2026-03-10"), 50);
    const qint64 other = order("S", 10, QStringLiteral("2026-03-01"), 25.5);
    order("S", 10, QStringLiteral("2025-12-01"), 7);            // before the period
    order("O", 12, QStringLiteral("2026-03-10"), 9);            // a quote
    order("S", 10, QStringLiteral("2026-03-11"), 8, false, "N"); // not in statistics
    const qint64 billed = order("S", 10, QStringLiteral("2026-03-12"), 100, true);
    tests::exec(QStringLiteral("update pedido set numped = 123 where numped = ?"), {other});

    TfrmProcPedServico search;
    QCOMPARE(search.d1->text(), QStringLiteral("15/01/2026"));
    QCOMPARE(column(search.query(), "numped"),
             (QStringList{QStringLiteral("123"), QString::number(recent)}));
    QCOMPARE(search.lblQuantidade->text(), QStringLiteral("2"));
    QCOMPARE(search.lblTotal->text(), QStringLiteral("75,50"));
    // "123": the order of that number and the customer whose name holds it.
    type(search.searchEdit, QStringLiteral("123"));
    search.search();
    QCOMPARE(column(search.query(), "numped"),
             (QStringList{QStringLiteral("123"), QString::number(recent)}));
    type(search.searchEdit, QStringLiteral("ZE JO"));
    search.search();
    QCOMPARE(column(search.query(), "numped"), QStringList{QStringLiteral("123")});
    type(search.searchEdit, QString());
    search.CheckBox1->click();
    QCOMPARE(column(search.query(), "numped"), QStringList{QString::number(billed)});
    QCOMPARE(search.lblTotal->text(), QStringLiteral("100,00"));
}

// A billed order whose pending title got its species at the cash desk stays
// there; one whose title waits is brought back.
void TestPesquisasServico::faturadoSemTituloPendenteNaoAbre()
{
    const qint64 billed = order("S", 10, QStringLiteral("2026-03-12"), 100, true);
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, moeda) "
                               "values (10, ?, '0', 100, 2)"),
                {billed});
    TfrmServicosNQ w;
    QStringList refused;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedServico"), [&](QDialog *d) {
        auto *search = static_cast<TfrmProcPedServico *>(d);
        search->CheckBox1->click();
        tests::dialogs().answer(Button::Ok);
        search->pick();
        refused = tests::dialogs().takeTexts();
        tests::exec(QStringLiteral("update contasreceber set moeda = null"));
        search->pick();
        return -1;
    });
    w.sbPesquisarClick();
    QCOMPARE(refused, QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(w.CurrentServiceOrder(), billed);
    QVERIFY(w.ServiceOrderReopened());
}

// Both boxes: final products with stock, not excluded; one out of line is
// listed but not picked.
void TestPesquisasServico::produtosFinaisComEstoque()
{
    TfrmPesquisaProdutoServicoNQ search;
    QCOMPARE(column(search.query(), "Referencia"),
             (QStringList{"SE0003", "SE0001", "SE0002", "MP0005"}));
    search.cbFinal->click();
    search.cbEstoque->click();
    QCOMPARE(column(search.query(), "Referencia"), QStringList{"SE0002"});
    search.cbFinal->click();
    search.cbEstoque->click();
    type(search.searchEdit, QStringLiteral("ANTIGO"));
    search.search();
    tests::dialogs().answer(Button::Ok);
    search.pick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
}

void TestPesquisasServico::enterNoCampoFicaNele_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed"); // finds one row
    QTest::addColumn<QString>("picked");
    QTest::newRow("cliente") << "TfrmProcClienteServico" << "LOJA" << "12";
    QTest::newRow("produto") << "TfrmPesquisaProdutoServicoNQ" << "BANHO DE" << "SE0001";
    // The quote screen's searches behave alike.
    QTest::newRow("cliente_do_orcamento") << "TfrmProcClienteOrcamento" << "LIMA" << "11";
    QTest::newRow("produto_do_orcamento") << "TfrmPesquisaProdutoOrcamentoNQ" << "BANHO DE" << "SE0001";
}

// Enter in the field runs the search and keeps the focus there, even when one
// row is found; the row is chosen in the grid.
void TestPesquisasServico::enterNoCampoFicaNele()
{
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QCOMPARE(enterInSearchField(dialog, typed).join(u" / "),
             enterStaysInSearchField(dialog, picked).join(u" / "));
}

TARVELO_TEST_MAIN(TestPesquisasServico)
#include "tst_pesquisasservico.moc"
