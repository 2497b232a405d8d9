/*
 * Builds three search windows that differ only in their SQL, texts, grid columns and the field
 * that is picked. Each constructor passes a filled Setup to the common search dialog, then names
 * the table and key of the rows shown and calls FormCreate() last. Typing, searching and picking
 * are left to that dialog.
 */
#include "finance/cashdesk/creditsearches.h"

#include "app/windownames.h"

namespace {

// The text is bound as the LIKE pattern and the SQL adds no wildcard, so the bound text itself
// decides how loosely it matches. A row with a null name matches nothing. The code in the order
// keeps equal names in a steady order.
constexpr auto kBanks = R"(
select codbanco, banco
from cadbanco
where banco like :texto
order by banco, codbanco)";
// Only the description is searched; despesa and CodContaN4 are read just to be shown.
constexpr auto kAccounts = R"(
select codconta, descricao, despesa, CodContaN4
from cadcontagerencial
where descricao like :texto
order by descricao, codconta)";
// The Apelido is shown but not searched, so typing one finds an employee only where the nome
// matches too.
constexpr auto kEmployees = R"(
select codfunc, nome, Apelido
from cadfunc
where nome like :texto
order by nome, codfunc)";

// A free function, since it runs while the base class is still being built and no member can be
// used yet. The char texts are read as Latin-1 and must stay plain ASCII; accented captions come
// in as QString. The pick field and every grid column must be names the select gives.
SearchDialog::Setup setup(const char *objectName, const QString &caption, const QString &prompt,
                          const char *sql, const QList<platform::GridColumn> &columns,
                          const char *pickField)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = prompt;
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(sql);
    s.columns = columns;
    s.pickField = QString::fromLatin1(pickField);
    return s;
}

} // namespace

TfrmProcBanco5::TfrmProcBanco5(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco5", QStringLiteral("Procura Banco"),
                                QStringLiteral("Digite o nome do banco desejado:"), kBanks,
                                {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 70),
                                 gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 360)},
                                "codbanco"))
{
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

TfrmProcContaCred::TfrmProcContaCred(QWidget *owner)
    : SearchDialog(owner,
                   setup("frmProcContaCred", QStringLiteral("Procura Conta"),
                         QStringLiteral("Digite a Descrição da Conta Gerencial:"), kAccounts,
                         {gridColumn(QStringLiteral("codconta"), QStringLiteral("Código"), 70),
                          gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                          gridColumn(QStringLiteral("despesa"), QStringLiteral("Despesa"), 60),
                          gridColumn(QStringLiteral("CodContaN4"), QStringLiteral("Conta Contábil"),
                                     110)},
                         "codconta"))
{
    query()->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    FormCreate();
}

TfrmProcFuncCred::TfrmProcFuncCred(QWidget *owner)
    : SearchDialog(owner, setup("frmProcFuncCred", QStringLiteral("Procura Funcionário"),
                                QStringLiteral("Digite o nome do(a) funcionário(a) desejado(a):"),
                                kEmployees,
                                {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 70),
                                 gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 260),
                                 gridColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"), 140)},
                                "codfunc"))
{
    query()->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    FormCreate();
}

// Each window needs its own line here, a new search included.
TARVELO_REGISTER_WINDOW(TfrmProcBanco5)
TARVELO_REGISTER_WINDOW(TfrmProcContaCred)
TARVELO_REGISTER_WINDOW(TfrmProcFuncCred)
