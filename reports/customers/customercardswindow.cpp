/*
 * Builds the shared parts of a customer list window: a list page, a details page and the buttons
 * that move between customers. The grid, the detail fields and the Prior and Next buttons all work
 * on qryLista, so its current row is what keeps them in step. A derived window calls createParts
 * first, as it makes the layout that createGrid adds to, and then createGrid and createDetails.
 */
#include "reports/customers/customercardswindow.h"

#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

CustomerCardsWindow::CustomerCardsWindow(QWidget *owner) : ReportWindow(owner)
{
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                           QStringLiteral("c"));
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    tsListagem = addPage(PageControl1, "tsListagem", u"Listagem"_s);
    tsDetalhes = addPage(PageControl1, "tsDetalhes", u"Detalhes"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
}

// Each entry of order is the address of a button member, filled in here; the list's order is the
// order in the header. btnAnterior, btnProximo and btnSair have to be in it, because their clicks
// are connected below. btnImprimir gets its name and caption but no action here.
void CustomerCardsWindow::createParts(const QList<QPushButton **> &order, QPushButton *&search,
                                      const QString &searchName, const QString &searchCaption,
                                      const QString &datesCaption)
{
    const QHash<QPushButton **, std::pair<QString, QString>> captions{
        {&btnAnterior, {u"btnAnterior"_s, u"Anterior"_s}},
        {&btnProximo, {u"btnProximo"_s, u"Próximo"_s}},
        {&btnImprimir, {u"btnImprimir"_s, u"Imprimir"_s}},
        {&btnSair, {u"btnSair"_s, u"Sair"_s}},
    };
    for (QPushButton **button : order)
        *button = addButton(captions.value(button).first, captions.value(button).second);
    headerLayout()->addStretch(1);

    auto *dates = new QHBoxLayout;
    // search is a reference to the caller's own pointer, so the derived window holds the button
    // after this call and connects its click itself.
    search = new QPushButton(searchCaption, tsListagem);
    search->setObjectName(searchName);
    dates->addWidget(search);
    if (!datesCaption.isEmpty())
        dates->addWidget(new QLabel(datesCaption, tsListagem));
    MaskEdit1 = new DateEdit(tsListagem);
    MaskEdit1->setObjectName(u"MaskEdit1"_s);
    MaskEdit2 = new DateEdit(tsListagem);
    MaskEdit2->setObjectName(u"MaskEdit2"_s);
    dates->addWidget(MaskEdit1);
    dates->addWidget(MaskEdit2);
    dates->addStretch(1);
    // This layout goes on the page now and is filled further by createGrid, which puts the grid
    // under the row of dates.
    auto *page = new QVBoxLayout(tsListagem);
    page->addLayout(dates);

    onClick(btnAnterior, [this] { qryLista->Prior(); });
    onClick(btnProximo, [this] { qryLista->Next(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void CustomerCardsWindow::createGrid(const QList<GridColumn> &columns)
{
    DBGrid1 = new DBGrid(tsListagem);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryLista, columns);
    customers::stripeRows(DBGrid1);
    // The cast relies on the QVBoxLayout made in createParts; without that call the page has no
    // such layout. The stretch of 1 gives the grid the spare height.
    static_cast<QVBoxLayout *>(tsListagem->layout())->addWidget(DBGrid1, 1);
    connect(DBGrid1, &DBGrid::rowDoubleClicked, this, [this] { PageControl1->setCurrentWidget(tsDetalhes); });
}

void CustomerCardsWindow::createDetails(std::initializer_list<customers::DetailField> fields)
{
    customers::addDetailFields(tsDetalhes, qryLista, fields);
    // Brings the list page to the front again, whatever page was current while the parts were
    // made.
    PageControl1->setCurrentIndex(0);
}
