/*
 * Shows one product's billed sales and receipts of a period as a single list in the order of the
 * days. The product arrives through prepare, which keeps its code in m_codprod and searches at
 * once; before that the code is 0. btnPesquisarClick loads qryPerformance from that code and the
 * two date fields, then takes the description for the label from the result. RedSales reads the
 * same dataset while the grid paints, to tell the sales from the receipts.
 */
#include "reports/products/tfrmanaliseperformance.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A sale is a billed order counted in statistics, a receipt an incoming
// invoice of a type ending in 'B' (the physical stock's); one row each, with
// the quantity of all its lines of the product.
constexpr auto kMovements = R"sql(
select s.data, s.pednota, s.origem, s.entradas, s.saida, pr.codprod, pr.descricao
from (select p.dtfatura data, p.numped pednota, c.cliente origem, cast(0 as decimal(15, 3)) entradas,
             cast(-sum(i.qt) as decimal(15, 3)) saida
      from pedidoitens i
      join pedido p on p.numped = i.numped
      left join cadcliente c on c.codcli = p.codcli
      where i.codprod = :codprod and p.dtfatura between :d1 and :d2 and p.Estatistica = 'S'
      group by p.numped, p.dtfatura, c.cliente
      union
      select min(ni.dtentrada), n.numnota, f.fornecedor, cast(sum(ni.qtent) as decimal(15, 3)),
             cast(0 as decimal(15, 3))
      from nfentradasitens ni
      join nfentradas n on n.numtransent = ni.numtransent
      left join cadfornec f on f.codfornec = n.codfornec
      where ni.codprod = :codprod and n.dtentrada between :d1 and :d2 and n.tipo like '%B'
        and n.QtItens is not null
      group by n.numtransent, n.numnota, f.fornecedor) s
join cadprod pr on pr.codprod = :codprod
order by s.data, s.pednota
)sql";

// A sale (a negative quantity out) in red.
class RedSales : public QStyledItemDelegate
{
public:
    // The parent owns the delegate; the dataset is only borrowed and has to outlive the painting
    // of the grid.
    RedSales(QObject *parent, Query *list) : QStyledItemDelegate(parent), m_list(list) {}

protected:
    // The base class goes first because it fills the palette from the model and could overwrite a
    // colour set earlier. The test looks at the row's saida whatever cell is painted, so the whole
    // row turns red: a sale of 3 units has saida -3 and is red, a receipt has 0 and keeps its
    // colour.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // With the dataset closed, or without that field, out is null and the cell keeps its usual
        // colours.
        const Field *out = m_list->Active() ? m_list->FindField(u"saida"_s) : nullptr;
        if (out && m_list->valueAt(index.row(), out->index()).toDouble() < 0)
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    Query *m_list;
};

} // namespace

TfrmAnalisePerformance::TfrmAnalisePerformance(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Performance"_s);
    qryPerformance = dataset(u"qryPerformance"_s);
    // The last argument is the alias cadprod has in kMovements; the two have to change together.
    qryPerformance->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                                 QStringLiteral("pr"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::Last60Days, u"Data do Período:"_s);
    addLabel(u"Descrição:"_s);
    lblDescricao = addLabel(QString());
    lblDescricao->setObjectName(u"lblDescricao"_s);
    QFont bold = lblDescricao->font();
    bold.setBold(true);
    lblDescricao->setFont(bold);
    lblDescricao->setMinimumWidth(240);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryPerformance,
                      {gridColumn(u"data"_s, u"Data"_s, 90), gridColumn(u"pednota"_s, u"Numero"_s, 80),
                       gridColumn(u"origem"_s, u"Origem/Destino"_s, 300),
                       gridColumn(u"entradas"_s, u"Emissão"_s, 90), gridColumn(u"saida"_s, u"Saída"_s, 90)});
    // A Qt view does not take ownership of its delegate, so the grid is also passed as the parent
    // that deletes it.
    DBGrid1->setItemDelegate(new RedSales(DBGrid1, qryPerformance));
    setClientSize(860, 520);

    onClick(btnSair, [this] { close(); });
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// An invalid code becomes 0, so that the query is bound to a number and not to null. The search
// can run straight away because the constructor has already filled the period.
void TfrmAnalisePerformance::prepare(const ProductPerformance &product)
{
    m_codprod = product.codprod.isValid() ? product.codprod : QVariant(0);
    btnPesquisarClick();
}

void TfrmAnalisePerformance::btnPesquisarClick()
{
    reopen(qryPerformance, QString::fromUtf8(kMovements),
           {{u"codprod"_s, m_codprod}, {u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}});
    // Each row carries the description through the join with cadprod, so the current one is
    // enough. A product without movements in the period gives no row, and the label goes blank
    // even though the product is registered.
    lblDescricao->setText(qryPerformance->IsEmpty() ? QString()
                                                    : qryPerformance->FieldByName(u"descricao"_s).AsString());
}

TARVELO_REGISTER_WINDOW(TfrmAnalisePerformance)
