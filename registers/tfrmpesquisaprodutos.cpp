/*
 * Searches cadprod by description within one of two kinds, services or goods for resale. The
 * constructor adds a pair of radio buttons to the header that SearchDialog has built, and
 * bindSearch reads them each time it binds a search, so the query needs two values: the typed text
 * and the kind. The SQL itself stays the same for both kinds.
 */
#include "registers/tfrmpesquisaprodutos.h"

#include "platform/data/query.h"
#include "app/windownames.h"
#include "app/registerwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// Products whose revenda is neither 'S' nor 'N' are in neither list.
constexpr auto kProducts = R"(
select *
from cadprod
where descricao like :texto
  and revenda = :revenda
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaProdutos");
    s.caption = QStringLiteral("Pesquisa Produtos");
    s.clientSize = QSize(640, 420);
    s.prompt = QStringLiteral("Digite o nome do produto:");
    s.editName = QStringLiteral("edtProduto");
    s.exitName = QStringLiteral("btnSairPesquisaProduto");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryProd");
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 80),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 420)};
    s.pickField = QStringLiteral("codprod");
    return s;
}

} // namespace

TfrmPesquisaProdutos::TfrmPesquisaProdutos(QWidget *owner) : SearchDialog(owner, setup())
{
    // The buttons are made and "Serviços" is checked before FormCreate at the end, so a search
    // started from there already finds a kind chosen and binds 'N'.
    gbTipo = new QGroupBox(QStringLiteral("Tipo de Produtos"), Panel1);
    gbTipo->setObjectName(QStringLiteral("gbTipo"));
    RadioButton1 = new QRadioButton(QStringLiteral("Serviços"), gbTipo);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Mercadorias"), gbTipo);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton1->setChecked(true);
    auto *row = new QHBoxLayout(gbTipo);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    // Position 2 counts from zero: the group becomes the third item of the header's layout.
    header()->insertWidget(2, gbTipo);
    // The other kind takes effect at the next key typed.
    FormCreate();
}

// Completes the base class's binding with the kind, which the query cannot run without:
// "Mercadorias" gives 'S' and "Serviços" gives 'N'. The null test covers a call made before the
// radio buttons exist, which then counts as services.
void TfrmPesquisaProdutos::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    query()->bind(QStringLiteral("revenda"), RadioButton2 && RadioButton2->isChecked()
                                                 ? QStringLiteral("S")
                                                 : QStringLiteral("N"));
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaProdutos)
