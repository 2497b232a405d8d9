/*
 * Configures a SearchDialog over u_nfe_municipios that matches nome against the typed text.
 * setup() supplies the settings, and the constructor copies the base's edit and button into its
 * own members before it calls FormCreate().
 */
#include "registers/customers/tfrmprocmunicipios.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

constexpr auto kSearch = R"(
select *
from u_nfe_municipios
where nome like :texto
order by nome)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcMunicipios");
    s.caption = QStringLiteral("Procura de Municípios");
    s.prompt = QStringLiteral("DIGITE O MUNICÍPIO");
    s.editName = QStringLiteral("MaskEdit2");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kSearch);
    s.shownTable = QStringLiteral("u_nfe_municipios");
    s.shownKey = QStringLiteral("id");
    // Towns in different states can share a name, so uf stands beside nome to tell them apart.
    s.columns = {gridColumn(QStringLiteral("nome"), QStringLiteral("MUNICÍPIO"), 360),
                 gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 40)};
    // The grid does not show id; select * brings it along for the pick.
    s.pickField = QStringLiteral("id");
    return s;
}

} // namespace

TfrmProcMunicipios::TfrmProcMunicipios(QWidget *owner) : SearchDialog(owner, setup())
{
    MaskEdit2 = searchEdit;
    btnSair = exitButton;
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcMunicipios)
