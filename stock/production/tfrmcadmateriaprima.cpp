/*
 * Sets up a register window over cadmateriaprima, the raw materials. The setup gives the base
 * class its table, key, list query and captions; the constructor then ties the controls to their
 * columns, and newRowDefaults fills in a new row.
 */
#include "stock/production/tfrmcadmateriaprima.h"

#include "app/tfrmpincipal.h"
#include "app/actionlist.h"
#include "app/windownames.h"
#include "core/session/logincontext.h"
#include "platform/numbers/clock.h"
#include "stock/production/productionwindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr auto kTable = "select * from cadmateriaprima";
constexpr auto kList = R"(
select codmateria, descricao, unidade
from cadmateriaprima
where descricao like :texto
order by descricao)";

// Called while the base class is being constructed, before this window's own members exist, so it
// is a free function that uses none of them.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadMateriaPrima");
    s.caption = QStringLiteral("Cadastro de Matéria Prima");
    s.clientSize = QSize(640, 420);
    s.tableName = QStringLiteral("tblMateriaPrima");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadmateriaprima");
    s.keyField = QStringLiteral("codmateria");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("codmateria"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 360),
                     gridColumn(QStringLiteral("unidade"), QStringLiteral("Unidade"), 70)};
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite a descrição da Matéria Prima desejada:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    return s;
}

} // namespace

TfrmCadMateriaPrima::TfrmCadMateriaPrima(QWidget *owner) : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    // codprod names the product that moves in stock for the raw material. In the old model, a raw
    // material whose codprod is missing or names no existing product keeps a production sheet from
    // being saved. The unit list is taken whole, with Gramas and Miligramas.
    declareFields({
        {&lblCodigo, "lblCodigo", "Código:", "codmateria", 0, Case::Upper, false, 90},
        {&lblCodUsuario, "lblCodUsuario", "Cód. Usuário:", "codusuario", 0, Case::Upper, true, 90},
        {&lblUsuario, "lblUsuario", "Usuário:", "usuario"},
        {&lblDtCadastro, "lblDtCadastro", "Dt. Cadastro:", "dtcadastro", 0, Case::Upper, true, 110},
        {&edtDescricao, "edtDescricao", "Descrição:", "descricao", 50},
        {&edtCodProd, "edtCodProd", "Cód. Prod. Referência", "codprod", 10, Case::Upper, false, 110},
        {&rgUnidade, "rgUnidade", "Unidade de Medida:", "unidade", 4, Case::Upper, false, 0,
         production::unitChoices(8)},
    });
    paintWhileFocused(edtDescricao);
    // Without a main window this is still a menu, only empty, so the pointer is not null.
    PopupMenu1 = production::commandMenu(tsDetalhes, {QStringLiteral("CadProduto")});
    FormCreate();
    showList();
}

void TfrmCadMateriaPrima::newRowDefaults()
{
    // The date comes from ServerClock rather than from the workstation's own clock.
    table()->FieldByName(QStringLiteral("dtcadastro")).setValue(platform::ServerClock::today());
    table()->FieldByName(QStringLiteral("usuario")).setValue(CurrentLogin);
    table()->FieldByName(QStringLiteral("codusuario")).setValue(CurrentUserCode.toInt());
    // Must be one of the codes in unitChoices, or the unit group would have no choice matching it.
    table()->FieldByName(QStringLiteral("unidade")).setValue(QStringLiteral("UN"));
    // No control declared above edits codendereco or qt, so their starting zeros are set here.
    table()->FieldByName(QStringLiteral("codendereco")).setValue(0);
    table()->FieldByName(QStringLiteral("qt")).setValue(0);
}

TARVELO_REGISTER_WINDOW(TfrmCadMateriaPrima)
