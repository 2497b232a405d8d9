/*
 * Searches products by typed text and keeps a picture in step with the highlighted row. The base
 * class receives the SQL and runs the list. Each scrolled signal from its query leads to
 * showPhoto, which combines the fotos parameter with the row's Referencia.
 */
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

// The brackets matter: "and" binds tighter than "or", so without them a deleted product would
// still be listed when its description matched.
constexpr auto kProducts = R"(
select *
from cadprod
where (descricao like :texto or referencia like :texto)
  and excluido = 'N'
order by descricao
limit 100)";

} // namespace

TfrmPesquisaProdutoOrcamentoNQ::TfrmPesquisaProdutoOrcamentoNQ(QWidget *owner)
    : ProductSearch(owner, productSearchSetup(QStringLiteral("frmPesquisaProdutoOrcamentoNQ"),
                                        QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO:"),
                                        QString::fromLatin1(kProducts)))
{
    // The parameters query and Image1 are set before the scrolled connection, because showPhoto
    // uses both.
    qryParametros = ParametersRow(this);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(160, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    fieldRow()->addWidget(Image1);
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
    // Reopening reads the parameters again, so a changed fotos value counts from the next scroll.
    qryParametros->Close();
    qryParametros->Open();
    showProductPhoto(Image1, qryParametros->FieldByName(QStringLiteral("fotos")).AsString(),
                     query()->FieldByName(QStringLiteral("Referencia")).AsString());
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutoOrcamentoNQ)
