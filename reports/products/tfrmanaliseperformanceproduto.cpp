/*
 * Finds products by the text typed, in the field the radio group chooses, and opens the
 * performance analysis for the one picked. A change of the text or a click on a filter runs
 * Listar, which builds the SQL anew from kConditions and reads the result in pages.
 * DBGrid1DblClick passes on only the code of the current row, wrapped in a ProductPerformance. The
 * captions of rgFiltros and the entries of kConditions are matched by position alone, so they have
 * to keep the same order and number.
 */
#include "reports/products/tfrmanaliseperformanceproduto.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "reports/products/producthandoffs.h"
#include "reports/stock/stockkit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the filter's condition over ":texto", %2 what carries the list on
// after a page (a product without a description first); read a page at a
// time in the order of the descriptions.
constexpr auto kProducts = R"sql(
select codprod, descricao, dtultcompra, dtultvenda
from cadprod
where %1
%2order by descricao, codprod
limit :linhas
)sql";

// Goes to setPaging; Listar itself binds only :texto and leaves :linhas alone.
constexpr int kPageRows = 200;

// The conditions of the filters, in the radio group's order: the codes and
// the description from their start, the others anywhere in them.
const char *const kConditions[] = {
    "descricao like :texto",
    "cast(codprod as char) like :texto",
    "codfabricante like :texto",
    "ean13 like :texto",
    "Referencia like :texto",
    "aplicacao like :texto",
};

// The description's column on light grey.
class GreyColumn : public QStyledItemDelegate
{
public:
    // The column is the model's index, counted from 0.
    GreyColumn(QObject *parent, int column) : QStyledItemDelegate(parent), m_column(column) {}

    // The grey goes on before the base class draws, else it would cover the text. Selected cells
    // are left out so that they keep the look of the selection.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == m_column && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(0xE0, 0xE0, 0xE0));
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    int m_column;
};

} // namespace

TfrmAnalisePerformanceProduto::TfrmAnalisePerformanceProduto(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Performance de Produtos"_s);
    qryProduto = dataset(u"qryProduto"_s);
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    auto *text = new QVBoxLayout;
    text->addWidget(new QLabel(u"Digite a Descrição do Produto:"_s, Panel1));
    edtDescricao = new QLineEdit(Panel1);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMinimumWidth(320);
    setCharCase(edtDescricao, CharCase::Upper);
    text->addWidget(edtDescricao);
    headerLayout()->addLayout(text);
    rgFiltros = new RadioGroup("rgFiltros", u"Filtros:"_s,
                               {u"Descrição"_s, u"Cód. Interno"_s, u"Cód. Fabricante"_s, u"Cód. Barras"_s,
                                u"Referência"_s, u"Aplicação"_s},
                               3, Panel1);
    headerLayout()->addWidget(rgFiltros);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryProduto,
                      {gridColumn(u"codprod"_s, u"Cód. Prod."_s, 80), gridColumn(u"descricao"_s, u"Descrição"_s, 360),
                       gridColumn(u"dtultcompra"_s, u"Últ. Compra"_s, 100),
                       gridColumn(u"dtultvenda"_s, u"Últ. Venda"_s, 100)});
    DBGrid1->setToolTip(u"Dê um duplo clique sobre o produto desejado e veja o seu desempenho"_s);
    // Column 1 is descricao in the list above, codprod being 0; the number has to follow if the
    // columns are reordered.
    DBGrid1->setItemDelegate(new GreyColumn(DBGrid1, 1));
    setClientSize(820, 540);

    onClick(btnSair, [this] { close(); });
    // Every change of the text searches again, without waiting for the typing to end; the limit in
    // kProducts bounds what one reading brings.
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { guarded([this] { Listar(); }); });
    connect(rgFiltros, &RadioGroup::itemClicked, this, [this] { guarded([this] { Listar(); }); });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    rgFiltros->setItemIndex(0);
    Listar();
}

void TfrmAnalisePerformanceProduto::Listar()
{
    // With no filter chosen the index may be negative; it then counts as 0, the description,
    // instead of reading before the start of kConditions.
    const int filter = std::max(0, rgFiltros->itemIndex());
    const QString typed = edtDescricao->text();
    qryProduto->Close();
    qryProduto->setSql(
        QString::fromUtf8(kProducts).arg(QString::fromLatin1(kConditions[filter]), productPageAfter(u"cadprod"_s)));
    // The same two fields as the ORDER BY. The code breaks ties between equal descriptions, so the
    // place where a page ends is exact and the next one neither repeats nor skips a product.
    qryProduto->setPaging(kPageRows, {u"descricao"_s, u"codprod"_s});
    // Filters 0 to 2 match from the start, 3 to 5 anywhere. Typing 12 under the internal code
    // finds 12 and 1234 but not 312; under the bar code it finds 312 as well.
    qryProduto->bind(u"texto"_s, filter < 3 ? likePrefix(typed) : likeContains(typed));
    qryProduto->Open();
}

// With an empty list there is no current row to read, so code 0 is handed over.
void TfrmAnalisePerformanceProduto::DBGrid1DblClick()
{
    OpenWindowWith(windows::TfrmAnalisePerformance, this,
                   ProductPerformance{qryProduto->IsEmpty() ? QVariant(0)
                                                            : qryProduto->FieldByName(u"codprod"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmAnalisePerformanceProduto)
