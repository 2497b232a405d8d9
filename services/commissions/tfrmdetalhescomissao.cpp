/*
 * Shows the item lines of one order with the commission on each, and changes a line's percentage
 * from the grid's context menu. The constructor builds the controls and leaves the order unset;
 * prepare then binds the order number to both queries and opens them. A change goes through
 * services::setLinePercent, after which both queries are read again with the number still bound
 * and the grid goes back to the same line.
 */
#include "services/commissions/tfrmdetalhescomissao.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "services/commissions/commissionrules.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kLines = R"sql(
select i.numped, i.codprod, pr.descricao, i.qt, pr.referencia, i.punit, pr.und, i.vldesc,
       i.coditem, i.vlliq, i.ptabela, i.vlcomissao, (i.vlcomissao * 100) / i.vlliq perc_comiss
from pedidoitens i
join cadprod pr on pr.codprod = i.codprod
join pedido p on p.numped = i.numped
where i.numped = :numped
order by i.coditem
)sql";

// The sum is null when the order has no lines; ifnull turns that into 0.
constexpr auto kTotal = R"sql(
select ifnull(sum(vlcomissao), 0) total from pedidoitens where numped = :numped
)sql";

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmDetalhesComissao::TfrmDetalhesComissao(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Detalhes do Pedido:"_s);
    // Must run first: layOut and the connections below use the button, grid and action created
    // here.
    createControls();
    layOut();
    onClick(btnSair, &TfrmDetalhesComissao::btnSairClick);
    connect(AlterarComisso1, &QAction::triggered, this,
            [this] { guarded([this] { AlterarComisso1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmDetalhesComissao::createControls()
{
    qryItensPedido = dataset(u"qryItensPedido"_s, QString::fromLatin1(kLines));
    qryItensPedido->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                                 QStringLiteral("i"));
    qryComissao = dataset(u"qryComissao"_s, QString::fromLatin1(kTotal));
    qryComissao->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    lblValor = label("lblValor");
    QFont bold = lblValor->font();
    bold.setBold(true);
    lblValor->setFont(bold);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    const QBrush cream(QColor(0xff, 0xfb, 0xf0));
    GridColumn percent = gridColumn(u"perc_comiss"_s, u"% Comissão"_s, 90, kMoney);
    percent.background = cream;
    GridColumn commission = gridColumn(u"vlcomissao"_s, u"Vl. Comissão"_s, 90, kMoney);
    commission.background = cream;
    DBGrid1->setDataset(qryItensPedido,
                        {gridColumn(u"codprod"_s, u"Código"_s, 60),
                         gridColumn(u"referencia"_s, u"Referência"_s, 90),
                         gridColumn(u"descricao"_s, u"Descricao"_s, 220),
                         gridColumn(u"und"_s, u"UND"_s, 40),
                         gridColumn(u"qt"_s, u"Qtde"_s, 60),
                         gridColumn(u"punit"_s, u"Pr. Unit"_s, 80, u"##,##0.000"_s),
                         gridColumn(u"vlliq"_s, u"Vl Total"_s, 90, kMoney), percent, commission});
    // Under this policy Qt builds the right-click menu from the actions added to the grid; being
    // the grid's child is not enough, hence the addAction below.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    AlterarComisso1 = new QAction(u"Alterar Comissão"_s, DBGrid1);
    AlterarComisso1->setObjectName(u"AlterarComisso1"_s);
    DBGrid1->addAction(AlterarComisso1);
}

void TfrmDetalhesComissao::layOut()
{
    setClientSize(860, 400);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{u"Valor:", lblValor, Stretch{}}, DBGrid1}.attachTo(Panel2);
}

void TfrmDetalhesComissao::prepare(const CommissionOrder &order)
{
    m_order = order;
    setWindowTitle(u"Detalhes do Pedido: "_s + QString::number(order.numped) + u" - "_s + order.cliente);
    // The value arrives with the order and is not read by the queries, so changing a line's
    // percentage leaves this label as it is.
    lblValor->setText(FormatFloat(kMoney, order.vlliquido));
    for (Query *query : {qryItensPedido, qryComissao}) {
        query->Close();
        query->bind(u"numped"_s, order.numped);
        query->Open();
    }
}

void TfrmDetalhesComissao::AlterarComisso1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    // Taken before the queries are reopened, because the reopened query no longer stands on the
    // chosen line; Locate needs it at the end.
    const qint64 coditem = qryItensPedido->FieldByName(u"coditem"_s).AsInteger();
    const auto percent = services::askPercent(this, u"Comissão"_s, u"Informe o percentual de comissão"_s);
    if (!percent)
        return;
    if (!services::setLinePercent(coditem, *percent, true))
        Warn(this, u"A comissão deste item já foi paga e não pode ser alterada."_s, titles::Atencao);
    // Reached after a refusal as well as after a change, so the grid shows what is stored in both
    // cases. The order number bound in prepare is used again.
    qryComissao->Close();
    qryComissao->Open();
    qryItensPedido->Close();
    qryItensPedido->Open();
    qryItensPedido->Locate(u"coditem"_s, coditem);
}

void TfrmDetalhesComissao::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDetalhesComissao)
