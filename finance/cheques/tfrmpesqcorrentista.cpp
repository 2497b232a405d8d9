/*
 * Configures the shared search dialog for account holders, listed by name with their documents.
 * Picking is left to the base class, which is told to deliver codcor; this window only takes the
 * Enter key out of it.
 */
#include "finance/cheques/tfrmpesqcorrentista.h"

#include "app/windownames.h"

namespace {

// Holders may share a name, so codcor settles their order and the document columns help tell them
// apart.
constexpr auto kHolders = R"(
select codcor, correntista, cpf, cnpj
from cadcorrentista
where correntista like :texto
order by correntista, codcor)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesqCorrentista");
    s.caption = QStringLiteral("Pesquisa de Correntista");
    s.prompt = QStringLiteral("Digite o nome do Correntista desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryCorrentistas");
    s.sql = QString::fromLatin1(kHolders);
    s.shownTable = QStringLiteral("cadcorrentista");
    s.shownKey = QStringLiteral("codcor");
    s.columns = {gridColumn(QStringLiteral("codcor"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"), 260),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110),
                 gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130)};
    s.pickField = QStringLiteral("codcor");
    return s;
}

} // namespace

// The base constructor runs first and makes the grid and its connections, which is why one can be
// removed here. The null slot drops every connection from that signal to this window, and the
// double click is left as it was.
TfrmPesqCorrentista::TfrmPesqCorrentista(QWidget *owner) : SearchDialog(owner, setup())
{
    // A double click picks; Enter does not.
    disconnect(DBGrid1, &platform::DBGrid::enterPressed, this, nullptr);
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesqCorrentista)
