/*
 * Searches cadsecao by section name and offers the section's code as the pick. setup() gathers
 * everything that sets this search apart, SearchDialog receives it in the constructor, and
 * FormCreate then completes the window.
 */
#include "registers/tfrmpesquisadepartamento.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

constexpr auto kSections = R"(
select *
from cadsecao
where secao like :texto
order by secao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaDepartamento");
    s.caption = QStringLiteral("Pesquisa de Seções");
    s.prompt = QStringLiteral("DIGITE A SEÇÃO");
    s.editName = QStringLiteral("edtDepartamentoPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qrySecao");
    s.sql = QString::fromLatin1(kSections);
    s.shownTable = QStringLiteral("cadsecao");
    s.shownKey = QStringLiteral("codsecao");
    // The SQL only says "like", so the choice between the beginning of the name and any part of it
    // is made here, not in the query text.
    s.match = SearchDialog::Match::Contains;
    s.columns = {gridColumn(QStringLiteral("codsecao"), QStringLiteral("CÓDIGO"), 80),
                 gridColumn(QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 380)};
    s.pickField = QStringLiteral("codsecao");
    return s;
}

} // namespace

TfrmPesquisaDepartamento::TfrmPesquisaDepartamento(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaDepartamento)
