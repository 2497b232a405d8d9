/*
 * Finds a customer by name or trade name and returns the code of the chosen row. The behaviour
 * lies in the setup handed to the base class: the SQL, the grid columns, the Enter key handling
 * and the field to pick. The constructor adds only the key hint before FormCreate.
 */
#include "services/quotes/tfrmprocclienteorcamento.h"

#include "app/windownames.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// One :texto parameter serves both comparisons. The limit applies after the sort, so a broad text
// shows the first 100 names and drops the later ones until more is typed.
constexpr auto kCustomers = R"(
select *
from cadcliente
where cliente like :texto
   or fantasia like :texto
order by cliente
limit 100)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcClienteOrcamento");
    s.caption = QStringLiteral("Procura de Cliente");
    s.clientSize = QSize(1000, 460);
    s.prompt = QStringLiteral("DIGITE O NOME DO CLIENTE");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.enterStaysInEdit = true; // a row is chosen in the grid
    // Each field named here, like pickField below, has to be a column the query returns.
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("CLIENTE"), 220),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("FANTASIA"), 140),
                 gridColumn(QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 160),
                 gridColumn(QStringLiteral("cidade"), QStringLiteral("CIDADE"), 100),
                 gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 30),
                 gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

TfrmProcClienteOrcamento::TfrmProcClienteOrcamento(QWidget *owner) : QuoteSearch(owner, setup())
{
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcClienteOrcamento)
