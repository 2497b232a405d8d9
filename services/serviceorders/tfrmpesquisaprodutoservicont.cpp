#include "services/serviceorders/tfrmpesquisaprodutoservicont.h"

#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// %1 and %2 are the conditions of the two boxes, never typed text.
constexpr auto kProducts = R"(
select *
from cadprod
where descricao like :texto
  %1
  %2
  and excluido = 'N'
order by descricao
limit 100)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaProdutoServicoNQ");
    s.caption = QStringLiteral("Pesquisa Produto");
    s.clientSize = QSize(900, 480);
    s.prompt = QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kProducts).arg(QString(), QString());
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.searchAtCreation = false; // the boxes come first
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

// Raw material blue, unfinished red, finished black; out of line yellow on grey.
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

TfrmPesquisaProdutoServicoNQ::TfrmPesquisaProdutoServicoNQ(QWidget *owner)
    : QuoteSearch(owner, setup())
{
    cbFinal = new QCheckBox(QStringLiteral("SOMENTE PRODUTO FINAL"), Panel2);
    cbFinal->setObjectName(QStringLiteral("cbFinal"));
    cbEstoque = new QCheckBox(QStringLiteral("SOMENTE C/ ESTOQUE"), Panel2);
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    fieldRow()->addWidget(cbFinal);
    fieldRow()->addWidget(cbEstoque);
    DBGrid1->datasetModel()->rowStyle = productStyle;
    const auto searchAgain = [this] { platform::guarded([this] { search(); }); };
    connect(cbFinal, &QCheckBox::clicked, this, searchAgain);
    connect(cbEstoque, &QCheckBox::clicked, this, searchAgain);
    FormCreate();
    search();
}

void TfrmPesquisaProdutoServicoNQ::search()
{
    query()->setSql(QString::fromLatin1(kProducts)
                        .arg(cbFinal->isChecked() ? QStringLiteral("and cadprod.materiaprima = 'N'")
                                                  : QString(),
                             cbEstoque->isChecked() ? QStringLiteral("and cadprod.qtestoque > 0")
                                                    : QString()));
    QuoteSearch::search();
}

void TfrmPesquisaProdutoServicoNQ::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (query()->FieldByName(QStringLiteral("foradelinha")).AsString() == QStringLiteral("S")) {
        platform::Warn(this, QStringLiteral("Produto Fora de Linha"), platform::titles::Atencao);
        return;
    }
    QuoteSearch::pick();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutoServicoNQ)
