/*
 * A product search by description, narrowed by two check boxes, with rows coloured by the
 * product's materiaprima. setup() gives the dialog a statement without conditions, and search()
 * rebuilds it from the boxes before the base class searches. inkOf colours the grid's rows while
 * the legend states the same three colours by itself, so the two must change together.
 */
#include "sales/tfrmprocprodref.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "sales/salessearch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// %1 is the conditions of the check boxes, never typed text.
constexpr auto kProducts = R"(
select *
from cadprod
where descricao like :texto
  %1
order by descricao)";

// Both conditions begin with "and" because they follow the like condition of kProducts.
constexpr auto kFinishedOnly = "and cadprod.materiaprima = 'N'";
constexpr auto kInStockOnly = "and cadprod.qtestoque > 0";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProdRef");
    s.caption = QStringLiteral("Procura Produtos");
    s.clientSize = QSize(760, 440);
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    // The empty argument takes the %1 out of the statement, where it would not be valid SQL.
    s.sql = QString::fromLatin1(kProducts).arg(QString());
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 140),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 360),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80,
                            QStringLiteral("##,##0.000"))};
    s.pickField = QStringLiteral("Referencia");
    return s;
}

// "S" gives blue and "I" red; any other value, "N" and an empty one included, gives black. The
// comparison is exact, so a small "s" is black too.
QColor inkOf(const QString &materiaprima)
{
    if (materiaprima == u"S")
        return Qt::blue;
    if (materiaprima == u"I")
        return Qt::red;
    return Qt::black;
}

// A coloured square after its caption.
QWidget *legendItem(QWidget *parent, const QString &caption, const QColor &colour)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, item));
    auto *square = new QLabel(item);
    square->setFixedSize(14, 14);
    // A label does not fill its background by default; without this the palette colour set below
    // would not show.
    square->setAutoFillBackground(true);
    QPalette p = square->palette();
    p.setColor(QPalette::Window, colour);
    square->setPalette(p);
    row->addWidget(square);
    return item;
}

} // namespace

TfrmProcProdRef::TfrmProcProdRef(QWidget *owner) : SearchDialog(owner, setup())
{
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    chkEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkEstoque->setObjectName(QStringLiteral("chkEstoque"));

    auto *options = new QHBoxLayout;
    options->addWidget(chkProdutoFinal);
    options->addWidget(chkEstoque);
    options->addStretch(1);
    options->addWidget(legendItem(Panel2, QStringLiteral("Matéria-Prima:"), Qt::blue));
    options->addWidget(legendItem(Panel2, QStringLiteral("Produto Inacabado:"), Qt::red));
    options->addWidget(legendItem(Panel2, QStringLiteral("Produto Final:"), Qt::black));
    // The cast is unchecked and relies on Panel2 having a QVBoxLayout. Index 0 puts the boxes and
    // the legend above what the panel already holds.
    static_cast<QVBoxLayout *>(Panel2->layout())->insertLayout(0, options);

    // materiaprima is not a column of the grid; it is there to read because the statement selects
    // every column of cadprod.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &product, int) {
        return platform::RowStyle{
            {}, QBrush(inkOf(product.FieldByName(QStringLiteral("materiaprima")).AsString()))};
    };
    highlightSelectedRow(DBGrid1);
    FormCreate();
}

// The check boxes take effect with the next change of the text.
void TfrmProcProdRef::search()
{
    // With both boxes checked this becomes the materiaprima condition, a line break and the
    // qtestoque condition, the break keeping the two apart. With neither it stays empty and the
    // description alone decides.
    QString conditions;
    if (chkProdutoFinal->isChecked())
        conditions += QLatin1String(kFinishedOnly) + u'\n';
    if (chkEstoque->isChecked())
        conditions += QLatin1String(kInStockOnly);
    query()->setSql(QString::fromLatin1(kProducts).arg(conditions));
    SearchDialog::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcProdRef)
