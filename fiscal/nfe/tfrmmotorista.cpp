/*
 * Describes a driver search list as a filled-in setup (query, texts, grid columns, picked field)
 * and hands it to the SearchDialog base, which does the searching. The constructor then adds to
 * the grid a menu item that opens the employee register and runs the search again afterwards.
 */
#include "fiscal/nfe/tfrmmotorista.h"

#include "app/commanditem.h"
#include "app/windownames.h"
#include "platform/windowregistry.h"

using namespace Qt::StringLiterals;

namespace {

// Inactive employees and those not flagged as drivers stay out whatever is typed, because only the
// name is matched against :texto.
constexpr auto kDrivers = R"(
select codfunc, nome, endereco, bairro, cidade, cpf, Uf
from cadfunc
where ativo = 'S' and Motorista = 'S' and nome like :texto
order by nome)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmMotorista"_s;
    s.caption = u"Relação de Motoristas"_s;
    s.clientSize = {720, 400};
    s.prompt = u"Digite o nome do motorista desejado:"_s;
    s.editName = u"edtMotorista"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"qryMotorista"_s;
    s.sql = QString::fromLatin1(kDrivers);
    s.shownTable = QStringLiteral("cadfunc");
    s.shownKey = QStringLiteral("codfunc");
    s.columns = {gridColumn(u"codfunc"_s, u"Código"_s, 60),   gridColumn(u"nome"_s, u"Nome"_s, 200),
                 gridColumn(u"endereco"_s, u"Endereço"_s, 160), gridColumn(u"bairro"_s, u"Bairro"_s, 100),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 100),     gridColumn(u"cpf"_s, u"CPF"_s, 100),
                 gridColumn(u"Uf"_s, u"UF"_s, 30)};
    // The pick is the employee code, the same column given as the shown key, so two drivers with
    // the same name stay distinct.
    s.pickField = u"codfunc"_s;
    return s;
}

} // namespace

TfrmMotorista::TfrmMotorista(QWidget *owner) : SearchDialog(owner, setup())
{
    // A driver not yet registered is added without leaving the list, and
    // shows in it on return.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    CadFuncionario1 = commandItem(DBGrid1, u"CadFuncionario1"_s, u"CadFuncionario"_s, u"Cadastro de Funcionários"_s,
                                  [this] { search(); });
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmMotorista)
