#include "finance/payroll/tfrmprocbanco10.h"

#include "app/windownames.h"

namespace {

constexpr auto kBanks = R"(
select *
from cadbanco
where banco like :texto
order by banco)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcBanco10");
    s.caption = QStringLiteral("Procura Destino");
    s.prompt = QStringLiteral("Digite o nome do banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryBanco");
    s.sql = QString::fromLatin1(kBanks);
    s.columns = {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 300)};
    s.pickField = QStringLiteral("codbanco");
    return s;
}

} // namespace

TfrmProcBanco10::TfrmProcBanco10(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcBanco10)
