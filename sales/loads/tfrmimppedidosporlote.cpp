/*
 * Finds loads by the start of their name and prints one load's orders, their observations or its
 * products. Typing in Edit1 rereads qryLotes, and the grid's current row is the load the three
 * menu actions work on. Each action goes through openForLoad, which runs the action's own query
 * for that load, and then hands the open rows, with the load's code and name, to a print function
 * of loads.
 */
#include "sales/loads/tfrmimppedidosporlote.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"
#include "sales/loads/loadprints.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Has no test for open loads: closed ones and those in production can be printed too, and
// dtconclusao and codos are shown to tell them apart. codlote orders loads of the same name.
constexpr auto kLoads = R"sql(
select codlote, lote, datalote, dtconclusao, codos
from cadlote
where lote like :lote
order by lote, codlote)sql";

} // namespace

TfrmImpPedidosPorLote::TfrmImpPedidosPorLote(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Impressão de Pedidos por Lote"_s);
    qryLotes = dataset(u"qryLotes"_s, QString::fromLatin1(kLoads));
    qryLotes->setShownRows(QStringLiteral("cadlote"), QStringLiteral("codlote"));
    qryPedidos = dataset(u"qryPedidos"_s, QString::fromLatin1(loads::kOrdersToPrint));
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"), QStringLiteral("p"));
    qryObs = dataset(u"qryObs"_s, QString::fromLatin1(loads::kObservationsToPrint));
    qryObs->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"), QStringLiteral("p"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(loads::kProductsOfOrders));
    qryItens->setShowsNoRows(QStringLiteral("totais por grupo"));

    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryLotes, {gridColumn(u"codlote"_s, u"Cód. Lote"_s, 70),
                                   gridColumn(u"lote"_s, u"Lote"_s, 300),
                                   gridColumn(u"datalote"_s, u"Dt. Lote"_s, 80),
                                   gridColumn(u"dtconclusao"_s, u"Dt. Conclusão"_s, 90),
                                   gridColumn(u"codos"_s, u"O. S."_s, 60)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // menuItem uses DBGrid1 as parent and host, so the grid must exist by now; the menu lists the
    // items in the order of these calls.
    ImprimirLote1 = menuItem("ImprimirLote1", u"Imprimir Lote"_s);
    ImprimirObservacoes1 = menuItem("ImprimirObservacoes1", u"Imprimir Observações dos Pedidos"_s);
    ImprimirItens1 = menuItem("ImprimirItens1", u"Imprimir Itens do Carregamento "_s);

    setClientSize(640, 420);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Form{{u"Digite a Descrição do Lote Desejado", Edit1}}, DBGrid1}.attachTo(Panel2);
    // A click anywhere on the header closes the window, as its button does.
    Panel1->installEventFilter(this);

    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit1Change(); }); });
    connect(ImprimirLote1, &QAction::triggered, this, [this] { guarded([this] { ImprimirLote1Click(); }); });
    connect(ImprimirObservacoes1, &QAction::triggered, this,
            [this] { guarded([this] { ImprimirObservacoes1Click(); }); });
    connect(ImprimirItens1, &QAction::triggered, this, [this] { guarded([this] { ImprimirItens1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Does the first read: qryLotes has not been opened before this, and textChanged does not fire
    // until the text changes.
    Edit1Change();
}

QAction *TfrmImpPedidosPorLote::menuItem(const char *name, const QString &caption)
{
    auto *item = new QAction(caption, DBGrid1);
    item->setObjectName(QString::fromLatin1(name));
    DBGrid1->addAction(item);
    return item;
}

bool TfrmImpPedidosPorLote::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the press here, so Panel1 does not handle it after the close. Other
    // events go on to the base class.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return TfrmModelo::eventFilter(watched, event);
}

void TfrmImpPedidosPorLote::Edit1Change()
{
    qryLotes->Close();
    qryLotes->bind(u"lote"_s, likePrefix(Edit1->text()));
    qryLotes->Open();
}

// Reads the given query for the load under the cursor. false means there is no such load and the
// query was left as it was, perhaps still holding an earlier load's rows, so callers test the
// result first.
bool TfrmImpPedidosPorLote::openForLoad(Query *query)
{
    if (!qryLotes->Active() || qryLotes->IsEmpty())
        return false;
    query->Close();
    query->bind(u"codlote"_s, qryLotes->FieldByName(u"codlote"_s).value());
    query->Open();
    return true;
}

void TfrmImpPedidosPorLote::ImprimirLote1Click()
{
    if (!Ask(this, u"Deseja realmente imprimir esses pedidos desse lote?"_s, titles::Atencao))
        return;
    // The order matters: IsEmpty says something about this load only once openForLoad has run the
    // query for it.
    if (!openForLoad(qryPedidos) || qryPedidos->IsEmpty()) {
        Warn(this, u"Não há pedidos nesse lote."_s, titles::Atencao);
        return;
    }
    loads::printLoadOrders(this, QueryRows(*qryPedidos),
                           {qryLotes->FieldByName(u"codlote"_s).AsString(),
                            qryLotes->FieldByName(u"lote"_s).AsString()});
}

void TfrmImpPedidosPorLote::ImprimirObservacoes1Click()
{
    if (!Ask(this, u"Deseja realmente imprimir as oberservações desses pedidos desse lote?"_s,
             titles::Atencao))
        return;
    // One message covers three cases: no load in the list, a load without orders, and orders that
    // hold no observation.
    if (!openForLoad(qryObs) || qryObs->IsEmpty()) {
        Warn(this, u"Não há pedidos nesse lote ou observações a serem impressas."_s, titles::Atencao);
        return;
    }
    loads::printOrderObservations(this, QueryRows(*qryObs),
                                  {qryLotes->FieldByName(u"codlote"_s).AsString(),
                                   qryLotes->FieldByName(u"lote"_s).AsString()});
}

void TfrmImpPedidosPorLote::ImprimirItens1Click()
{
    // Unlike the other two, this print asks no question first and gives no message when the list
    // holds no load.
    if (!openForLoad(qryItens))
        return;
    loads::printProductsOfOrders(this, QueryRows(*qryItens),
                                 {qryLotes->FieldByName(u"codlote"_s).AsString(),
                                  qryLotes->FieldByName(u"lote"_s).AsString()});
}

TARVELO_REGISTER_WINDOW(TfrmImpPedidosPorLote)
