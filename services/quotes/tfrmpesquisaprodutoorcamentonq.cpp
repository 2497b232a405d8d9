#include "services/quotes/tfrmpesquisaprodutoorcamentonq.h"

#include "app/parameters.h"
#include "app/productphoto.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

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
    s.objectName = QStringLiteral("frmPesquisaProdutoOrcamentoNQ");
    s.caption = QStringLiteral("Pesquisa Produto");
    s.clientSize = QSize(900, 480);
    s.prompt = QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO:");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kProducts);
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("BARRAS"), 110),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("REFERENCIA"), 90),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 280),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("ESTOQUE"), 80),
                 gridColumn(QStringLiteral("punit"), QStringLiteral("PREÇO"), 80,
                            QStringLiteral("##,##0.00"))};
    s.pickField = QStringLiteral("Referencia");
    return s;
}

// Raw material blue, unfinished red, finished black; out of line yellow on gray.
platform::RowStyle productStyle(const platform::Query &product, int)
{
    const auto column = [&product](const char *name) {
        return product.FieldByName(QString::fromLatin1(name)).AsString();
    };
    if (column("foradelinha") == QStringLiteral("S"))
        return {QBrush(Qt::gray), QBrush(Qt::yellow)};
    const QString kind = column("materiaprima");
    const QColor ink = kind == QStringLiteral("S")   ? QColor(Qt::blue)
                       : kind == QStringLiteral("I") ? QColor(Qt::red)
                                                     : QColor(Qt::black);
    return {{}, QBrush(ink)};
}

} // namespace

TfrmPesquisaProdutoOrcamentoNQ::TfrmPesquisaProdutoOrcamentoNQ(QWidget *owner)
    : QuoteSearch(owner, setup())
{
    qryParametros = ParametersRow(this);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(160, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    fieldRow()->addWidget(Image1);
    DBGrid1->datasetModel()->rowStyle = productStyle;
    connect(query(), &platform::Query::scrolled, this,
            [this] { platform::guarded([this] { showPhoto(); }); });
    FormCreate();
}

// The photo follows the highlighted row; one that does not load leaves the
// picture as it was.
void TfrmPesquisaProdutoOrcamentoNQ::showPhoto()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    qryParametros->Close();
    qryParametros->Open();
    showProductPhoto(Image1, qryParametros->FieldByName(QStringLiteral("fotos")).AsString(),
                     query()->FieldByName(QStringLiteral("Referencia")).AsString());
}

void TfrmPesquisaProdutoOrcamentoNQ::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (query()->FieldByName(QStringLiteral("foradelinha")).AsString() == QStringLiteral("S")) {
        platform::Warn(this, QStringLiteral("Produto Fora de Linha"), platform::titles::Atencao);
        return;
    }
    QuoteSearch::pick();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutoOrcamentoNQ)
