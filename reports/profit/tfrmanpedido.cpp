/*
 * Shows the lines of one order with their stored profit, the customer and dates above the grid and
 * the order's totals below it. A single statement feeds all of it: each row carries its line's
 * figures and repeats those of the order and customer, so the grid and the labels share qryPedido.
 * The constructor only builds and binds the window; nothing is read until prepare receives the
 * order number.
 */
#include "reports/profit/tfrmanpedido.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Each line of the order with the order's own figures beside it; the order's
// profit percentages come back as perlucro_1 and perlucroreal_1.
constexpr auto kLines = R"sql(
select i.codprod, pr.descricao, i.punit, i.pcusto, i.ptabela, i.qt, i.vlliq, i.vllucro, i.perlucro,
       i.vllucroreal, i.perlucroreal, i.vldesc, i.vlcomissao,
       c.codcli, c.cliente, c.bairro, c.cidade, c.tel1, c.tel2,
       p.numped, p.dtfatura, p.dtpedido, p.perlucro perlucro_1, p.perlucroreal perlucroreal_1,
       p.vlpcustovenda, p.vlpcustovendareal, p.vltotal, p.vldesconto, p.percdesconto, p.vlliquido
from pedidoitens i
join cadcliente c on c.codcli = i.codcli
join cadprod pr on pr.codprod = i.codprod
join pedido p on p.numped = i.numped
where p.numped = :numped
order by i.coditem
)sql";

const QString MoneyMask = u"##,##0.00"_s;
const QString PercentMask = u"##,##0.000 %"_s;

} // namespace

TfrmAnPedido::TfrmAnPedido(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise do Pedido"_s);
    qryPedido = dataset(u"qryPedido"_s);
    qryPedido->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                            QStringLiteral("i"));
    // Pads the product code to at least two digits, so 7 reads 07 and 123 stays as it is.
    qryPedido->setDisplayFormat(u"codprod"_s, u"00"_s);
    for (const char *field : {"punit", "pcusto", "ptabela", "vlliq", "vllucro", "vllucroreal", "vldesc", "vlcomissao",
                              "vlpcustovenda", "vlpcustovendareal", "vltotal", "vldesconto", "vlliquido"})
        qryPedido->setDisplayFormat(QString::fromLatin1(field), MoneyMask);
    // These are the line's own percentages, shown in the grid with a percent sign. The order's
    // percentages have other names in the statement, because both sets stand in the same row and
    // are looked up by name.
    for (const char *field : {"perlucro", "perlucroreal"})
        qryPedido->setDisplayFormat(QString::fromLatin1(field), PercentMask);
    // The order's percentages carry no sign in the mask, since their captions already begin with
    // one.
    for (const char *field : {"perlucro_1", "perlucroreal_1"})
        qryPedido->setDisplayFormat(QString::fromLatin1(field), u"##,##0.000"_s);
    // This label has an empty caption, so the sign in the mask is what marks the figure as a
    // percentage.
    qryPedido->setDisplayFormat(u"percdesconto"_s, u"##,##0.00 %"_s);

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    // Lays the items out left to right, perRow pairs to a row, each pair using two grid columns.
    // With perRow 3, item 4 (Cidade) goes to row 4 / 3 = 1, its caption in column (4 % 3) * 2 = 2
    // and its value in column 3. The order of the items alone decides their places; perRow must
    // not be zero.
    const auto pairs = [this](QGridLayout *grid, const QList<std::tuple<QString, const char *, const char *>> &items,
                              int perRow) {
        int n = 0;
        for (const auto &[caption, name, field] : items) {
            grid->addWidget(new QLabel(caption, Panel2), n / perRow, (n % perRow) * 2);
            QLabel *value = boundLabel(name, qryPedido, QString::fromLatin1(field));
            value->setMinimumWidth(100);
            grid->addWidget(value, n / perRow, (n % perRow) * 2 + 1);
            ++n;
        }
        // The first column after the last pair takes the spare width: for three pairs, columns 0
        // to 5 are used and 6 stretches.
        grid->setColumnStretch(perRow * 2, 1);
    };
    auto *top = new QGridLayout;
    pairs(top,
          {{u"Cliente:"_s, "lblCliente", "cliente"}, {u"Código.:"_s, "lblCodigo", "codcli"},
           {u"Pedido....:"_s, "lblPedido", "numped"}, {u"Bairro.:"_s, "lblBairro", "bairro"},
           {u"Cidade:"_s, "lblCidade", "cidade"}, {u"Dt. Fatura:"_s, "lblDtFatura", "dtfatura"},
           {u"Tel. 1..:"_s, "lblTel1", "tel1"}, {u"Tel. 2..:"_s, "lblTel2", "tel2"},
           {u"Dt. Pedido:"_s, "lblDtPedido", "dtpedido"}},
          3);
    bodyLayout()->insertLayout(0, top);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryPedido,
                      {gridColumn(u"codprod"_s, u"Código"_s, 60), gridColumn(u"descricao"_s, u"Descrição"_s, 220),
                       gridColumn(u"punit"_s, u"Pr. Unit."_s, 80), gridColumn(u"pcusto"_s, u"Pr. Custo"_s, 80),
                       gridColumn(u"ptabela"_s, u"Pr. Tabela"_s, 80), gridColumn(u"qt"_s, u"Qtde"_s, 60),
                       gridColumn(u"vlliq"_s, u"Vl. Liquido"_s, 85), gridColumn(u"vllucro"_s, u"Vl. Lucro"_s, 85),
                       gridColumn(u"perlucro"_s, u"% Lucro"_s, 85),
                       gridColumn(u"vllucroreal"_s, u"Vl Lucro Real"_s, 90),
                       gridColumn(u"perlucroreal"_s, u"% Lucro Real"_s, 90),
                       gridColumn(u"vldesc"_s, u"Vl. Desconto"_s, 85),
                       gridColumn(u"vlcomissao"_s, u"Comissão"_s, 80)});
    auto *bottom = new QGridLayout;
    // Eight items at two a row make four rows. The discount percentage has an empty caption but
    // still counts as item 6, which keeps Valor Líquido beside it in the last row.
    pairs(bottom,
          {{u"% Lucro:"_s, "lblPerLucro", "perlucro_1"}, {u"% Lucro Real:"_s, "lblPerLucroReal", "perlucroreal_1"},
           {u"Custo Venda:"_s, "lblCustoVenda", "vlpcustovenda"},
           {u"Custo Venda Real:"_s, "lblCustoVendaReal", "vlpcustovendareal"},
           {u"Sub-total:"_s, "lblSubTotal", "vltotal"}, {u"Vl Desconto:"_s, "lblVlDesconto", "vldesconto"},
           {QString(), "lblPercDesconto", "percdesconto"}, {u"Valor Líquido:"_s, "lblValorLiquido", "vlliquido"}},
          2);
    footerLayout()->addLayout(bottom, 1);
    setClientSize(1180, 560);

    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Entry point for the window that opens this one. The statement starts from the order's lines with
// inner joins, so an order without lines returns no row and leaves the customer and total labels
// without data too.
void TfrmAnPedido::prepare(const OrderProfit &order)
{
    reopen(qryPedido, QString::fromUtf8(kLines), {{u"numped"_s, order.numped}});
}

TARVELO_REGISTER_WINDOW(TfrmAnPedido)
