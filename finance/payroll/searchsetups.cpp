/*
 * Builds the settings of the employee and account searches, so that windows differ in names and
 * texts but share the lists. A general builder fills what these searches have in common, and two
 * narrower ones call it with their SQL and columns, then add the table and key of the rows shown.
 * The result is a plain value the caller may still change before giving it to a SearchDialog.
 */
#include "finance/payroll/searchsetups.h"

namespace finance {

namespace {

// An employee whose name is null is never listed, as null matches no pattern, not even '%'.
constexpr auto kEmployees = R"(
select *
from cadfunc
where nome like :texto
order by nome)";

// Accounts without a description are left out in the same way.
constexpr auto kAccounts = R"(
select *
from cadcontagerencial
where descricao like :texto
order by descricao)";

} // namespace

SearchDialog::Setup searchSetup(const char *objectName, const QString &caption,
                                const QString &prompt, const char *editName,
                                const char *queryName, const char *sql,
                                const QList<platform::GridColumn> &columns, const char *pickField)
{
    SearchDialog::Setup s;
    // The const char arguments are read as Latin-1, so they have to stay plain ASCII; accented
    // text comes in as QString.
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = prompt;
    s.editName = QString::fromLatin1(editName);
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QString::fromLatin1(queryName);
    s.sql = QString::fromLatin1(sql);
    s.columns = columns;
    s.pickField = QString::fromLatin1(pickField);
    // shownTable and shownKey are not set here: a caller using this builder directly has to set
    // them if it wants them.
    return s;
}

SearchDialog::Setup employeeSearch(const char *objectName, const QString &caption,
                                   const QString &prompt, bool withNickname)
{
    QList<platform::GridColumn> columns{
        gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
        gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 280)};
    // The SQL already selects every column, so the nickname changes the grid and not the query.
    if (withNickname)
        columns << gridColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"), 150);
    SearchDialog::Setup s = searchSetup(objectName, caption, prompt, "Edit1", "qryFuncionario",
                                        kEmployees, columns, "codfunc");
    s.shownTable = QStringLiteral("cadfunc");
    s.shownKey = QStringLiteral("codfunc");
    return s;
}

SearchDialog::Setup managementAccountSearch(const char *objectName, const char *editName)
{
    SearchDialog::Setup s = searchSetup(
        objectName, QStringLiteral("Procura Conta Gerencial"),
        QStringLiteral("Digite a Descrição da Conta Gerencial:"), editName, "qryContaGerencial",
        kAccounts,
        {gridColumn(QStringLiteral("codconta"), QStringLiteral("Código"), 60),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
         gridColumn(QStringLiteral("despesa"), QStringLiteral("Despesa"), 60),
         gridColumn(QStringLiteral("CodContaN4"), QStringLiteral("Conta Contábil"), 110)},
        "codconta");
    s.shownTable = QStringLiteral("cadcontagerencial");
    s.shownKey = QStringLiteral("codconta");
    return s;
}

} // namespace finance
