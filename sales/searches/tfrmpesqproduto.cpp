/*
 * Searches products of one kind at a time, chosen by a radio group added to the dialog's header.
 * Changing the kind runs the search again, and bindSearch turns the choice into the :revenda value
 * beside the typed text.
 */
#include "sales/searches/tfrmpesqproduto.h"

#include "app/windownames.h"
#include "platform/application.h"
#include "platform/radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {

constexpr auto kProducts = R"(
select codprod, descricao
from cadprod
where descricao like :texto
  and revenda = :revenda
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesqProduto");
    s.caption = QStringLiteral("Pesquisa de Produtos");
    s.clientSize = QSize(620, 400);
    s.prompt = QStringLiteral("Digite o nome do produto:");
    s.editName = QStringLiteral("edtProduto");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryProdutos");
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 380)};
    s.pickField = QStringLiteral("codprod");
    // The statement needs :revenda, which comes from the radio group, and that does not exist
    // until the base constructor has finished.
    s.searchAtCreation = false;
    return s;
}

} // namespace

TfrmPesqProduto::TfrmPesqProduto(QWidget *owner) : SearchDialog(owner, setup())
{
    // The captions stand in the order of Kind, because the buttons are found by that number: 0 for
    // services, 1 for goods.
    RadioGroup1 = platform::radioGroup(Panel1, "RadioGroup1", QStringLiteral("Tipo de Produtos"),
                             {QStringLiteral("Serviços"), QStringLiteral("Mercadorias")}, &tipos);
    // Checked before the signal is connected, so the default choice does not start a search.
    tipos->button(Mercadorias)->setChecked(true);
    header()->insertWidget(header()->count() - 1, RadioGroup1);
    connect(tipos, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change toggles two buttons, one off and one on; only the one switched on searches.
        if (checked)
            platform::guarded([this] { search(); });
    });
}

void TfrmPesqProduto::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // Anything but Servicos, even no checked button, counts as goods and binds "S".
    query()->bind(QStringLiteral("revenda"),
                  tipos->checkedId() == Servicos ? QStringLiteral("N") : QStringLiteral("S"));
}

TARVELO_REGISTER_WINDOW(TfrmPesqProduto)
