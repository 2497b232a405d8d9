/*
 * Finds suppliers by name on one page and shows the products of the chosen one on a second page,
 * from which they are printed. Typing a name reruns the supplier query; choosing a row copies that
 * supplier's code and name into members, loads the products and turns the page. From then on the
 * product query and the report header work from these copies, not from the supplier list.
 * loadProducts() is shared by the choice of a supplier and by the out of line filter, and it reads
 * both the stored code and the filter's current item.
 */
#include "reports/products/tfrmrelprodfornecedor.h"

#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kSuppliers = R"sql(
select codfornec, fornecedor
from cadfornec
where fornecedor like :nome
order by fornecedor, codfornec
)sql";

// %1: only the products in line, or nothing.
constexpr auto kProducts = R"sql(
select pr.codprod, pr.descricao, pr.foradelinha, f.fornecedor, pr.qtestoque, pr.peso, pr.ean13, pr.dun,
       pr.codfabricante
from cadprod pr
join cadfornec f on f.codfornec = pr.codfornec
where f.codfornec = :codfornec %1
order by pr.descricao, pr.codprod
)sql";

// The rows of products out of line on yellow.
class OutOfLineRows : public QStyledItemDelegate
{
public:
    // The grid becomes the delegate's parent and so deletes it, which matters because a Qt view
    // does not take ownership of its item delegate. The query is only borrowed and must outlive
    // the painting.
    OutOfLineRows(DBGrid *grid, Query *list) : QStyledItemDelegate(grid), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The grid can be painted before a supplier is chosen, while the query is still closed, so
        // the field is looked up only on an open query.
        const Field *mark = m_list->Active() ? m_list->FindField(u"foradelinha"_s) : nullptr;
        // The mark is read by the row being painted, not from the current record, so each row gets
        // its own colour. Selected rows are skipped to keep the selection visible.
        if (mark && m_list->valueAt(index.row(), mark->index()).toString() == QLatin1String("S") &&
            !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(Qt::yellow));
        // The normal drawing comes after the fill; in the other order the yellow would cover the
        // text.
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    Query *m_list;
};

} // namespace

TfrmRelProdFornecedor::TfrmRelProdFornecedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Produtos por Fornecedor"_s);
    qryFornecedor = dataset(u"qryFornecedor"_s);
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryProdFornec = dataset(u"qryProdFornec"_s);
    // The last argument is the alias that kProducts gives to cadprod. The supplier query reads its
    // table without an alias and passes none, so a change of alias in the SQL must be repeated
    // here.
    qryProdFornec->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                                QStringLiteral("pr"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    tsFornecedores = addPage(PageControl1, "tsFornecedores", u"Relação de Fornecedores"_s);
    tsProdutos = addPage(PageControl1, "tsProdutos", u"Relação de Produtos"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);

    auto *suppliers = new QVBoxLayout(tsFornecedores);
    suppliers->addWidget(new QLabel(u"Digite o nome do Forneedor desejado:"_s, tsFornecedores));
    edtFornecedor = new QLineEdit(tsFornecedores);
    edtFornecedor->setObjectName(u"edtFornecedor"_s);
    setCharCase(edtFornecedor, CharCase::Upper);
    suppliers->addWidget(edtFornecedor);
    grdFornecedor = new DBGrid(tsFornecedores);
    grdFornecedor->setObjectName(u"grdFornecedor"_s);
    grdFornecedor->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFornecedor->setDataset(qryFornecedor, {gridColumn(u"codfornec"_s, u"Código"_s, 70),
                                              gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 360)});
    suppliers->addWidget(grdFornecedor, 1);

    auto *products = new QVBoxLayout(tsProdutos);
    auto *top = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, tsProdutos);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    // Stays disabled until a supplier with products to list has been chosen.
    btnImprimir->setEnabled(false);
    top->addWidget(btnImprimir);
    rgForaDeLinha = new RadioGroup("rgForaDeLinha", u"Incluir Fora de Linha:"_s, {u"Sim"_s, u"Não"_s}, 2, tsProdutos);
    top->addWidget(rgForaDeLinha);
    top->addStretch(1);
    products->addLayout(top);
    grdProdutos = new DBGrid(tsProdutos);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setDataset(qryProdFornec,
                            {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                             gridColumn(u"foradelinha"_s, u"F. de Linha"_s, 80),
                             gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 200),
                             gridColumn(u"qtestoque"_s, u"Estoque"_s, 80), gridColumn(u"peso"_s, u"Peso"_s, 70),
                             gridColumn(u"ean13"_s, u"Código de Barras"_s, 120), gridColumn(u"dun"_s, u"DUN"_s, 120)});
    grdProdutos->setItemDelegate(new OutOfLineRows(grdProdutos, qryProdFornec));
    products->addWidget(grdProdutos, 1);
    setClientSize(860, 540);

    onClick(btnSair, [this] { close(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    connect(edtFornecedor, &QLineEdit::textChanged, this, [this] { guarded([this] { edtFornecedorChange(); }); });
    onRowChosen(grdFornecedor, [this] { grdFornecedorDblClick(); });
    connect(rgForaDeLinha, &RadioGroup::itemClicked, this, [this] { guarded([this] { loadProducts(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    rgForaDeLinha->setItemIndex(1);
    PageControl1->setCurrentIndex(0);
}

void TfrmRelProdFornecedor::edtFornecedorChange()
{
    reopen(qryFornecedor, QString::fromUtf8(kSuppliers), {{u"nome"_s, likePrefix(edtFornecedor->text())}});
}

void TfrmRelProdFornecedor::grdFornecedorDblClick()
{
    // The code and name below come from the current record, which an unopened or empty list does
    // not have.
    if (!qryFornecedor->Active() || qryFornecedor->IsEmpty())
        return;
    // Both values are copied because further typing in edtFornecedor reloads the supplier list and
    // moves its current record, while the products page must keep its supplier.
    m_codfornec = qryFornecedor->FieldByName(u"codfornec"_s).value();
    m_fornecedor = qryFornecedor->FieldByName(u"fornecedor"_s).AsString();
    // Each newly chosen supplier starts without the out of line products. This has to come before
    // loadProducts(), which reads the item index.
    rgForaDeLinha->setItemIndex(1);
    loadProducts();
    PageControl1->setCurrentWidget(tsProdutos);
    // Tests the list just loaded, so it must follow loadProducts().
    btnImprimir->setEnabled(!qryProdFornec->IsEmpty());
}

void TfrmRelProdFornecedor::loadProducts()
{
    // Index 1 is Não and adds the condition that foradelinha is N; with Sim nothing is added. A
    // product whose foradelinha is null therefore appears only under Sim. The supplier's code is
    // bound as a parameter, while the text put in for %1 is one of two fixed pieces.
    reopen(qryProdFornec,
           QString::fromUtf8(kProducts).arg(rgForaDeLinha->itemIndex() == 1 ? u"and pr.foradelinha = 'N'"_s
                                                                             : QString()),
           {{u"codfornec"_s, m_codfornec}});
}

GraphicReport TfrmRelProdFornecedor::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Produtos por Fornecedor"_s;
    rv.headerLeft = {ReportText(u"Fornecedor: "_s + m_fornecedor, true)};
    // These are expressions with their fixed text in single quotes. Param.usuario takes its value
    // from the setParam() call below, so the two names must stay the same.
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s,
                      u"'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"_s,
                      u"'Impresso por: '+Param.usuario"_s};
    // The barcode and the maker's code identify the product: never shortened,
    // their columns as wide as the longest.
    rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 8},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
                  {u"Estoque"_s, u"qtestoque"_s, {}, Qt::AlignRight, 10},
                  {u"Código de Barras"_s, u"ean13"_s, {}, Qt::AlignLeft, 16, {}, false, ReportValue::Number},
                  {u"Código do Fabricante"_s, u"codfabricante"_s, {}, Qt::AlignLeft, 18, {}, false,
                   ReportValue::Number}};
    rv.setParam(u"usuario"_s, CurrentLogin);
    return rv;
}

void TfrmRelProdFornecedor::btnImprimirClick()
{
    // Checked here as well as through the button's state, so that an empty list gives a message
    // instead of a report without rows.
    if (!qryProdFornec->Active() || qryProdFornec->IsEmpty()) {
        MessageBox(this, {.text = u"Não há itens nesse fornecedor."_s, .title = titles::Atencao,
                          .icon = Icon::Warning, .buttons = Button::Ok});
        return;
    }
    GraphicReport rv = report();
    const QueryRows rows(*qryProdFornec);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelProdFornecedor)
