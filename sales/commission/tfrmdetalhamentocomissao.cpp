/*
 * Shows the titles that make up one salesperson's commission and prints them. The constructor only
 * builds the controls and leaves the query closed; prepare() then binds the salesperson and the
 * period, opens the query and sums its rows. The rows stay in qryDetalhe and the sums in m_venda
 * and m_comissao, and printing reads both as prepare() left them, without searching again.
 */
#include "sales/commission/tfrmdetalhamentocomissao.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "sales/commission/commissionpayout.h"
#include "sales/commission/commissionprint.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;

namespace {

// Changes copies of the label's font and palette and sets them back, so the rest of the style is
// kept. The same label is returned, which lets a call wrap its creation.
QLabel *maroon(QLabel *label)
{
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    label->setPalette(palette);
    return label;
}

} // namespace

TfrmDetalhamentoComissao::TfrmDetalhamentoComissao(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(QStringLiteral("Detalhamento da Comissão"));
    createControls();
    // Comes after createControls(), since the layout takes the pointers that are null until then.
    layOut();
    onClick(btnImprimir, &TfrmDetalhamentoComissao::btnImprimirClick);
    onClick(btnSair, &TfrmDetalhamentoComissao::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmDetalhamentoComissao::createControls()
{
    const QString money = QStringLiteral("##,##0.00");
    qryDetalhe = dataset(QStringLiteral("qryDetalhe"), QString::fromLatin1(sales::kCommissionTitles));
    qryDetalhe->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                             QStringLiteral("r"));
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    lblVendedor = maroon(label("lblVendedor"));
    lblPeriodo = maroon(label("lblPeriodo"));
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryDetalhe,
                        {gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                         gridColumn(QStringLiteral("codcli"), QStringLiteral("Cod.Cli."), 60),
                         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 240),
                         gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 90, money),
                         gridColumn(QStringLiteral("perc"), QStringLiteral("Perc."), 80,
                                    QStringLiteral("##,##0.00 %")),
                         gridColumn(QStringLiteral("comissao"), QStringLiteral("Comissão"), 90, money),
                         gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120)});
    lblVenda = maroon(label("lblVenda"));
    lblComissao = maroon(label("lblComissao"));
}

void TfrmDetalhamentoComissao::layOut()
{
    setClientSize(820, 440);
    using namespace layout;
    LayOutHeaderButtons({btnImprimir, btnSair});
    VBox{HBox{u"Vendedor:", lblVendedor, u"Período:", lblPeriodo, Stretch{}}, DBGrid1,
         HBox{u"Venda:", lblVenda, u"Comissão:", lblComissao, Stretch{}}}
        .attachTo(Panel2);
}

void TfrmDetalhamentoComissao::prepare(const CommissionDetail &detail)
{
    // Kept whole because the printout later needs the name and the period's texts, which the query
    // does not hold.
    m_detail = detail;
    lblVendedor->setText(detail.nome);
    lblPeriodo->setText(detail.d1 + QStringLiteral(" a ") + detail.d2);
    qryDetalhe->Close();
    // The period comes in two forms: first and last are the values the query compares, d1 and d2
    // the texts shown and printed.
    qryDetalhe->bind(QStringLiteral("codfunc"), detail.codfunc)
        .bind(QStringLiteral("d1"), detail.first)
        .bind(QStringLiteral("d2"), detail.last);
    qryDetalhe->Open();
    // Both sums start again from zero, or a second prepare() would add its rows to those of the
    // earlier salesperson.
    m_venda = Money();
    m_comissao = Money();
    const QueryRows rows(*qryDetalhe);
    for (int row = 0; row < rows.count(); ++row) {
        // Each row becomes Money before it is added, so the sum itself is not carried in floating
        // point. Titles of 100.00 and 50.00 with commissions of 3.00 and 1.50 give 150.00 and
        // 4.50.
        m_venda += Money::fromDouble(rows.value(row, QStringLiteral("Valor")).toDouble());
        m_comissao += Money::fromDouble(rows.value(row, QStringLiteral("comissao")).toDouble());
    }
    lblVenda->setText(FormatFloat(QStringLiteral("##,##0.00"), m_venda));
    lblComissao->setText(FormatFloat(QStringLiteral("##,##0.00"), m_comissao));
}

void TfrmDetalhamentoComissao::btnImprimirClick()
{
    // The sums passed are those taken from these same rows, so the printed totals agree with the
    // labels on the window.
    sales::printCommissionTitles(this, QueryRows(*qryDetalhe),
                                 {m_detail.nome, {m_detail.d1, m_detail.d2}, m_venda, m_comissao});
}

void TfrmDetalhamentoComissao::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDetalhamentoComissao)
