/*
 * Configures the shared search dialog for banks, searched by name. The grid shows the numeric
 * codbanco, while the pick delivers the text column numero from the same query.
 */
#include "finance/cheques/tfrmprocurabanco.h"

#include "app/windownames.h"

namespace {

// The number as cheques carry it, three digits.
constexpr auto kBanks = R"(
select codbanco, banco, lpad(codbanco, 3, '0') as numero
from bancos
where banco like :texto
order by banco, codbanco)";

// codbanco identifies the row, but numero is what gets picked, so the leading zeros survive: bank
// 1 is delivered as 001, bank 33 as 033 and bank 341 unchanged. The format 000 on the first column
// makes the grid show the same digits.
SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcuraBanco");
    s.caption = QStringLiteral("Procura Banco");
    s.prompt = QStringLiteral("Digite o nome do Banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryBancos");
    s.sql = QString::fromLatin1(kBanks);
    s.shownTable = QStringLiteral("bancos");
    s.shownKey = QStringLiteral("codbanco");
    s.columns = {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Número"), 60,
                            QStringLiteral("000")),
                 gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 340)};
    s.pickField = QStringLiteral("numero");
    return s;
}

} // namespace

TfrmProcuraBanco::TfrmProcuraBanco(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcuraBanco)
