#include "finance/cashdesk/tfrmlistabancos.h"

#include "app/windownames.h"

namespace {

constexpr auto kBanks = R"(
select codbanco, banco
from bancos
where banco like :texto
order by banco)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmListaBancos");
    s.caption = QStringLiteral("Relação de Bancos");
    s.prompt = QStringLiteral("Digite o Nome do Banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryBancos");
    s.sql = QString::fromLatin1(kBanks);
    s.shownTable = QStringLiteral("bancos");
    s.shownKey = QStringLiteral("codbanco");
    s.columns = {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Nº Banco"), 70),
                 gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 340)};
    s.pickField = QStringLiteral("codbanco");
    return s;
}

} // namespace

TfrmListaBancos::TfrmListaBancos(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmListaBancos)
