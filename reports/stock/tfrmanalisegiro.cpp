/*
 * Looks up a product by its description and shows what moved it in a period, with its opening
 * stock, the totals by kind and how long the current stock lasts. Typing on the first tab reads
 * the product list anew; choosing a row, or the refresh action on the second tab, runs
 * grdProdutosDblClick for the current row of qryProdutos. That method reads the movements, the
 * snapshot of the first day and the figures for one product and period, fills the labels from them
 * and then turns to the second tab.
 */
#include "reports/stock/tfrmanalisegiro.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "core/stock/daysnapshot.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "reports/sales/saleskit.h"
#include "reports/stock/stockkit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Lists products whatever their stock, zero included. A null description matches no like pattern,
// so such products do not appear here. The %1 takes the paging clause, which begins with "and" and
// relies on the condition above it.
constexpr auto kProducts = R"sql(
select p.codprod, p.descricao, p.qtestoque
from cadprod p
where p.descricao like :descricao
%1order by p.descricao, p.codprod
limit :linhas
)sql";

// The product's movements of the period with a customer (what it sold, shown
// as going out), an inventory count or a supplier. A movement with none of
// them has no one to show and is left out.
constexpr auto kMovements = R"sql(
select c.codcli codigo, c.cliente origem_destino, e.dtmov data, -e.qt qtde, e.tipo, e.codusur, e.usuario,
       e.hora, e.numnota, e.numped, e.codprod, p.descricao, e.codextrato
from extratoitens e
join cadcliente c on c.codcli = e.codcli
join cadprod p on p.codprod = e.codprod
where e.codprod = :codprod and e.dtmov between :d1 and :d2
union
select i.codinvent, 'INVENTÁRIO', e.dtmov, e.qt, e.tipo, e.codusur, e.usuario,
       e.hora, e.numnota, e.numped, e.codprod, p.descricao, e.codextrato
from extratoitens e
join cadinventario i on i.codinvent = e.numinvent
join cadprod p on p.codprod = e.codprod
where e.codprod = :codprod and e.dtmov between :d1 and :d2
union
select f.codfornec, f.fornecedor, e.dtmov, e.qt, e.tipo, e.codusur, e.usuario,
       e.hora, e.numnota, e.numped, e.codprod, p.descricao, e.codextrato
from extratoitens e
join cadfornec f on f.codfornec = e.codfornec
join cadprod p on p.codprod = e.codprod
where e.codprod = :codprod and e.dtmov between :d1 and :d2
order by codextrato
)sql";

// The product's row in the stock snapshot of the period's first day (:dia).
QString openingStockSql()
{
    // dayRows writes the source of the rows and brings in :dia, which this text does not mention;
    // e is the alias it is expected to use. The limit leaves one row at the most.
    return u"select qt, dtestoque from "_s + stock::snapshot::dayRows(u"estoque"_s, u"e.codprod = :codprod"_s)
           + u"\nlimit 1"_s;
}

// Every figure of the bottom panel from one reading of the period's movements.
// The inventory figures are the counts' rows: a stock rebuild's corrections
// carry no count and are no inventory move.
constexpr auto kFigures = R"sql(
select sum(case when e.tipo = 'EM' then e.qt end) compras,
       sum(case when e.tipo = 'EI' and e.numinvent is not null then e.qt end) entinventario,
       sum(case when e.tipo in ('PN', 'SP') then e.qt end) vendas,
       -1 * sum(case when e.tipo = 'SI' and e.numinvent is not null then e.qt end) saiinventario,
       avg(case when e.tipo in ('PN', 'SP') then e.qt end) media,
       (select qtestoque from cadprod where codprod = :codprod) qtestoque
from extratoitens e
where e.codprod = :codprod and e.dtmov between :d1 and :d2
)sql";

constexpr int kPageRows = 300;

QString quantity(const Field &field)
{
    // A sum over no matching rows is null in SQL, so a kind of movement that did not occur leaves
    // its label blank, while movements that cancel out show 0.
    return field.IsNull() ? QString() : FloatToStr(field.AsFloat());
}

} // namespace

TfrmAnaliseGiro::TfrmAnaliseGiro(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Giro"_s);
    qryProdutos = dataset(u"qryProdutos"_s);
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                              QStringLiteral("p"));
    // The same two columns, in the same order, as the order by of kProducts and the comparison in
    // productPageAfter: a page goes on after the last description and code read.
    qryProdutos->setPaging(kPageRows, {u"descricao"_s, u"codprod"_s});
    qryMovimento = dataset(u"qryMovimento"_s);
    // Key and alias hold for all three parts of kMovements: each reads extratoitens as e and
    // selects codextrato.
    qryMovimento->setShownRows(QStringLiteral("extratoitens"), QStringLiteral("codextrato"),
                               QStringLiteral("e"));
    qryEstoqueInicial = dataset(u"qryEstoqueInicial"_s, openingStockSql());
    qryEstoqueInicial->setShownRows(QStringLiteral("estoque"), QStringLiteral("codinventario"));
    qryTotais = dataset(u"qryTotais"_s, QString::fromUtf8(kFigures));
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Today,
                                 u"Selecione um período para análise de giro:"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);

    QWidget *produtos = addPage(PageControl1, "tsProdutos", u"Relação de Produtos"_s);
    edtDescricao = new QLineEdit(produtos);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    setCharCase(edtDescricao, CharCase::Upper);
    grdProdutos = new DBGrid(produtos);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setDataset(qryProdutos, {gridColumn(u"codprod"_s, u"Código"_s, 80),
                                          gridColumn(u"descricao"_s, u"Descrição"_s, 360),
                                          gridColumn(u"qtestoque"_s, u"Estoque"_s, 90)});
    auto *produtosBox = new QVBoxLayout(produtos);
    produtosBox->addWidget(new QLabel(u"Digite a descrição do produto desejado:"_s, produtos));
    produtosBox->addWidget(edtDescricao);
    produtosBox->addWidget(grdProdutos, 1);

    QWidget *giro = addPage(PageControl1, "tsGiro", u"Giro do Produto"_s);
    auto *top = new QWidget(giro);
    top->setObjectName(u"pnlProduto"_s);
    lblCodProd = boldLabel(top, "lblCodProd", 90);
    lblDescricao = boldLabel(top, "lblDescricao", 90);
    lblEstoqueInicial = boldLabel(top, "lblEstoqueInicial", 90);
    lblDataEstoqueInicial = boldLabel(top, "lblDataEstoqueInicial", 90);
    lblEstoqueAtual = boldLabel(top, "lblEstoqueAtual", 90);
    auto *topGrid = new QGridLayout(top);
    topGrid->addWidget(new QLabel(u"Cód. Produto:"_s, top), 0, 0);
    topGrid->addWidget(lblCodProd, 0, 1);
    topGrid->addWidget(new QLabel(u"Descrição:"_s, top), 0, 2);
    topGrid->addWidget(lblDescricao, 0, 3, 1, 3);
    topGrid->addWidget(new QLabel(u"Estoque inicial:"_s, top), 1, 0);
    topGrid->addWidget(lblEstoqueInicial, 1, 1);
    topGrid->addWidget(new QLabel(u"Data estoque inicial:"_s, top), 1, 2);
    topGrid->addWidget(lblDataEstoqueInicial, 1, 3);
    topGrid->addWidget(new QLabel(u"Estoque atual:"_s, top), 1, 4);
    topGrid->addWidget(lblEstoqueAtual, 1, 5);
    topGrid->setColumnStretch(6, 1);
    AtualizarInformacoes = new QAction(u"Atualizar Informações"_s, top);
    AtualizarInformacoes->setObjectName(u"AtualizarInformacoes"_s);
    // Qt builds the context menu from the widget's own actions under this policy, so the panel
    // needs no QMenu and no handler for the click.
    top->setContextMenuPolicy(Qt::ActionsContextMenu);
    top->addAction(AtualizarInformacoes);

    grdMovimento = new DBGrid(giro);
    grdMovimento->setObjectName(u"grdMovimento"_s);
    grdMovimento->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMovimento->setDataset(qryMovimento, {gridColumn(u"data"_s, u"Data"_s, 85),
                                            gridColumn(u"codprod"_s, u"Cód. Produto"_s, 85),
                                            gridColumn(u"qtde"_s, u"Qtde"_s, 70),
                                            gridColumn(u"tipo"_s, u"Tipo"_s, 40),
                                            gridColumn(u"origem_destino"_s, u"Origem & Destino"_s, 220),
                                            gridColumn(u"codusur"_s, u"Cód.Usuário"_s, 80),
                                            gridColumn(u"usuario"_s, u"Usuário"_s, 100),
                                            gridColumn(u"hora"_s, u"Hora"_s, 70),
                                            gridColumn(u"numnota"_s, u"Nota"_s, 70),
                                            gridColumn(u"numped"_s, u"Pedido"_s, 80)});
    // What went out to a customer stands out in red.
    grdMovimento->datasetModel()->rowStyle = [](const Query &q, int) {
        RowStyle style;
        // Goes by the sign, not by the type. A sale stored as 3 is shown as -3 by the customer
        // part of kMovements and turns red; the count and supplier parts keep the stored sign, so
        // a negative quantity there is red as well.
        if (q.FieldByName(u"qtde"_s).AsFloat() < 0)
            style.foreground = QBrush(Qt::red);
        return style;
    };

    auto *bottom = new QWidget(giro);
    bottom->setObjectName(u"pnlTotais"_s);
    lblEntradasCompras = boldLabel(bottom, "lblEntradasCompras", 90);
    lblEntradasInventario = boldLabel(bottom, "lblEntradasInventario", 90);
    lblSaidasVendas = boldLabel(bottom, "lblSaidasVendas", 90);
    lblSaidasInventario = boldLabel(bottom, "lblSaidasInventario", 90);
    lblMediaVenda = boldLabel(bottom, "lblMediaVenda", 90);
    lblGarantia = boldLabel(bottom, "lblGarantia", 90);
    auto *bottomGrid = new QGridLayout(bottom);
    bottomGrid->addWidget(new QLabel(u"Total de Entradas Compras:"_s, bottom), 0, 0);
    bottomGrid->addWidget(lblEntradasCompras, 0, 1);
    bottomGrid->addWidget(new QLabel(u"Total de Entradas Inventário:"_s, bottom), 1, 0);
    bottomGrid->addWidget(lblEntradasInventario, 1, 1);
    bottomGrid->addWidget(new QLabel(u"Total de Saídas Vendas:"_s, bottom), 0, 2);
    bottomGrid->addWidget(lblSaidasVendas, 0, 3);
    bottomGrid->addWidget(new QLabel(u"Total de Saídas Inventário:"_s, bottom), 1, 2);
    bottomGrid->addWidget(lblSaidasInventario, 1, 3);
    bottomGrid->addWidget(new QLabel(u"Média de Venda por Dia:"_s, bottom), 0, 4);
    bottomGrid->addWidget(lblMediaVenda, 0, 5);
    bottomGrid->addWidget(new QLabel(u"Garantia de Estoque"_s, bottom), 1, 4);
    bottomGrid->addWidget(lblGarantia, 1, 5);
    bottomGrid->setColumnStretch(6, 1);

    auto *giroBox = new QVBoxLayout(giro);
    giroBox->addWidget(top);
    giroBox->addWidget(grdMovimento, 1);
    giroBox->addWidget(bottom);
    setClientSize(980, 560);

    onClick(btnSair, [this] { close(); });
    // Runs on each change of the text, and nothing is read before the first one: the list starts
    // closed, which is why grdProdutosDblClick tests Active first.
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { guarded([this] { edtDescricaoChange(); }); });
    onRowChosen(grdProdutos, [this] { grdProdutosDblClick(); });
    // Repeats the reading for the same product row, which is how a changed period reaches the
    // second tab without going back to the list.
    connect(AtualizarInformacoes, &QAction::triggered, this, [this] { guarded([this] { grdProdutosDblClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
}

void TfrmAnaliseGiro::edtDescricaoChange()
{
    // On the first page :pagina = 0 makes the whole paging clause true, so the description alone
    // selects the rows.
    reopen(qryProdutos, QString::fromUtf8(kProducts).arg(productPageAfter(u"p"_s)),
           {{u"descricao"_s, likePrefix(edtDescricao->text())}});
}

void TfrmAnaliseGiro::grdProdutosDblClick()
{
    // Nothing chosen yet: no product to follow.
    if (!qryProdutos->Active() || qryProdutos->IsEmpty())
        return;
    const QDate first = d1->date();
    const QDate last = d2->date();
    const QVariant codprod = qryProdutos->FieldByName(u"codprod"_s).value();
    const QVariantMap values{{u"codprod"_s, codprod}, {u"d1"_s, first}, {u"d2"_s, last}};
    // union drops equal rows, but codextrato is among the columns and keeps two movements with the
    // same figures apart.
    reopen(qryMovimento, QString::fromUtf8(kMovements), values);
    // The snapshot is taken for the first day alone, so the period's end plays no part in it.
    reopen(qryEstoqueInicial, openingStockSql(), {{u"codprod"_s, codprod}, {u"dia"_s, first}});
    reopen(qryTotais, QString::fromUtf8(kFigures), values);

    // Code and description come from the movements, so a period without any leaves both labels
    // blank, although the current stock further down is still shown.
    const bool moved = !qryMovimento->IsEmpty();
    lblCodProd->setText(moved ? qryMovimento->FieldByName(u"codprod"_s).AsString() : QString());
    lblDescricao->setText(moved ? qryMovimento->FieldByName(u"descricao"_s).AsString() : QString());
    // Two different blanks: no row means that day has no snapshot for the product, and a row with
    // a null qt is caught by quantity.
    const bool snapshot = !qryEstoqueInicial->IsEmpty();
    lblEstoqueInicial->setText(snapshot ? quantity(qryEstoqueInicial->FieldByName(u"qt"_s)) : QString());
    lblDataEstoqueInicial->setText(
        snapshot ? qryEstoqueInicial->FieldByName(u"dtestoque"_s).AsDate().toString(u"dd/MM/yyyy"_s) : QString());
    // The stock as it was when the list was read; the cover below uses qtestoque as kFigures reads
    // it now.
    lblEstoqueAtual->setText(qryProdutos->FieldByName(u"qtestoque"_s).AsString());

    // The return type is written out because a lambda would otherwise deduce Field and return a
    // copy. qryTotais needs no IsEmpty test: its sums have no group by, so a row comes back even
    // without movements.
    const auto figure = [this](const char *name) -> const Field & {
        return qryTotais->FieldByName(QString::fromLatin1(name));
    };
    lblEntradasCompras->setText(quantity(figure("compras")));
    lblEntradasInventario->setText(quantity(figure("entinventario")));
    // Keeps the stored sign: the 3 shown as -3 in the grid counts as 3 here.
    lblSaidasVendas->setText(quantity(figure("vendas")));
    // kFigures turns the sign round: counts stored as -4 and -1 give 5.
    lblSaidasInventario->setText(quantity(figure("saiinventario")));
    lblMediaVenda->setText(figure("media").IsNull() ? QString()
                                                    : FormatFloat(u"##,##0.00"_s, figure("media").AsFloat()));
    // Null or zero as the average gives an empty text. A stock of 20 over an average of 3 is cut
    // to 6.66 and not rounded to 6.67: stockCover multiplies by 100 before a whole division, which
    // gives 666 and drops the rest.
    lblGarantia->setText(stockCover(figure("qtestoque").value(), figure("media").value()));
    // Last, so the second tab comes up with its labels filled.
    PageControl1->setCurrentIndex(1);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseGiro)
