/*
 * Shows one salesperson's unpaid commission for a period of billing dates, with order lines
 * grouped by order and product. The window that opens this one calls prepare, which keeps the
 * salesperson, fills in the dates and runs the first search. The salesperson has no box here, so
 * later searches vary only the period. Changing a percentage writes one line, searches again and
 * goes back to its row; printing takes the rows already loaded.
 */
#include "services/commissions/tfrmrelconfcomissao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "services/commissions/commissionprints.h"
#include "services/commissions/commissionrules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The order's salesperson chooses the rows; counted orders only. The row's
// line key is the first of the lines it groups.
constexpr auto kList = R"sql(
select straight_join min(i.coditem) coditem, p.numped, c.codcli, min(c.cliente) cliente,
       min(c.fantasia) fantasia, i.codfunc, min(f.nome) nome, pr.codprod, pr.descricao,
       min(pr.Referencia) Referencia, min(i.ptabela) ptabela, min(i.punit) punit,
       ((min(i.ptabela) - min(i.punit)) * 100) / min(i.punit) desconto, sum(i.qt) qt,
       sum(i.vlliq) vlliq, (sum(i.vlcomissao) * 100) / sum(i.vlliq) per_comiss,
       sum(i.vlcomissao) comissao
from pedido p
join pedidoitens i on i.numped = p.numped
join cadfunc f on f.codfunc = i.codfunc
join cadprod pr on pr.codprod = i.codprod
join cadcliente c on c.codcli = p.codcli
where p.dtfatura between :d1 and :d2 and p.Estatistica = 'S' and i.dtpagcomissao is null
  and p.codfunc = :codfunc
group by i.codfunc, pr.codprod, pr.descricao, p.numped, c.codcli
order by p.numped, pr.descricao, pr.codprod, i.codfunc
)sql";

const QString kMoney = u"##,##0.00"_s;

} // namespace

// Builds and connects the controls but runs no search: m_conference names no salesperson until
// prepare has been called.
TfrmRelConfComissao::TfrmRelConfComissao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Conferência de Comissão"_s);
    setClientSize(1200, 500);
    qryLista = dataset(u"qryLista"_s, QString::fromLatin1(kList));
    // A row here is a group of order lines, not one record of a table. Two lines of the same
    // product with totals of 100 and 50 and commissions of 5 and 1 become one row of 150 with a
    // commission of 6, which gives 6 * 100 / 150 = 4 percent.
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setIcon(Imagens(7));
    // The month to date is only the starting value; prepare writes the caller's period over it.
    std::tie(dt1, dt2) =
        addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::MonthToDate, u"Digite um período:"_s);
    SpeedButton3 = addButton(u"SpeedButton3"_s, u"Imprimir"_s);
    SpeedButton3->setIcon(Imagens(5));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnSair->setIcon(Imagens(6));
    headerLayout()->addStretch(1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"Vendedor(a):"_s, Panel2));
    lblVendedor = label("lblVendedor");
    QFont bold = lblVendedor->font();
    bold.setBold(true);
    lblVendedor->setFont(bold);
    bar->addWidget(lblVendedor);
    bar->addStretch(1);
    // Index 0 keeps the salesperson's name at the top of the body, above the grid.
    bodyLayout()->insertLayout(0, bar);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"numped"_s, u"Pedido"_s, 60),
                       gridColumn(u"codcli"_s, u"Cod.Cli."_s, 60),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 160),
                       gridColumn(u"fantasia"_s, u"Fantasia"_s, 110),
                       gridColumn(u"codprod"_s, u"Cod.Prod."_s, 70),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 180),
                       gridColumn(u"Referencia"_s, u"Referência"_s, 90),
                       gridColumn(u"ptabela"_s, u"Pr. Tabela"_s, 80, u"##,##0.000"_s),
                       gridColumn(u"punit"_s, u"Pr. Venda"_s, 80, u"##,##0.000"_s),
                       gridColumn(u"desconto"_s, u"% Desc."_s, 70, kMoney),
                       gridColumn(u"qt"_s, u"Qtde"_s, 60),
                       gridColumn(u"vlliq"_s, u"Total"_s, 90, kMoney),
                       gridColumn(u"per_comiss"_s, u"% Comissão"_s, 80, kMoney),
                       gridColumn(u"comissao"_s, u"Comissão"_s, 90, kMoney)});
    // With this policy Qt builds the context menu from the grid's own actions, so adding the
    // action to the grid is enough.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    AlterarPercentiualdeComisso1 = new QAction(u"Alterar Percentual de Comissão"_s, DBGrid1);
    AlterarPercentiualdeComisso1->setObjectName(u"AlterarPercentiualdeComisso1"_s);
    DBGrid1->addAction(AlterarPercentiualdeComisso1);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    onClick(btnSair, [this] { close(); });
    connect(AlterarPercentiualdeComisso1, &QAction::triggered, this,
            [this] { guarded([this] { AlterarPercentiualdeComisso1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The salesperson and both dates have to be in place before the search, which reads them from
// m_conference and the two boxes.
void TfrmRelConfComissao::prepare(const CommissionConference &conference)
{
    m_conference = conference;
    dt1->setText(conference.d1);
    dt2->setText(conference.d2);
    lblVendedor->setText(conference.nome);
    btnPesquisarClick();
}

void TfrmRelConfComissao::btnPesquisarClick()
{
    // The period comes from the boxes as they stand now, the salesperson from what prepare kept.
    reopen(qryLista, QString::fromLatin1(kList),
           {{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}, {u"codfunc"_s, m_conference.codfunc}});
    // The same masks as in the grid's columns, so a change here has to be made there too: three
    // decimals for unit prices, two for amounts and percentages.
    for (const char *field : {"ptabela", "punit"})
        qryLista->setDisplayFormat(QString::fromLatin1(field), u"##,##0.000"_s);
    for (const char *field : {"desconto", "vlliq", "per_comiss", "comissao"})
        qryLista->setDisplayFormat(QString::fromLatin1(field), kMoney);
}

// Changes the line whose key stands for the row, the lowest coditem of its group.
void TfrmRelConfComissao::AlterarPercentiualdeComisso1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // Read before the dialog and the new search, since the search replaces the rows it comes from.
    const qint64 coditem = qryLista->FieldByName(u"coditem"_s).AsInteger();
    const auto percent = services::askPercent(this, u"Alteração de Comissão"_s, u"Digite o Novo Percentual de Comissão"_s);
    if (!percent)
        return;
    // A refusal is only reported. The search below runs either way, and as it takes unpaid lines
    // only, a line paid in the meantime leaves the list.
    if (!services::setLinePercent(coditem, *percent, false))
        Warn(this, u"A comissão deste item já foi paga e não pode ser alterada."_s, titles::Atencao);
    btnPesquisarClick();
    // The key finds the row again because the new percentage changes neither the grouping nor the
    // lowest coditem in it.
    qryLista->Locate(u"coditem"_s, coditem);
}

// Prints from the loaded rows without a new search; the period and the salesperson's name for the
// heading come from the controls.
void TfrmRelConfComissao::SpeedButton3Click()
{
    services::printConference(this, QueryRows(*qryLista),
                              {dt1->typed(), dt2->typed(), lblVendedor->text()});
}

TARVELO_REGISTER_WINDOW(TfrmRelConfComissao)
