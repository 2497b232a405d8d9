/*
 * Lists products for the service order screen, narrowed by two check boxes on top of the typed
 * description. The constructor builds the boxes and runs the first search; after that a click on
 * either box calls search() again, which rebuilds the statement from the state of both and hands
 * over to the base search. The boxes must exist before search() runs, since it reads them without
 * a null check.
 */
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
    SearchDialog::Setup s = productSearchSetup(
        QStringLiteral("frmPesquisaProdutoServicoNQ"), QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO"),
        QString::fromLatin1(kProducts).arg(QString(), QString()));
    s.searchAtCreation = false; // the boxes come first
    return s;
}

} // namespace

TfrmPesquisaProdutoServicoNQ::TfrmPesquisaProdutoServicoNQ(QWidget *owner)
    : ProductSearch(owner, setup())
{
    cbFinal = new QCheckBox(QStringLiteral("SOMENTE PRODUTO FINAL"), Panel2);
    cbFinal->setObjectName(QStringLiteral("cbFinal"));
    cbEstoque = new QCheckBox(QStringLiteral("SOMENTE C/ ESTOQUE"), Panel2);
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    fieldRow()->addWidget(cbFinal);
    fieldRow()->addWidget(cbEstoque);
    const auto searchAgain = [this] { platform::guarded([this] { search(); }); };
    // clicked is emitted for the user's clicks and not for setChecked(), so a box ticked from code
    // does not refresh the list by itself.
    connect(cbFinal, &QCheckBox::clicked, this, searchAgain);
    connect(cbEstoque, &QCheckBox::clicked, this, searchAgain);
    FormCreate();
    search();
}

void TfrmPesquisaProdutoServicoNQ::search()
{
    // An unticked box leaves its marker empty and the other conditions stand alone; with both
    // ticked, a product must meet both. The statement is set before the base search runs it.
    query()->setSql(QString::fromLatin1(kProducts)
                        .arg(cbFinal->isChecked() ? QStringLiteral("and cadprod.materiaprima = 'N'")
                                                  : QString(),
                             cbEstoque->isChecked() ? QStringLiteral("and cadprod.qtestoque > 0")
                                                    : QString()));
    QuoteSearch::search();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutoServicoNQ)
