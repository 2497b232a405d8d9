/*
 * Checks the window that analyses settled payables by comparing its grid, count, total, chart and
 * printed report with a small known set of payments. Each test calls payments() before it builds
 * the window, because the window runs its search as it opens. The tests then work the widgets
 * directly and read the labels back. The expected dates rest on a test clock standing at
 * 16/03/2026, 10:30:00.
 */
#include "finance/reports/listlookup.h"
#include "finance/reports/tfrmanaliseliqcontpagar.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/widgets.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>

using namespace platform;
using namespace cashfixture;

namespace {

// A day of the month in which the proposed period ends: day(5) is 05/03/2026.
QDate day(int d)
{
    return QDate(2026, 3, d);
}

// Paid from 14/02 to 16/03: 100,00 and 50,00 on 05/03 (rent and sales
// accounts), 30,00 on 10/03 (rent). Not listed: paid before, of a supplier
// or of an account nobody has.
void payments()
{
    // The three listed rows add up to 180,00. Account 2 alone holds 100 + 30 = 130,00 and account
    // 1 the other 50,00, which are the totals the filter test expects.
    payable({.pagamento = day(5), .valor = 100, .codfornec = 4, .codconta = 2, .historico = QStringLiteral("ALUGUEL MARCO")});
    payable({.pagamento = day(5), .valor = 50, .codfornec = 4, .codconta = 1, .historico = QStringLiteral("FRETE")});
    payable({.pagamento = day(10), .valor = 30, .codfornec = 4, .codconta = 2, .historico = QStringLiteral("CONDOMINIO")});
    payable({.pagamento = QDate(2026, 2, 1), .valor = 70, .codfornec = 4});
    // Both are paid inside the period, so only the unknown supplier or account keeps them out.
    // Were one let in, the total would read 260,00 or 270,00.
    payable({.pagamento = day(6), .valor = 80, .codfornec = 99});
    payable({.pagamento = day(6), .valor = 90, .codfornec = 4, .codconta = 99});
}

// Gives -1 when the chart has no series at all, to tell that from a series without points, which
// gives 0. The cast is unchecked: the first series must be a QLineSeries.
int chartPoints(const TfrmAnaliseLiqContPagar &w)
{
    const auto series = w.DBChart1->chart()->series();
    return series.isEmpty() ? -1 : int(static_cast<QLineSeries *>(series.first())->count());
}

} // namespace

class tst_AnaliseLiqContPagar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void listsThePaymentsOfThePeriod();
    void accountFilter();
    void emptyPeriod();
    void printedChart();
};

void tst_AnaliseLiqContPagar::init()
{
    TestCase::init();
    registers();
}

void tst_AnaliseLiqContPagar::listsThePaymentsOfThePeriod()
{
    payments();
    TfrmAnaliseLiqContPagar w;
    // The period starts 30 days before the clock's date, and the list is already filled without a
    // click on the search button.
    QCOMPARE(w.edtDt1->typed(), QStringLiteral("14/02/2026"));
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{
        QStringLiteral("05/03/2026|05/03/2026|100,00|0,00|0,00|100,00|FORNECEDOR X|ALUGUEL|ALUGUEL MARCO|02/01/2026"),
        QStringLiteral("05/03/2026|05/03/2026|50,00|0,00|0,00|50,00|FORNECEDOR X|VENDAS|FRETE|02/01/2026"),
        QStringLiteral("10/03/2026|10/03/2026|30,00|0,00|0,00|30,00|FORNECEDOR X|ALUGUEL|CONDOMINIO|02/01/2026"),
    }));
    QCOMPARE(w.lblQtde->text(), QStringLiteral("03"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("180,00"));
    // Two payments of one day are two points at that date.
    QCOMPARE(chartPoints(w), 3);
    QCOMPARE(w.lblConta->text(), QStringLiteral("Todas"));
}

void tst_AnaliseLiqContPagar::accountFilter()
{
    payments();
    TfrmAnaliseLiqContPagar w;
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    w.CheckBox1->setChecked(true);
    QVERIFY(w.DBLookupComboBox1->isEnabled());
    QCOMPARE(w.lblConta->text(), QStringLiteral("ALUGUEL"));
    QCOMPARE(w.lblQtde->text(), QStringLiteral("02"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("130,00"));
    const int vendas = w.DBLookupComboBox1->findText(QStringLiteral("VENDAS"));
    w.DBLookupComboBox1->setCurrentIndex(vendas);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to make the window filter again.
    Q_EMIT w.DBLookupComboBox1->activated(vendas);
    QCOMPARE(w.lblConta->text(), QStringLiteral("VENDAS"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("50,00"));
    QCOMPARE(w.report().param(QStringLiteral("Tipo")), QStringLiteral("VENDAS"));
    w.CheckBox1->setChecked(false);
    QCOMPARE(w.lblConta->text(), QStringLiteral("Todas"));
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    QCOMPARE(w.lblQtde->text(), QStringLiteral("03"));
}

void tst_AnaliseLiqContPagar::emptyPeriod()
{
    payments();
    TfrmAnaliseLiqContPagar w;
    // The last listed payment is of 10/03, so a period from 11/03 holds none. The chart must keep
    // its series, empty: 0 points, not -1.
    w.edtDt1->setDate(day(11));
    w.btnPesquisar->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblQtde->text(), QStringLiteral("00"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
    QCOMPARE(chartPoints(w), 0);
}

void tst_AnaliseLiqContPagar::printedChart()
{
    payments();
    QString file;
    {
        // The block ends the window's life before the last check. The report is laid out inside
        // it, while the chart's picture still exists.
        TfrmAnaliseLiqContPagar w;
        const GraphicReport rv = w.report();
        file = w.chartFile();
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(rv.landscape);
        const ReportDocument document = rv.layout();
        QCOMPARE(document.pageCount(), 1);
        const QStringList texts = document.texts(0);
        for (const QString &text :
             {QStringLiteral("Gráfico de Resultado"), QStringLiteral("Período: 14/02/2026 a 16/03/2026"),
              QStringLiteral("Tipo: Geral"), QStringLiteral("Impresso por: "),
              QStringLiteral("Impresso em: 16/03/2026 às 10:30:00")})
            QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" em ") + texts.join(u'|')));
    }
    // The picture goes with the window.
    QVERIFY(!QFileInfo::exists(file));
}

TARVELO_TEST_MAIN(tst_AnaliseLiqContPagar)
#include "tst_analiseliqcontpagar.moc"
