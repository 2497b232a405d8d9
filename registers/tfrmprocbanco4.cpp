/*
 * Searches cadbanco by bank name and offers codbanco as the pick. The constructor only passes the
 * description from setup() to SearchDialog and calls FormCreate.
 */
#include "registers/tfrmprocbanco4.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

constexpr auto kBanks = R"(
select *
from cadbanco
where banco like :texto
order by banco)";

// A free function rather than a method, since it runs to supply the base class's argument, before
// any part of the window is constructed. Settings not assigned here, such as escCloses and match,
// keep the defaults of SearchDialog::Setup.
SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcBanco4");
    s.caption = QStringLiteral("Procura Banco/Caixa");
    s.prompt = QStringLiteral("Digite o nome do banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryBanco");
    s.sql = QString::fromLatin1(kBanks);
    s.shownTable = QStringLiteral("cadbanco");
    s.shownKey = QStringLiteral("codbanco");
    s.columns = {
        gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 70, QStringLiteral("000")),
        gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 380)};
    s.pickField = QStringLiteral("codbanco");
    return s;
}

} // namespace

TfrmProcBanco4::TfrmProcBanco4(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcBanco4)
