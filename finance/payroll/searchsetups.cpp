#include "finance/payroll/searchsetups.h"

namespace finance {

namespace {

constexpr auto kEmployees = R"(
select *
from cadfunc
where nome like :texto
order by nome)";

constexpr auto kAccounts = R"(
select *
from cadcontagerencial
where descricao like :texto
order by descricao)";

} // namespace

SearchDialog::Setup employeeSearch(const char *objectName, const QString &caption,
                                   const QString &prompt, bool withNickname)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = prompt;
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryFuncionario");
    s.sql = QString::fromLatin1(kEmployees);
    s.columns = {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 280)};
    if (withNickname)
        s.columns << gridColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"), 150);
    s.pickField = QStringLiteral("codfunc");
    return s;
}

SearchDialog::Setup managementAccountSearch(const char *objectName, const char *editName)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = QStringLiteral("Procura Conta Gerencial");
    s.prompt = QStringLiteral("Digite a Descrição da Conta Gerencial:");
    s.editName = QString::fromLatin1(editName);
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryContaGerencial");
    s.sql = QString::fromLatin1(kAccounts);
    s.columns = {gridColumn(QStringLiteral("codconta"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                 gridColumn(QStringLiteral("despesa"), QStringLiteral("Despesa"), 60),
                 gridColumn(QStringLiteral("CodContaN4"), QStringLiteral("Conta Contábil"), 110)};
    s.pickField = QStringLiteral("codconta");
    return s;
}

} // namespace finance
