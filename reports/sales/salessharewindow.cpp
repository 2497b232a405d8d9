/*
 * Runs a search that fills a list of groups, adds its columns up into two header figures, and
 * redraws the charts from the result. The derived window supplies the statement, the drawing and
 * the print design, while this class fixes the order: list, figures, charts. Printing goes through
 * the same search first, then takes the rows from the list and the totals from the labels. The
 * count field decides whether the period found anything.
 */
#include "reports/sales/salessharewindow.h"

#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

// No search is run from here: listQuery and drawCharts are pure virtual, and the derived part of
// the object does not exist yet. `setup` is copied into m_setup because later searches still need
// its field names.
SalesShareWindow::SalesShareWindow(QWidget *owner, const Setup &setup) : ReportWindow(owner), m_setup(setup)
{
    setWindowTitle(setup.caption);
    qryVerifica = dataset(u"qryVerifica"_s);
    qryVerifica->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryLista = dataset(setup.listName);
    // Each group's share of the sales in the period.
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));

    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Today);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *listagem = addPage(PageControl1, "tsListagem", u"Listagem"_s);
    // Both labels read qryVerifica by the field names in `setup`, the same names btnPesquisarClick
    // uses when it fills that dataset.
    lblQtde = totalLabel(listagem, "lblQtde", qryVerifica, setup.countField, u"0"_s);
    lblValor = totalLabel(listagem, "lblValor", qryVerifica, setup.valueField, u"##,##0.00"_s);
    auto *figures = new QGridLayout;
    figures->addWidget(new QLabel(setup.countCaption, listagem), 0, 0);
    figures->addWidget(lblQtde, 0, 1);
    figures->addWidget(new QLabel(setup.valueCaption, listagem), 1, 0);
    figures->addWidget(lblValor, 1, 1);
    figures->setColumnStretch(2, 1);
    DBGrid1 = new DBGrid(listagem);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryLista, setup.columns);
    auto *box = new QVBoxLayout(listagem);
    box->addLayout(figures);
    box->addWidget(DBGrid1, 1);

    int n = 0;
    for (const QString &caption : setup.chartPages) {
        // Pages and views are numbered together from 1, so the first caption gives tsGrafico1 and
        // DBChart1.
        const QByteArray page_ = QByteArray("tsGrafico") + QByteArray::number(++n);
        const QByteArray view_ = QByteArray("DBChart") + QByteArray::number(n);
        QWidget *page = addPage(PageControl1, page_.constData(), caption);
        QChartView *view = chartView(page, view_.constData());
        (new QVBoxLayout(page))->addWidget(view);
        // The views are kept in the order of chartPages, so charts[0] belongs to the first
        // caption.
        charts.append(view);
    }
    setClientSize(820, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

qint64 SalesShareWindow::found() const
{
    if (!qryVerifica->Active() || qryVerifica->IsEmpty())
        return 0;
    return qryVerifica->FieldByName(m_setup.countField).AsInteger();
}

void SalesShareWindow::btnPesquisarClick()
{
    // The period's rows are summed once, into the groups; the header adds the groups up.
    const ListQuery list = listQuery();
    reopen(qryLista, list.sql, list.values);
    // Must run while qryLista is still open, since both sums are read from its rows. Groups
    // counting 3 and 5 orders give a header count of 8.
    openFigures(qryVerifica, {{m_setup.countField, qint64(columnSum(*qryLista, m_setup.listCountField))},
                              {m_setup.valueField, columnSum(*qryLista, m_setup.listValueField)}});
    // Only the list is closed; the header figures stay open and show the count that was found.
    if (found() < 1)
        qryLista->Close();
    // Called even when the list has just been closed, so each drawCharts has to cope with a
    // dataset that is not active.
    drawCharts();
}

void SalesShareWindow::btnImprimirClick()
{
    // Searching again makes the rows match the dates now in the period fields, even if they were
    // changed after the last search.
    btnPesquisarClick();
    if (found() == 0) {
        warnBox(u"Não há vendas nesse período."_s, this);
        return;
    }
    GraphicReport rv = report();
    // The report holds only a pointer to `rows`, so this local must stay alive until preview
    // returns.
    const QueryRows rows(*qryLista);
    rv.rows = &rows;
    rv.preview(this);
}

void SalesShareWindow::finishReport(GraphicReport &rv) const
{
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    rv.headerCentre = {ReportText(u"'Período: '+Param.D1+' a '+Param.D2"_s)};
    rv.totals = {{m_setup.countCaption, ReportTotal::Kind::Text, {}, {}, u"Param.QTDE"_s},
                 {m_setup.valueCaption, ReportTotal::Kind::Text, {}, {}, u"Param.VALOR"_s}};
    setUsualParams(rv, dt1, dt2);
    // The printout repeats the text of the labels, already formatted, so it shows the same figures
    // as the window. The labels must therefore be filled before a derived report() calls this.
    rv.setParam(u"QTDE"_s, lblQtde->text());
    rv.setParam(u"VALOR"_s, lblValor->text());
}
