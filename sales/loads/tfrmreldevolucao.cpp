/*
 * Shows what a load's trip should bring back and prints it. The constructor builds the controls
 * first, then reads the current load from the shared globals, opens the return query for it and
 * fills the labels from the rows. Printing works from the same query and the load kept in
 * m_codlote, so it needs no second read. Closing resets the shared load and employee codes.
 */
#include "sales/loads/tfrmreldevolucao.h"

#include "app/formlayout.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "sales/loads/loadprints.h"
#include "sales/loads/loads.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kEmployee = "select codfunc, nome from cadfunc where codfunc = :codfunc";
// One format for the grid columns, the dataset fields and the total, so that the same amount reads
// alike everywhere in the window.
const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmRelDevolucao::TfrmRelDevolucao(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Relação de Devolução"_s);
    qryDevolucao = dataset(u"qryDevolucao"_s, QString::fromLatin1(loads::kReturnList));
    qryDevolucao->setShownRows(QStringLiteral("loteitens"), QStringLiteral("CodItem"),
                               QStringLiteral("li"));
    qryDevolucao->setDisplayFormat(u"Preco"_s, kMoney);
    qryDevolucao->setDisplayFormat(u"vl_devolucao"_s, kMoney);
    qryFuncionario = dataset(u"qryFuncionario"_s, QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    lblLote = label("lblLote");
    lblLote->setMinimumWidth(260);
    lblVendedor = label("lblVendedor");
    lblVendedor->setMinimumWidth(220);
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryDevolucao, {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                       gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                                       gridColumn(u"qt_vendido"_s, u"Qt. Vendido"_s, 80),
                                       gridColumn(u"qt_carregado"_s, u"Qt. Carregamento"_s, 110),
                                       gridColumn(u"qt_devolucao"_s, u"Qt. Devolução"_s, 95),
                                       gridColumn(u"Preco"_s, u"Preço"_s, 80, kMoney),
                                       gridColumn(u"vl_devolucao"_s, u"Vl. Devolução"_s, 100, kMoney)});
    lblQuantidade = label("lblQuantidade", u"Quantidade:"_s);
    lblVolumes = label("lblVolumes", u"Volumes:"_s);
    lblTotal = label("lblTotal", u"Total:"_s);

    setClientSize(900, 480);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    VBox{Form{{u"Carregamento:", lblLote, u"Vendedor(a):", lblVendedor}}, DBGrid1,
         HBox{lblQuantidade, lblVolumes, Stretch{}, lblTotal}}
        .attachTo(Panel2);
    onClick(btnImprimir, &TfrmRelDevolucao::btnImprimirClick);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});

    // The layout and the handlers are in place before this test: without a load the window still
    // opens and closes, with an empty grid and bare captions, and no query is run.
    if (!loads::isLoad(CodLoteAtual))
        return;
    m_codlote = CodLoteAtual.trimmed().toLongLong();
    lblLote->setText(NomeLoteAtual);
    qryDevolucao->bind(u"codlote"_s, m_codlote);
    qryDevolucao->Open();
    double volumes = 0;
    Money total;
    const QueryRows rows(*qryDevolucao);
    for (int row = 0; row < rows.count(); ++row) {
        // Quantidade counts the rows, while Volumes adds up what comes back: two products
        // returning 3 and 4 give 2 and 7. A value that yields no number counts as 0 instead of
        // stopping the sum.
        volumes += printNumber(rows.value(row, u"qt_devolucao"_s)).value_or(0);
        // Each row is turned into Money before it is added, so the total is summed as Money and
        // not as a double.
        total += Money::fromDouble(printNumber(rows.value(row, u"vl_devolucao"_s)).value_or(0));
    }
    lblQuantidade->setText(u"Quantidade: "_s + FormatFloat(u"00"_s, double(rows.count())));
    lblVolumes->setText(u"Volumes: "_s + FormatFloat(u"00"_s, volumes));
    lblTotal->setText(u"Total: "_s + FormatFloat(kMoney, total));
    // Text that is not a number becomes 0 here. When no employee is found the label stays blank
    // and the rest of the window is unaffected.
    qryFuncionario->bind(u"codfunc"_s, CodFuncLoteAtual.toLongLong());
    qryFuncionario->Open();
    if (!qryFuncionario->IsEmpty())
        lblVendedor->setText(qryFuncionario->FieldByName(u"nome"_s).AsString());
}

void TfrmRelDevolucao::btnImprimirClick()
{
    loads::printReturnList(this, QueryRows(*qryDevolucao), {QString::number(m_codlote), lblLote->text()});
}

// Leaving the window ends the current load for the screens opened later.
void TfrmRelDevolucao::FormClose()
{
    // The codes are kept as text, with "0" for none. The window's own m_codlote is not touched.
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    TfrmModelo::FormClose();
}

TARVELO_REGISTER_WINDOW(TfrmRelDevolucao)
