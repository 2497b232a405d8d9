/*
 * Shows the average stored profit per section over a billing period and, on a second page, the
 * averages per product of one section. The search button fills the section list; choosing a
 * section there runs the product query with its code and the dates then in the header, and turns
 * to the second page. Each list has its own dataset and reads the dates for itself.
 */
#include "reports/profit/tfrmanaliselucrosecao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/profit/profitkit.h"
#include "reports/sales/saleskit.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmAnaliseLucroSecao::TfrmAnaliseLucroSecao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Analise de Lucratividade por Seção"_s);
    qrySecao = dataset(u"qrySecao"_s);
    qrySecao->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryMedProd = dataset(u"qryMedProd"_s);
    qryMedProd->setShowsNoRows(QStringLiteral("médias por produto"));
    setAverageFormats(qrySecao, {});
    setAverageFormats(qryMedProd, u"##,##0.00"_s);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(edtDt1, edtDt2) = addPeriod(u"edtDt1"_s, u"edtDt2"_s, PeriodDefault::Today);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *secoes = addPage(PageControl1, "tsSecao", u"Relação de Seção"_s);
    grdSecao = new DBGrid(secoes);
    grdSecao->setObjectName(u"grdSecao"_s);
    grdSecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list type is spelled out because a bare braced list cannot be an operand of +. The
    // shared average columns follow the two that identify the section.
    grdSecao->setDataset(qrySecao, QList<GridColumn>{gridColumn(u"codsecao"_s, u"Código"_s, 60),
                                                     gridColumn(u"secao"_s, u"Seção"_s, 200)} +
                                       averageColumns({}));
    (new QVBoxLayout(secoes))->addWidget(grdSecao);
    grdMedProd = productAveragesGrid(addPage(PageControl1, "tsProdutos", u"Relação de Itens por Seção"_s),
                                     qryMedProd);
    setClientSize(1000, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    onRowChosen(grdSecao, [this] { grdSecaoDblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
    openWithSearch(btnPesquisar);
}

void TfrmAnaliseLucroSecao::btnPesquisarClick()
{
    // Closed before the dates are read: a date that is none stops the search
    // with the list left empty.
    qrySecao->Close();
    reopen(qrySecao, sectionAveragesSql(), {{u"d1"_s, edtDt1->date()}, {u"d2"_s, edtDt2->date()}});
}

void TfrmAnaliseLucroSecao::grdSecaoDblClick()
{
    // Without a current section there is no codsecao to bind, so the product list and the visible
    // page stay as they are.
    if (!qrySecao->Active() || qrySecao->IsEmpty())
        return;
    // Closed before the dates are read: a date that is none stops the search
    // with the list left empty.
    qryMedProd->Close();
    // The section comes from the current row and the period from the edits, so dates changed since
    // the section search apply to the products at once.
    reopen(qryMedProd, sectionProductAveragesSql(),
           {{u"d1"_s, edtDt1->date()},
            {u"d2"_s, edtDt2->date()},
            {u"codsecao"_s, qrySecao->FieldByName(u"codsecao"_s).value()}});
    // Index 1 is the product page, the second one added in the constructor. A search stopped by a
    // bad date does not get this far, and the section page stays in front.
    PageControl1->setCurrentIndex(1);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseLucroSecao)
