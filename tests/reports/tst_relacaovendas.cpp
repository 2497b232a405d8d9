/*
 * Opens four sales windows over one seeded set of orders and titles and checks what each shows:
 * grids, total labels, charts and printed texts. Each test builds its own window and either reads
 * it as it opens or sets dates and presses the search button. The helpers turn charts into text
 * lists that can be compared whole. For layouts, the test hands the report a row source built on
 * the window's own query. Some totals are also recomputed in SQL from the seeded tables.
 */
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmanaliseprazo.h"
#include "reports/sales/tfrmprojecaovendas.h"
#include "reports/sales/tfrmrelacaovendas.h"
#include "reports/sales/tfrmrelatoriovendastipopagamento.h"
#include "tests/reports/salesfixture.h"
#include "tests/support/widgets.h"

#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>

using namespace platform;
using namespace salesfixture;
using namespace Qt::StringLiterals;

namespace {

// One "label=value" entry per slice, in series order, so a comparison also checks the order. The
// value is written without thousands separator or fixed decimals, as in "29,63 %=400".
QStringList slices(QChartView *view)
{
    QStringList shown;
    const auto series = view->chart()->series();
    // A chart without data may hold no series, and first() must not be called on an empty list.
    // The cast below is unchecked: the first series has to be a pie.
    if (series.isEmpty())
        return shown;
    for (const QPieSlice *s : static_cast<QPieSeries *>(series.first())->slices())
        shown << s->label() + u'=' + QString::number(s->value());
    return shown;
}

// The line chart's counterpart of slices(): x is read as milliseconds since the epoch and shown as
// a local day and month, so 400 on 5 March becomes "05/03=400". The first series has to be a line
// series.
QStringList points(QChartView *view)
{
    QStringList shown;
    const auto series = view->chart()->series();
    if (series.isEmpty())
        return shown;
    for (const QPointF &p : static_cast<QLineSeries *>(series.first())->points())
        shown << QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date().toString(u"dd/MM"_s) + u'=' +
                     QString::number(p.y());
    return shown;
}

// Formats a database sum the way the total labels are written, so both compare as text. A null sum
// converts to 0.
QString money(const QVariant &v)
{
    return FormatFloat(u"##,##0.00"_s, v.toDouble());
}

// Lays the report out and looks for each text as a whole entry, not as part of one. The report's
// rows must be set before the call. A missing text fails the test but leaves only this helper; the
// caller goes on.
void expectTexts(const GraphicReport &rv, const QStringList &expected)
{
    const QStringList texts = rv.layout().allTexts();
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text), qPrintable(text + u" em "_s + texts.join(u'|')));
}

} // namespace

class tst_RelacaoVendas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void salesByProductCustomerAndSalesperson();
    void salesListingsPrinted();
    void bySpecies();
    void bySpeciesEmptyPeriod();
    void byTerm();
    void byTermEmptyPeriod();
    void projection();
};

// Qt Test runs this before every test function, so each starts from freshly seeded sales.
void tst_RelacaoVendas::init()
{
    TestCase::init();
    sales();
}

void tst_RelacaoVendas::salesByProductCustomerAndSalesperson()
{
    TfrmRelacaoVendas w;
    QCOMPARE(w.dt1->typed(), u"16/12/2025"_s);
    QCOMPARE(gridTitles(w.grdProd), (QStringList{u"Código"_s, u"Produto"_s, u"Qtde"_s, u"Valor"_s}));
    QCOMPARE(gridTitles(w.grdCli), (QStringList{u"Código"_s, u"Cliente"_s, u"Valor"_s}));
    QCOMPARE(gridTitles(w.grdFunc), (QStringList{u"Código"_s, u"Vendedor"_s, u"Valor"_s}));
    // Orders taken in the period and counted, billed or not.
    QCOMPARE(gridRows(w.grdProd), (QStringList{u"100|ANEL OURO|5,00|1.399,00"_s, u"103|AVULSO|3,00|30,00"_s,
                                               u"101|COLAR PRATA|3,00|130,00"_s, u"102|RELOGIO|1,00|300,00"_s,
                                               u"104|SEM FORNECEDOR|1,00|20,00"_s}));
    QCOMPARE(gridRows(w.grdCli), (QStringList{u"99|CONSUMIDOR|80,00"_s, u"10|JOAO|1.349,00"_s,
                                              u"11|MARIA|400,00"_s, u"12|PEDRO|50,00"_s}));
    QCOMPARE(gridRows(w.grdFunc), (QStringList{u"2|ANA|1.349,00"_s, u"3|BRUNO|400,00"_s, u"4|CARLA|50,00"_s}));
    // The order without a salesperson is outside the total.
    QCOMPARE(w.lblTotalProd->text(), u"1.799,00"_s);
    // The product rows and the customer rows each add up to 1.879,00, while the labels show 80,00
    // less, the amount of the CONSUMIDOR row.
    QCOMPARE(w.lblTotalCli->text(), u"1.799,00"_s);
    QCOMPARE(money(tests::scalar(u"select sum(vlliquido) from pedido where Estatistica = 'S' and codfunc is not null "
                                 "and dtpedido between '2025-12-16' and '2026-03-16'"_s)),
             w.lblTotalFunc->text());
}

void tst_RelacaoVendas::salesListingsPrinted()
{
    TfrmRelacaoVendas w;
    const QString total = u"1.799,00"_s;
    {
        GraphicReport rv = w.report(0);
        const QueryRows rows(*w.qryProd);
        // The report holds only a pointer, so the rows must live until layout() is done; the block
        // keeps both together.
        rv.rows = &rows;
        expectTexts(rv, {u"Relação de Vendas por Produtos"_s, u"Período: 16/12/2025 a 16/03/2026"_s,
                         u"Impresso por: "_s, u"Impresso em: 16/03/2026 10:30"_s, u"Produto"_s, u"Qtde"_s,
                         u"ANEL OURO"_s, u"1.399,00"_s, u"Total:"_s, total});
    }
    {
        GraphicReport rv = w.report(2);
        const QueryRows rows(*w.qryFunc);
        rv.rows = &rows;
        expectTexts(rv, {u"Relatório de Vendas por Vendedor"_s, u"Período 16/12/2025 a 16/03/2026"_s,
                         u"Vendedor"_s, u"ANA"_s, total});
        // Joined into one string so that the words are found even when a date follows them in the
        // same entry.
        QVERIFY(!rv.layout().allTexts().join(u'|').contains(u"Impresso em"_s));
    }
}

void tst_RelacaoVendas::bySpecies()
{
    TfrmRelatorioVendasTipoPagamento w;
    w.dt1->setDate(march(1));
    w.btnPesquisar->click();
    // By the species a title was created with, also once settled with another.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|DINHEIRO|400,00|4,0"_s, u"3|DUPLICATA|950,00|3,0"_s}));
    QCOMPARE(w.lblTotal->text(), u"1.350,00"_s);
    QCOMPARE(w.lblQtde->text(), u"7"_s);
    QCOMPARE(money(tests::scalar(u"select sum(vlliq) from contasreceber where dtfaturamento between '2026-03-01' "
                                 "and '2026-03-16'"_s)),
             w.lblTotal->text());
    // The slices from the smallest up, the legend with value and share.
    QCOMPARE(slices(w.DBChart1), (QStringList{u"29,63 %=400"_s, u"70,37 %=950"_s}));
    QStringList legend;
    for (QLegendMarker *m : w.DBChart1->chart()->legend()->markers())
        legend << m->label();
    // Shares are of the value: 400 / 1.350 = 29,63 % and 950 / 1.350 = 70,37 %.
    QCOMPARE(legend, (QStringList{u"400,00  29,63 %"_s, u"950,00  70,37 %"_s}));
    GraphicReport rv = w.report();
    const QueryRows rows(*w.qryLista);
    rv.rows = &rows;
    expectTexts(rv, {u"Relatório de vendas por tipo de pagamento"_s, u"Período 01/03/2026 a 16/03/2026"_s,
                     u"Quantidade de Lançamentos:"_s, u"7"_s, u"Total de Vendas:"_s, u"1.350,00"_s, u"DUPLICATA"_s});
}

// No search is pressed. The totals, on screen and as report parameters, must be written zeros, not
// empty texts.
void tst_RelacaoVendas::bySpeciesEmptyPeriod()
{
    TfrmRelatorioVendasTipoPagamento w;
    QCOMPARE(w.dt1->typed(), u"16/03/2026"_s);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblTotal->text(), u"0,00"_s);
    QCOMPARE(w.lblQtde->text(), u"0"_s);
    const GraphicReport rv = w.report();
    QCOMPARE(rv.param(u"QT"_s), u"0"_s);
    QCOMPARE(rv.param(u"TOT"_s), u"0,00"_s);
}

void tst_RelacaoVendas::byTerm()
{
    TfrmAnalisePrazo w;
    QCOMPARE(w.dt1->typed(), u"14/02/2026"_s);
    // A title without a due date has term 0; the share is of the titles' count.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"0|325,00|4|57,1429 %"_s, u"30|1.025,00|3|42,8571 %"_s}));
    QCOMPARE(w.lblQtde->text(), u"7"_s);
    QCOMPARE(w.lblValor->text(), u"1.350,00"_s);
    // The mean term is weighted by value: (0 x 325 + 30 x 1.025) / 1.350 = 22,778. Weighted by
    // count it would be 90 / 7 = 12,857.
    QCOMPARE(w.lblMedia->text(), u"22,778"_s);
    // Here the slices hold the number of titles, 4 and 3 of 7, and the label starts with the term.
    QCOMPARE(slices(w.DBChart1), (QStringList{u"0 57,14 %=4"_s, u"30 42,86 %=3"_s}));
    QString file;
    {
        GraphicReport rv = w.report();
        file = w.chartFile();
        QVERIFY(QFileInfo::exists(file));
        const QueryRows rows(*w.qryPrazo);
        rv.rows = &rows;
        const ReportDocument document = rv.layout();
        QCOMPARE(document.pageCount(), 2);
        QVERIFY(document.texts(0).contains(u"Prazo Médio:"_s));
        QVERIFY(document.texts(0).contains(u"22,778"_s));
        QVERIFY(document.texts(1).contains(u"Gráfico de Vendas por Prazo"_s));
    }
}

void tst_RelacaoVendas::byTermEmptyPeriod()
{
    TfrmAnalisePrazo w;
    w.dt1->setDate(QDate(2025, 1, 1));
    w.dt2->setDate(QDate(2025, 1, 31));
    w.btnPesquisar->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblQtde->text(), u"0"_s);
    // With no titles there is nothing to average, so the label is empty, unlike the count, which
    // shows 0.
    QCOMPARE(w.lblMedia->text(), QString());
    QVERIFY(slices(w.DBChart1).isEmpty());
    // Set before the click, because click() runs its handler at once and the message appears
    // inside that call.
    tests::dialogs().answer(Button::Ok);
    w.btnImprimir->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    // Checked before shown[0] is read; a failed comparison leaves the test here.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u"Não há lançamentos no período informado."_s);
    QCOMPARE(shown[0].title, u"Atenção"_s);
    QCOMPARE(shown[0].icon, Icon::Warning);
}

void tst_RelacaoVendas::projection()
{
    TfrmProjecaoVendas w;
    // The title of an account nobody has is left out.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"250,00|02/03/2026"_s, u"400,00|05/03/2026"_s, u"50,00|10/03/2026"_s,
                                               u"80,00|14/03/2026"_s, u"500,00|15/03/2026"_s}));
    QCOMPARE(w.lblTotal->text(), u"R$ 1.280,00"_s);
    QCOMPARE(points(w.DBChart1), (QStringList{u"02/03=250"_s, u"05/03=400"_s, u"10/03=50"_s, u"14/03=80"_s,
                                              u"15/03=500"_s}));
    // The same day at both ends is a period of one day, so the point of 05/03 must remain.
    w.d1->setDate(march(5));
    w.d2->setDate(march(5));
    w.btnPesquisar->click();
    QCOMPARE(points(w.DBChart1), QStringList{u"05/03=400"_s});
}

TARVELO_TEST_MAIN(tst_RelacaoVendas)
#include "tst_relacaovendas.moc"
