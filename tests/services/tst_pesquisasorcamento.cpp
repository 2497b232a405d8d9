/*
 * Drives the quote screen's search dialogs for customers, saved quotes and products against rows
 * written straight to the test database. A test either builds the dialog itself and reads its grid
 * and labels, or opens it through PickOpener, whose log shows what a pick handed back. For a modal
 * opening the handler and the button answers are queued first, because the dialog runs inside
 * openSearch(). seed() runs before each test and clear() after it.
 */
#include "tests/services/quotefixture.h"

#include "platform/dateedit.h"
#include "services/quotes/tfrmpesquisaprodutoorcamentonq.h"
#include "services/quotes/tfrmprocclienteorcamento.h"
#include "services/quotes/tfrmprocpedorcamento.h"

#include <QCheckBox>
#include <QLabel>

using platform::Button;
using namespace quotefixture;

namespace {

// Writes the header of a quote only, no item rows. tipopedido is fixed at 'O' and faturado at 'N',
// so a sale differs by its status alone and a billed quote by its dtfatura alone. The default
// value of 10 lets a total be worked out from the number of rows.
void quote(qint64 numped, int codcli, const char *vendabruto, const QDate &date,
           const QVariant &dtfatura = {}, const char *status = "O", double value = 10)
{
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, dtpedido, codcli, codfunc, codusur, tipopedido, status,
                            Estatistica, faturado, vlliquido, VENDABRUTO, dtfatura)
        values (?, ?, ?, 7, 1, 'O', ?, 'S', 'N', ?, ?, ?))"),
                {numped, date, codcli, QString::fromLatin1(status), value,
                 QString::fromLatin1(vendabruto), dtfatura});
}

// Cuts one cell, counted from 0, out of each row's text, whose cells are joined by '|'. Grid order
// is kept, so comparing the result checks the sorting as well.
QStringList column(platform::DBGrid *grid, int index)
{
    QStringList values;
    for (const QString &row : gridRows(grid))
        values << row.section(u'|', index, index);
    return values;
}

} // namespace

class TestPesquisasOrcamento : public tests::TestCase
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

    void clienteNoMeioDoNomeOuNaFantasia();
    void orcamentosPorFiltro_data();
    void orcamentosPorFiltro();
    void orcamentoFaturadoSemTituloPendenteNaoSeAltera();
    void produtoForaDeLinhaFicaNaLista();
};

void TestPesquisasOrcamento::clienteNoMeioDoNomeOuNaFantasia()
{
    // AZUL sits in the middle of the name of 20 and only in the trade name of 21; 22 has it in
    // neither and must stay out.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia)
        values (20, 'LOJA AZUL CENTRO', 'LAC'), (21, 'MODAS LTDA', 'AZUL MODAS'),
               (22, 'VERDE', 'VERDE'))"));
    PickOpener opener;
    tests::dialogs().onModal(QStringLiteral("TfrmProcClienteOrcamento"), [](QDialog *d) {
        auto *search = static_cast<TfrmProcClienteOrcamento *>(d);
        type(search->searchEdit, QStringLiteral("azul"));
        search->search();
        // QCOMPARE leaves by a bare return, which a handler returning int can't hold, hence the
        // inner lambda. A mismatch ends just that lambda, and the handler still goes on to pick().
        [&] { QCOMPARE(column(search->DBGrid1, 1),
                       (QStringList{QStringLiteral("LOJA AZUL CENTRO"), QStringLiteral("MODAS LTDA")})); }();
        search->DBGrid1->setFocus();
        // The last row is 21, so the log tells a pick of the current row from a pick of the first.
        search->query()->Last();
        search->pick();
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmProcClienteOrcamento"));
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmProcClienteOrcamento 21"),
                                      QStringLiteral("after TfrmProcClienteOrcamento")}));
}

void TestPesquisasOrcamento::orcamentosPorFiltro_data()
{
    // filtro and tipo are button positions in RadioGroup1Items and RadioGroup5Items; rotulo is the
    // caption Label4 takes for the filter.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("faturados");
    QTest::addColumn<QStringList>("numeros");
    QTest::addColumn<QString>("rotulo");

    const QString client = QStringLiteral("Digite o nome do cliente:");
    // Numbers run from high to low as numbers: sorted as text 129 would come before 1200, and
    // sorted by date 120 would come before 129.
    QTest::newRow("todos do periodo, nao faturados")
        << 0 << "" << 2 << false << QStringList{"1200", "129", "120", "12"} << client;
    QTest::newRow("faturados") << 0 << "" << 2 << true << QStringList{"13"} << client;
    QTest::newRow("numero do pedido pelo comeco")
        << 1 << "12" << 2 << false << QStringList{"1200", "129", "120", "12"}
        << "Digite o número do pedido:";
    QTest::newRow("bruto") << 0 << "" << 0 << false << QStringList{"12"} << client;
    // 129 carries 'K', neither 'S' nor 'N', so it is listed only under type 2.
    QTest::newRow("nao bruto") << 0 << "" << 1 << false << QStringList{"1200", "120"} << client;
    QTest::newRow("fantasia") << 2 << "AN" << 2 << false << QStringList{"1200"}
                              << "Digite o nome fantasia:";
}

// Quotes of the last 60 days: 12 BRUTO, 120 and 1200 plated, 129 wholesale;
// 13 billed; 14 too old, 15 a sale, 16 without lines yet.
void TestPesquisasOrcamento::orcamentosPorFiltro()
{
    QFETCH(int, filtro);
    QFETCH(QString, texto);
    QFETCH(int, tipo);
    QFETCH(bool, faturados);
    const QDate today = tests::kNow.date();
    quote(12, 10, "S", today);
    quote(120, 10, "N", today.addDays(-10));
    // Sixty days back is the very day d1 starts on, so 129 is still listed, while 14, one day
    // older, falls out.
    quote(129, 10, "K", today.addDays(-60));
    quote(1200, 11, "N", today);
    quote(13, 10, "N", today, today);
    quote(14, 10, "N", today.addDays(-61));
    quote(15, 10, "N", today, {}, "V");
    tests::exec(QStringLiteral("insert into pedido (numped, dtpedido, codcli, Estatistica, tipopedido) "
                               "values (16, ?, 10, 'S', 'O')"),
                {today});
    TfrmProcPedOrcamento search;
    QCOMPARE(search.d1->text(), today.addDays(-60).toString(QStringLiteral("dd/MM/yyyy")));
    // search() is not called directly here: the clicks and type() must bring the grid, the label
    // and the totals up to date.
    search.RadioGroup1Items->button(filtro)->click();
    search.RadioGroup5Items->button(tipo)->click();
    if (faturados)
        search.CheckBox1->click();
    type(search.searchEdit, texto);
    QTEST(column(search.DBGrid1, 0), "numeros");
    QTEST(search.Label4->text(), "rotulo");
    QFETCH(QStringList, numeros);
    QCOMPARE(search.lblQuantidade->text(), QString::number(numeros.size()));
    QCOMPARE(search.lblTotal->text(), QStringLiteral("%1,00").arg(numeros.size() * 10));
}

void TestPesquisasOrcamento::orcamentoFaturadoSemTituloPendenteNaoSeAltera()
{
    const QDate today = tests::kNow.date();
    quote(13, 10, "N", today, today);
    PickOpener opener;
    // One answer for one refusal: the second pick must go through without a message.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedOrcamento"), [](QDialog *d) {
        auto *search = static_cast<TfrmProcPedOrcamento *>(d);
        search->CheckBox1->click();
        search->pick();
        // With its pending title still without species it may be changed.
        tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq) "
                                   "values (10, 13, '0', 10)"));
        search->pick();
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmProcPedOrcamento"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    // A single fill line shows that the refused pick handed nothing back.
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmProcPedOrcamento 13"),
                                      QStringLiteral("after TfrmProcPedOrcamento")}));
}

void TestPesquisasOrcamento::produtoForaDeLinhaFicaNaLista()
{
    TfrmPesquisaProdutoOrcamentoNQ search;
    search.prepare(SearchTarget{search.searchEdit, {}, {}});
    type(search.searchEdit, QStringLiteral("LINHA"));
    search.search();
    QCOMPARE(column(search.DBGrid1, 2), QStringList{QStringLiteral("FL0009")});
    QCOMPARE(search.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::gray));
    tests::dialogs().answer(Button::Ok);
    search.pick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
    QCOMPARE(search.searchEdit->text(), QStringLiteral("LINHA"));
}

TARVELO_TEST_MAIN(TestPesquisasOrcamento)
#include "tst_pesquisasorcamento.moc"
