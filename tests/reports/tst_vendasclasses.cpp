#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmanalisevendaporcidade.h"
#include "reports/sales/tfrmrelacaodetitulos.h"
#include "reports/sales/tfrmvendaporfornecedor.h"
#include "reports/sales/tfrmvendaspordepartamento.h"
#include "reports/sales/tfrmvendassecao.h"
#include "tests/reports/salesfixture.h"
#include "tests/support/widgets.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>

using namespace platform;
using namespace salesfixture;
using namespace Qt::StringLiterals;

namespace {

QStringList slices(QChartView *view)
{
    QStringList shown;
    const auto series = view->chart()->series();
    if (series.isEmpty())
        return shown;
    for (const QPieSlice *s : static_cast<QPieSeries *>(series.first())->slices())
        shown << s->label() + u'=' + QString::number(s->value());
    return shown;
}

QString money(const QVariant &v)
{
    return FormatFloat(u"##,##0.00"_s, v.toDouble());
}

// The sum of the lines' own values over the line selection, one statement
// with no grouping to fan out.
QString linesValue(const QString &joins, const QString &conditions)
{
    return money(tests::scalar(u"select sum(i.vlliq) from pedidoitens i join pedido p on p.numped = i.numped "
                               "join cadprod pr on pr.codprod = i.codprod join cadfornec fo on fo.codfornec = pr.codfornec "_s +
                               joins + u" where p.dtfatura between '2026-03-01' and '2026-03-16' "_s + conditions));
}

const QString Departments = u"join cadsecao se on se.codsecao = pr.codsecao "
                            "join caddepartamento d on d.coddepto = se.coddepto"_s;

template <typename Window> void marchOf(Window &w)
{
    w.dt1->setDate(march(1));
    w.btnPesquisar->click();
}

} // namespace

class tst_VendasClasses : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void byDepartment();
    void departmentDrillsIntoItsSections();
    void bySectionFromTheMainWindow();
    void bySupplier();
    void byCity_data();
    void byCity();
    void titlesOfACity();
    void customersWithoutACityAreOneRow();
    void emptyPeriodRefusesPrintAndDrill();
};

void tst_VendasClasses::init()
{
    TestCase::init();
    sales();
}

void tst_VendasClasses::byDepartment()
{
    TfrmVendasPorDepartamento w;
    QCOMPARE(w.dt1->typed(), u"16/03/2026"_s);
    marchOf(w);
    // Each line once with its value: an order of two lines in one department
    // counts its lines, not its total twice. The header counts the lines.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"JOIAS|430,00|58,904 %"_s, u"RELOGIOS|300,00|41,096 %"_s}));
    QCOMPARE(w.lblQtde->text(), u"5"_s);
    QCOMPARE(w.lblValor->text(), u"730,00"_s);
    QCOMPARE(linesValue(Departments, u"and p.Estatistica = 'S'"_s), w.lblValor->text());
    QCOMPARE(slices(w.charts.at(0)), (QStringList{u"58,9 %=430"_s, u"41,1 %=300"_s}));
    GraphicReport rv = w.report();
    const QueryRows rows(*w.qryLista);
    rv.rows = &rows;
    const QStringList texts = rv.layout().allTexts();
    for (const QString &text : {u"Relatório de Vendas por Departamento"_s, u"Período: 01/03/2026 a 16/03/2026"_s,
                                u"% Valor"_s, u"JOIAS"_s, u"58,904 %"_s, u"Quantidade de Pedidos Encontrados:"_s,
                                u"Valor dos Pedidos Encontrados:"_s, u"730,00"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" em "_s + texts.join(u'|')));
}

void tst_VendasClasses::departmentDrillsIntoItsSections()
{
    TfrmVendasPorDepartamento w;
    marchOf(w);
    QStringList seen;
    tests::dialogs().onModal(u"TfrmVendasSecao"_s, [&](QDialog *d) {
        auto *s = static_cast<TfrmVendasSecao *>(d);
        seen << s->dt1->typed() + u' ' + s->dt2->typed();
        seen << gridRows(s->DBGrid1);
        seen << s->lblQtde->text() + u'|' + s->lblValor->text();
        return int(QDialog::Rejected);
    });
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    // Only JOIAS's sections, each its share of the department.
    QCOMPARE(seen, (QStringList{u"01/03/2026 16/03/2026"_s, u"1|ANEIS|300,00|69,767 %"_s,
                                u"2|COLARES|130,00|30,233 %"_s, u"4|430,00"_s}));
}

void tst_VendasClasses::bySectionFromTheMainWindow()
{
    TfrmVendasSecao w;
    QCOMPARE(w.dt1->typed(), u"16/03/2026"_s);
    marchOf(w);
    // Every billed order, also the one out of the statistics.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|ANEIS|300,00|24,390 %"_s, u"2|COLARES|130,00|10,569 %"_s,
                                               u"3|PULSO|800,00|65,041 %"_s}));
    QCOMPARE(w.lblQtde->text(), u"6"_s);
    QCOMPARE(w.lblValor->text(), u"1.230,00"_s);
    QCOMPARE(linesValue(Departments, {}), w.lblValor->text());
    QCOMPARE(slices(w.charts.at(0)).size(), 3);
}

void tst_VendasClasses::bySupplier()
{
    TfrmVendaPorFornecedor w;
    marchOf(w);
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Código"_s, u"Fornecedor"_s, u"Quantidade"_s, u"Valor"_s,
                                                 u"% Valor"_s, u"% Qtde"_s}));
    // Ordered by the value's share, largest first.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|FORN A|4|600,00|78,947 %|40,000 %"_s,
                                               u"2|FORN B|6|160,00|21,053 %|60,000 %"_s}));
    QCOMPARE(w.lblQtde->text(), u"6"_s);
    QCOMPARE(w.lblValor->text(), u"760,00"_s);
    QCOMPARE(linesValue({}, u"and p.Estatistica = 'S'"_s), w.lblValor->text());
    QCOMPARE(slices(w.charts.at(0)), (QStringList{u"78,95 %=600"_s, u"21,05 %=160"_s}));
    QCOMPARE(slices(w.charts.at(1)), (QStringList{u"40 %=4"_s, u"60 %=6"_s}));
}

void tst_VendasClasses::byCity_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("value");
    // Half a month is read as days of the titles' totals, from January as
    // months and days. Both leave out the same titles.
    QTest::newRow("half a month") << march(1)
                                  << QStringList{u"|50,00|1|6,410 %"_s, u"CAMPINAS|400,00|1|51,282 %"_s,
                                                 u"SAO PAULO|330,00|3|42,308 %"_s}
                                  << u"5"_s << u"780,00"_s;
    QTest::newRow("from January") << QDate(2026, 1, 1)
                                  << QStringList{u"|50,00|1|5,952 %"_s, u"CAMPINAS|400,00|1|47,619 %"_s,
                                                 u"SAO PAULO|390,00|4|46,429 %"_s}
                                  << u"6"_s << u"840,00"_s;
}

void tst_VendasClasses::byCity()
{
    QFETCH(QDate, from);
    // A title of an order billed in February (counted from January only) and
    // one whose order is gone (never counted).
    title(1007, 10, 60, 1, 1, QDate(2026, 2, 1), QDate(2026, 2, 1));
    title(4242, 11, 900, 3, 3, march(3), march(3));
    TfrmAnaliseVendaPorCidade w;
    w.dt1->setDate(from);
    w.btnPesquisar->click();
    // Titles of counted orders only: not the one typed by hand, nor that of
    // the order out of the statistics, nor that of the missing order.
    QTEST(gridRows(w.DBGrid1), "rows");
    QTEST(w.lblQtde->text(), "count");
    QTEST(w.lblValor->text(), "value");
    QCOMPARE(slices(w.charts.at(0)).size(), 3);
}

void tst_VendasClasses::titlesOfACity()
{
    TfrmAnaliseVendaPorCidade w;
    marchOf(w);
    QStringList seen;
    const auto look = [&](QDialog *d) {
        auto *t = static_cast<TfrmRelacaoDeTitulos *>(d);
        seen << t->lblCidade->text();
        seen << gridRows(t->DBGrid1);
        return int(QDialog::Rejected);
    };
    tests::dialogs().onModal(u"TfrmRelacaoDeTitulos"_s, look);
    w.qryLista->setRecNo(3);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    // Every title of the city, the one typed by hand too.
    QCOMPARE(seen, (QStringList{u"SAO PAULO"_s, u"CONSUMIDOR|80,00|0|DINHEIRO|14/03/2026|14/03/2026"_s,
                                u"JOAO|125,00|0|DINHEIRO|02/03/2026|02/03/2026"_s,
                                u"JOAO|125,00|30|DINHEIRO|02/03/2026|01/04/2026"_s,
                                u"JOAO|70,00|0|DINHEIRO|11/03/2026|11/03/2026"_s}));
    // The row of customers without a city opens theirs.
    seen.clear();
    tests::dialogs().onModal(u"TfrmRelacaoDeTitulos"_s, look);
    w.qryLista->setRecNo(1);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(seen, (QStringList{QString(), u"PEDRO|50,00||CHEQUE|10/03/2026|"_s}));
}

// A customer whose city was left empty and one who has none are one row,
// as the titles of that row are those of both.
void tst_VendasClasses::customersWithoutACityAreOneRow()
{
    tests::exec(u"insert into cadcliente (codcli, cliente, cidade) values (13, 'LUCAS', '')"_s);
    salesfixture::order(1008, 13, 2, march(8), march(8), {{100, 1, 20}});
    salesfixture::title(1008, 13, 20, 1, 1, march(8), march(8));
    TfrmAnaliseVendaPorCidade w;
    marchOf(w);
    const QStringList rows = gridRows(w.DBGrid1);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first().section(u'|', 0, 2), u"|70,00|2"_s);
    QStringList seen;
    tests::dialogs().onModal(u"TfrmRelacaoDeTitulos"_s, [&](QDialog *d) {
        seen << gridRows(static_cast<TfrmRelacaoDeTitulos *>(d)->DBGrid1);
        return int(QDialog::Rejected);
    });
    w.qryLista->setRecNo(1);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(seen, (QStringList{u"PEDRO|50,00||CHEQUE|10/03/2026|"_s,
                                u"LUCAS|20,00|0|DINHEIRO|08/03/2026|08/03/2026"_s}));
}

void tst_VendasClasses::emptyPeriodRefusesPrintAndDrill()
{
    TfrmVendasPorDepartamento w;
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblQtde->text(), u"0"_s);
    QCOMPARE(w.lblValor->text(), u"0,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnImprimir->click();
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Não há vendas nesse período."_s,
                                                        u"Não existem vendas selecionadas nesse período."_s}));
    TfrmAnaliseVendaPorCidade city;
    tests::dialogs().answer(Button::Ok);
    city.btnImprimir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não há vendas nesse período."_s});
}

TARVELO_TEST_MAIN(tst_VendasClasses)
#include "tst_vendasclasses.moc"
