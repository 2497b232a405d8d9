/*
 * A product search with a photo beside the grid. Typed text goes through the base search into
 * kProducts; each scroll of the result calls showPhoto, which reads the photo folder from the
 * parameters row and the file from the product's reference. Choosing a row goes through pick,
 * which lets a product pass to the base class only if it is not out of line.
 */
#include "sales/searches/tfrmpesquisaprodutonq.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "app/productphoto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The limit applies after the sort, so a broad text gives the first 100 matches by description and
// the rest need a narrower text. The brackets keep the excluido test valid for both likes.
constexpr auto kProducts = R"(
select *
from cadprod
where (descricao like :texto or referencia like :texto)
  and excluido = 'N'
order by descricao
limit 100)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaProdutoNQ");
    s.caption = QStringLiteral("Pesquisa de Produtos");
    s.clientSize = QSize(980, 460);
    s.prompt = QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    // The text may stand anywhere in the description or reference, not just at the beginning.
    s.match = SearchDialog::Match::Contains;
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("Cód. Barras"), 110),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"), 90),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80,
                            QStringLiteral("##,##0.000")),
                 gridColumn(QStringLiteral("punit"), QStringLiteral("Preço"), 80,
                            QStringLiteral("##,##0.00"))};
    s.pickField = QStringLiteral("Referencia");
    return s;
}

bool is(const platform::Query &row, const char *field, const char *value)
{
    return row.FieldByName(QString::fromLatin1(field)).AsString() == QLatin1String(value);
}

} // namespace

TfrmPesquisaProdutoNQ::TfrmPesquisaProdutoNQ(QWidget *owner) : SalesSearch(owner, setup())
{
    qryParametros = ParametersRow(this);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(180, 180);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    // The grid is taken out of the vertical body and put back in a row with the photo; its stretch
    // of 1 gives it the spare width while the photo keeps its 180 pixels.
    body()->removeWidget(DBGrid1);
    auto *row = new QHBoxLayout;
    row->addWidget(DBGrid1, 1);
    row->addWidget(Image1, 0, Qt::AlignTop);
    body()->addLayout(row);

    // Raw material blue, unfinished red, finished black; out of line grey.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &product, int) {
        // Tested first, so an out-of-line raw material shows as out of line and not in blue.
        if (is(product, "foradelinha", "S"))
            return platform::RowStyle{QBrush(Qt::gray), QBrush(Qt::yellow)};
        if (is(product, "materiaprima", "S"))
            return platform::RowStyle{{}, QBrush(Qt::blue)};
        if (is(product, "materiaprima", "I"))
            return platform::RowStyle{{}, QBrush(Qt::red)};
        return platform::RowStyle{{}, QBrush(Qt::black)};
    };
    // Connected before FormCreate, so that rows reached from then on already bring their photo.
    connect(query(), &platform::Query::scrolled, this,
            [this] { platform::guarded([this] { showPhoto(); }); });
    FormCreate();
}

void TfrmPesquisaProdutoNQ::showPhoto()
{
    // With no current row there is no reference to read, and the last photo must not stay on
    // screen.
    if (!query()->Active() || query()->IsEmpty()) {
        Image1->clear();
        return;
    }
    // The parameters are opened at the first photo needed and stay open for the later ones.
    if (!qryParametros->Active())
        qryParametros->Open();
    const QString folder = qryParametros->FieldByName(QStringLiteral("fotos")).AsString();
    // If no photo could be shown, the label is cleared so that it does not keep the previous
    // product's picture.
    if (!showProductPhoto(Image1, folder,
                          query()->FieldByName(QStringLiteral("Referencia")).AsString()))
        Image1->clear();
}

void TfrmPesquisaProdutoNQ::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // Returning without the base call leaves the search open for another choice after the warning.
    if (is(*query(), "foradelinha", "S")) {
        platform::Warn(nullptr, QStringLiteral("Produto Fora de Linha"), platform::titles::Atencao);
        return;
    }
    SalesSearch::pick();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutoNQ)
