/*
 * Maintains the register of banks and cash boxes, kept together in cadbanco and told apart by the
 * column caixa. RegisterWindow does the general work: setup() describes the table, list and
 * buttons to it, and the constructor then declares the edit fields before the form is created.
 * What is particular to this window is deletion. It is offered for a picked row, refused for the
 * company cash box, and otherwise passed to deleteCurrentRow with the references that can block
 * it. After a successful delete the list is read again.
 */
#include "registers/tfrmcadastrobanco.h"

#include "core/finance/moneyplaces.h"

#include "platform/data/query.h"
#include "app/windownames.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from cadbanco";
constexpr auto kList = R"(
select *
from cadbanco
order by banco)";

// A free function because its result is an argument to the base constructor, at a time when the
// window's own members do not exist yet.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroBanco");
    s.caption = QStringLiteral("Cadastro de Banco");
    s.clientSize = QSize(600, 360);
    s.tableName = QStringLiteral("tblBanco");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadbanco");
    s.keyField = QStringLiteral("codbanco");
    s.listName = QStringLiteral("qryBancos");
    s.listSql = QString::fromLatin1(kList);
    s.listColumns = {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("banco"), QStringLiteral("Banco / Caixa"), 220),
                     gridColumn(QStringLiteral("agencia"), QStringLiteral("Agencia"), 90),
                     gridColumn(QStringLiteral("contacorrente"), QStringLiteral("Num. Conta"), 100),
                     gridColumn(QStringLiteral("numbanco"), QStringLiteral("Num. Banco"), 80)};
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    // The names here must match the buttons' object names, including the three given just above; a
    // button renamed there has to be renamed here too.
    s.buttonOrder = {QStringLiteral("btnNovo"),     QStringLiteral("btnAlterar"),
                     QStringLiteral("btnCancelar"), QStringLiteral("btnExcluir"),
                     QStringLiteral("btnSalvar"),   QStringLiteral("btnSair")};
    s.escCloses = false;
    return s;
}

// Despite its name this is the refusal message for banks used by financial transactions;
// references() passes it to moneyReferences.
const QString kTitles = QStringLiteral("Este registro não pode ser excluído por causa de existirem "
                                       "transações financeiras utilizando esse código.");

} // namespace

TfrmCadastroBanco::TfrmCadastroBanco(QWidget *owner) : RegisterWindow(owner, setup())
{
    // Each entry ties a member to its object name, caption and column. The member's address is
    // passed so that the base can fill in the pointer. rgCaixa stores a letter rather than a
    // position: S for Caixa, N for Banco.
    declareFields({
        {&lblCodigo, "lblCodigo", "Código:", "codbanco", 0, Case::Upper, false, 80},
        {&edtCaixa, "edtCaixa", "Banco ou Caixa:", "banco", 50},
        {&edtAgencia, "edtAgencia", "Agencia:", "agencia", 20},
        {&edtConta, "edtConta", "Número da Conta:", "contacorrente", 25},
        {&edtNumBanco, "edtNumBanco", "Número do Banco", "numbanco", 10},
        {&rgCaixa, "rgCaixa", "Tipo:", "caixa", 2, Case::Upper, false, 0,
         {{QStringLiteral("Caixa"), QStringLiteral("S")}, {QStringLiteral("Banco"), QStringLiteral("N")}}},
    });
    FormCreate();
    showDetails();
}

// Excluir is offered with Alterar, once a bank is loaded from the list.
RegisterWindow::ButtonStates TfrmCadastroBanco::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // Replaces the base class's answer for this one button; the other states stay as the base
    // decides.
    s.excluir = mode == Mode::Picked;
    return s;
}

// Lists the places where a bank's code may be in use, each as table, column and the message for a
// refusal. A new table that stores codbanco needs an entry here, or the delete will not take it
// into account.
QList<Reference> TfrmCadastroBanco::references()
{
    const QString users = QStringLiteral(
        "Este registro não pode ser excluído porque é o caixa de usuários cadastrados.");
    const QString species = QStringLiteral("Este registro não pode ser excluído porque é o "
                                           "caixa/banco de baixa de moedas cadastradas.");
    // Every money row on the cash box or account keeps its code.
    QList<Reference> all = moneyReferences(QStringLiteral("cadbanco"), kTitles);
    all += QList<Reference>{{QStringLiteral("cadusuario"), QStringLiteral("codcaixa"), users},
                            {QStringLiteral("cadmoeda"), QStringLiteral("codbanco"), species}};
    return all;
}

// Checks run from the question to the fixed cash box to the references, and each return leaves the
// row undeleted.
void TfrmCadastroBanco::btnExcluirClick()
{
    // Set before the question, so the window is back in browsing even when the user answers no.
    setMode(Mode::Browsing);
    if (ask(QStringLiteral("Tem certeza de que quer excluir esse registro?")) !=
        platform::Button::Yes)
        return;
    // Tested ahead of the references, so this cash box is refused even when no other row uses it,
    // and with its own explanation.
    if (table()->FieldByName(QStringLiteral("codbanco")).value().toLongLong() == finance::kCompanyCashBox) {
        inform(QStringLiteral("Este caixa não pode ser excluído: é dele que saem as compras de funcionários "
                              "na loja e as despesas de viagem."),
               platform::Title(QStringLiteral("Informação.")), platform::Icon::Information);
        return;
    }
    // On false the list is not read again, as no row has gone from it.
    if (!deleteCurrentRow(references(), platform::Title(QStringLiteral("Informação.")), platform::Icon::Information))
        return;
    setMode(Mode::Browsing);
    // The list would otherwise still offer the deleted bank.
    refreshList();
}

TARVELO_REGISTER_WINDOW(TfrmCadastroBanco)
