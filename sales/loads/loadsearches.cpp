/*
 * Builds three search dialogs, for employees, products and management accounts, out of one shared
 * Setup. Each constructor passes its SQL, grid columns and pick column through setup to
 * SearchDialog, then names the table and key behind the rows and calls FormCreate last. Only the
 * product search adds behaviour: a second parameter whose value depends on whether the search has
 * been bound before.
 */
#include "sales/loads/loadsearches.h"

#include "app/windownames.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto kEmployees = R"sql(
select codfunc, nome, Apelido
from cadfunc
where nome like :texto
order by nome)sql";

// At opening every resale product; raw materials drop out once a text is typed.
constexpr auto kProducts = R"sql(
select codprod, descricao
from cadprod
where descricao like :texto
  and coalesce(revenda, '') <> 'N'
  and (:todos = 1 or materiaprima = 'N')
order by descricao)sql";

// Accounts are not filtered by despesa; the grid shows that column so the user can tell them
// apart.
constexpr auto kAccounts = R"sql(
select codconta, descricao, despesa, CodContaN4
from cadcontagerencial
where descricao like :texto
order by descricao)sql";

// Fills in what the three dialogs share, such as control names, the exit button and Escape, around
// what differs. pickField names one of the columns the SQL selects.
SearchDialog::Setup setup(const char *objectName, const QString &caption, const QString &prompt,
                          const char *sql, const QList<platform::GridColumn> &columns,
                          const char *pickField)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = prompt;
    s.editName = u"Edit1"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.escCloses = true;
    s.queryName = u"qryProcura"_s;
    s.sql = QString::fromLatin1(sql);
    s.columns = columns;
    s.pickField = QString::fromLatin1(pickField);
    return s;
}

} // namespace

TfrmProcFunc2::TfrmProcFunc2(QWidget *owner)
    : SearchDialog(owner, setup("frmProcFunc2", u"Procura de Funcionário"_s,
                                u"Digite o nome do funcionário:"_s, kEmployees,
                                {gridColumn(u"codfunc"_s, u"Código"_s, 60),
                                 gridColumn(u"nome"_s, u"Nome"_s, 280),
                                 gridColumn(u"Apelido"_s, u"Apelido"_s, 150)},
                                "codfunc"))
{
    query()->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    FormCreate();
}

TfrmProcProd2::TfrmProcProd2(QWidget *owner)
    : SearchDialog(owner, setup("frmProcProd2", u"Procura de Produtos"_s,
                                u"Digite a descrição do produto:"_s, kProducts,
                                {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                 gridColumn(u"descricao"_s, u"Descrição"_s, 380)},
                                "codprod"))
{
    query()->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    // Called here and not from the base constructor, because only now is m_typed initialised and
    // does a virtual call reach this class's bindSearch.
    FormCreate();
}

void TfrmProcProd2::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // The first call binds 1, which makes the materiaprima test pass for every row; later calls
    // bind 0 and leave only rows with 'N'. m_typed is never reset, so clearing the text does not
    // bring raw materials back.
    query()->bind(u"todos"_s, m_typed ? 0 : 1);
    m_typed = true;
}

TfrmProcConta2::TfrmProcConta2(QWidget *owner)
    : SearchDialog(owner, setup("frmProcConta2", u"Procura Conta Gerencial"_s,
                                u"Digite a descrição da conta gerencial:"_s, kAccounts,
                                {gridColumn(u"codconta"_s, u"Código"_s, 60),
                                 gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                                 gridColumn(u"despesa"_s, u"Despesa"_s, 60),
                                 gridColumn(u"CodContaN4"_s, u"Conta Contábil"_s, 110)},
                                "codconta"))
{
    query()->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcFunc2)
TARVELO_REGISTER_WINDOW(TfrmProcProd2)
TARVELO_REGISTER_WINDOW(TfrmProcConta2)
