/*
 * Lists suppliers in a search dialog that starts with the whole table and narrows it as the user
 * types. setup() describes the dialog to SearchDialog; the constructor then puts kAll in the query
 * and opens it, and the first call to MaskEdit2Change() switches the query to kSearch, where it
 * stays.
 */
#include "registers/customers/tfrmpesquisafornecedores.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

// Every supplier, those without a name too, until the user types.
constexpr auto kAll = R"(
select *
from cadfornec
order by fornecedor)";
// A null fornecedor never matches like, so such suppliers appear only in the full list.
constexpr auto kSearch = R"(
select *
from cadfornec
where fornecedor like :texto
order by fornecedor)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaFornecedores");
    s.caption = QStringLiteral("Pesquisa de Fornecedor");
    s.prompt = QStringLiteral("Digite o nome do fornecedor:");
    s.editName = QStringLiteral("MaskEdit2");
    s.exitName = QStringLiteral("SpeedButton3");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryForn");
    s.sql = QString::fromLatin1(kSearch);
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    s.columns = {gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 280),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 160)};
    s.pickField = QStringLiteral("codfornec");
    // The constructor opens the full list itself, so no search by text is needed first.
    s.searchAtCreation = false;
    // A supplier is known by any word of its name ("LIMEIRA" finds "FOLHEADOS
    // LIMEIRA INDÚSTRIA LTDA"), not only by how the name starts.
    s.match = SearchDialog::Match::Contains;
    return s;
}

} // namespace

TfrmPesquisaFornecedores::TfrmPesquisaFornecedores(QWidget *owner)
    : SearchDialog(owner, setup())
{
    MaskEdit2 = searchEdit;
    SpeedButton3 = exitButton;
    FormCreate();
    query()->setSql(QString::fromLatin1(kAll));
    query()->Open();
}

void TfrmPesquisaFornecedores::MaskEdit2Change()
{
    // Only the first change replaces the statement; later ones find kSearch in place and go
    // straight to the search.
    if (query()->sql() != QString::fromLatin1(kSearch))
        query()->setSql(QString::fromLatin1(kSearch));
    SearchDialog::search();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaFornecedores)
