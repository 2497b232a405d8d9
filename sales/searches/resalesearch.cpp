/*
 * Fills a SearchDialog setup for products with revenda 'S', leaving the code column to the caller.
 */
#include "sales/searches/resalesearch.h"

namespace {

constexpr auto kResale = R"(
select *
from cadprod
where revenda = 'S'
  and descricao like :texto
order by descricao)";

} // namespace

// codeField must name a column of cadprod; the statement selects the whole row so that it can be
// any of them. The row's key stays codprod even when another column is shown and picked.
SearchDialog::Setup resaleItemSearch(const char *objectName, const QString &caption,
                                     const QString &codeField)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.clientSize = QSize(620, 400);
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kResale);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(codeField, QStringLiteral("Código"), 120),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 380)};
    s.pickField = codeField;
    return s;
}
