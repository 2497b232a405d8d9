/*
 * Supplies the setups of three search windows that share one dialog and differ only in what they
 * hand it. A common base fills the parts that do not vary, and each search adds its query, a
 * :texto parameter to match against, its grid columns and the field whose value is the pick. The
 * constructors pass the finished setup to SearchDialog and then call FormCreate. The registrations
 * at the end put the windows into the window registry.
 */
#include "fiscal/invoices/servicesearches.h"

#include "app/windownames.h"
#include "platform/windowregistry.h"

using namespace Qt::StringLiterals;

namespace {

// What comes back is not yet a complete setup: the caller still has to add the query, the columns
// and the pick field.
SearchDialog::Setup baseSetup(const QString &name, const QString &caption, const QString &prompt)
{
    SearchDialog::Setup s;
    s.objectName = name;
    s.caption = caption;
    s.prompt = prompt;
    s.editName = u"edtPesquisa"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair [ESC]"_s;
    s.escCloses = true;
    return s;
}

SearchDialog::Setup customerSetup()
{
    SearchDialog::Setup s =
        baseSetup(u"frmProcCli"_s, u"Procura de Clientes"_s, u"Digite o nome do cliente:"_s);
    s.queryName = u"qryClientes"_s;
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.sql = u"select codcli, cliente from cadcliente where cliente like :texto order by cliente"_s;
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 70),
                 gridColumn(u"cliente"_s, u"Cliente"_s, 380)};
    s.pickField = u"codcli"_s;
    return s;
}

SearchDialog::Setup serviceSetup()
{
    SearchDialog::Setup s =
        baseSetup(u"frmProcServico"_s, u"Procura Serviços"_s, u"Digite a descrição do serviço:"_s);
    s.queryName = u"qryServicos"_s;
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.sql = u"select codprod, descricao from cadprod where revenda = 'N' and descricao like :texto "
            u"order by descricao"_s;
    s.columns = {gridColumn(u"codprod"_s, u"Código"_s, 70),
                 gridColumn(u"descricao"_s, u"Descrição"_s, 380)};
    s.pickField = u"codprod"_s;
    return s;
}

SearchDialog::Setup invoiceSetup()
{
    SearchDialog::Setup s =
        baseSetup(u"frmProcNota"_s, u"Localiza Nota"_s, u"Digite o nome do cliente:"_s);
    s.clientSize = QSize(680, 400);
    s.queryName = u"qryNotas"_s;
    s.shownTable = QStringLiteral("nfsaidas");
    s.shownKey = QStringLiteral("numtranssaida");
    // The query joins two tables that both have a codcli, so nfsaidas goes by an alias; this value
    // must stay the same as the alias written in the SQL below.
    s.shownAlias = QStringLiteral("n");
    s.sql = uR"(
select n.numtranssaida, n.numnota, n.dtemissao, n.codcli, c.cliente, c.cidade, n.vlnota
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where n.tipo = 'S' and c.cliente like :texto
order by c.cliente, n.numnota)"_s;
    s.columns = {
        gridColumn(u"numnota"_s, u"Nº Nota"_s, 70), gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
        gridColumn(u"cliente"_s, u"Cliente"_s, 260), gridColumn(u"cidade"_s, u"Cidade"_s, 130),
        gridColumn(u"vlnota"_s, u"Valor"_s, 90, u"##,##0.00"_s)};
    // The picked field has no grid column, so it must stay in the select list even though the user
    // does not see it.
    s.pickField = u"numtranssaida"_s;
    return s;
}

} // namespace

TfrmProcCli::TfrmProcCli(QWidget *owner) : SearchDialog(owner, customerSetup())
{
    FormCreate();
}

TfrmProcServico::TfrmProcServico(QWidget *owner) : SearchDialog(owner, serviceSetup())
{
    FormCreate();
}

TfrmProcNota::TfrmProcNota(QWidget *owner) : SearchDialog(owner, invoiceSetup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcCli)
TARVELO_REGISTER_WINDOW(TfrmProcServico)
TARVELO_REGISTER_WINDOW(TfrmProcNota)
