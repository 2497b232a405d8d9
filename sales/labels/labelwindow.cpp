/*
 * Builds and wires the controls that the label screens have in common, and carries out removal and
 * exit. A derived window calls createCommonControls() first, gives qryEtiquetas its SQL, then
 * calls connectCommon(), which uses the buttons and menu made before. The station and the kind are
 * fixed at construction, and each removal here is limited by that station.
 */
#include "sales/labels/labelwindow.h"

#include "platform/dialogs.h"
#include "sales/labels/labelrows.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using platform::Button;
using platform::Icon;

LabelWindow::LabelWindow(QWidget *owner, labels::Kind kind)
    : TfrmModelo(owner), m_station(labels::workstation()), m_kind(kind)
{
}

void LabelWindow::createCommonControls(const QList<platform::GridColumn> &columns)
{
    qryEtiquetas = dataset(QStringLiteral("qryEtiquetas"));
    qryEtiquetas->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryEtiquetas, columns);
    PopupMenu1 = new QMenu(DBGrid1);
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    btnImprimir = button("btnImprimir", QStringLiteral("Imprimir"), 5);
    LayOutHeaderButtons({btnNovo, btnCancelar, btnSair});
}

void LabelWindow::connectCommon()
{
    onClick(btnSair, &LabelWindow::btnSairClick);
    connect(Excluir1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Excluir1Click(); }); });
    // Qt reports this position in the viewport's coordinates for a scrolling view, so it is mapped
    // from the viewport; mapping from the grid itself would shift the menu by the header's size.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void LabelWindow::setCollecting(bool collecting, const QList<QWidget *> &entry)
{
    for (QWidget *control : entry)
        control->setEnabled(collecting);
    btnCancelar->setEnabled(collecting);
    btnNovo->setEnabled(!collecting);
}

// All the labels of this kind of the product on the grid's row.
void LabelWindow::Excluir1Click()
{
    if (qryEtiquetas->IsEmpty())
        return;
    // The product is taken from the grid's current row, so it must be read before readGrid()
    // reopens the query.
    labels::removeProduct(qryEtiquetas->FieldByName(QStringLiteral("codprod")).value(), m_kind, m_station);
    readGrid();
}

void LabelWindow::btnSairClick()
{
    // This removes the station's rows of both kinds, not just m_kind. With any other answer the
    // rows stay in the table, and the window closes either way.
    if (platform::Ask(nullptr, QStringLiteral("Deseja excluir as etiquetas"), platform::titles::Atencao, platform::Preset::No))
        labels::removeAll(m_station);
    close();
}
