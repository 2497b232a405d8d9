/*
 * Supplies the production windows with their unit list, a right-click menu of main-window commands
 * and two settings from the parameters row. The settings are queried again on each call, so a
 * change to the row counts from the next call on.
 */
#include "stock/production/productionwindows.h"

#include "app/actionlist.h"
#include "app/parameters.h"
#include "app/tfrmpincipal.h"
#include "platform/data/query.h"

#include <QMenu>
#include <QWidget>

#include <memory>

namespace production {

QList<QPair<QString, QString>> unitChoices(int count)
{
    const QList<QPair<QString, QString>> all{
        {QStringLiteral("Centímetros"), QStringLiteral("CM")},
        {QStringLiteral("Litros"), QStringLiteral("L")},
        {QStringLiteral("Metros"), QStringLiteral("M")},
        {QStringLiteral("Metros Quadrados"), QStringLiteral("M2")},
        {QStringLiteral("Quilos"), QStringLiteral("KG")},
        {QStringLiteral("Unidades"), QStringLiteral("UN")},
        {QStringLiteral("Gramas"), QStringLiteral("GR")},
        {QStringLiteral("Miligramas"), QStringLiteral("MG")},
    };
    // The cut is taken from the front, so the list's order matters: 6 ends at Unidades, 8 also
    // gives Gramas and Miligramas.
    return all.mid(0, count);
}

QMenu *commandMenu(QWidget *widget, const QStringList &commands)
{
    auto *menu = new QMenu(widget);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    if (!frmPincipal)
        return menu;
    for (const QString &name : commands)
        menu->addAction(frmPincipal->Action1->action(name));
    // Qt emits customContextMenuRequested only under this policy; the point arrives in widget
    // coordinates and popup needs screen ones.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [menu, widget](const QPoint &at) { menu->popup(widget->mapToGlobal(at)); });
    return menu;
}

namespace {

QString parameter(const char *column)
{
    std::unique_ptr<platform::Query> row(ParametersColumns(column));
    row->Open();
    // Without a parameters row the empty string differs from "S", giving the old model and no
    // physical stock.
    return row->IsEmpty() ? QString() : row->fieldAt(0).AsString();
}

} // namespace

Model currentModel()
{
    return parameter("UsaMontagemNova") == u"S" ? Model::New : Model::Old;
}

bool movesPhysicalStock()
{
    return parameter("IncluiEstoque") == u"S";
}

} // namespace production
