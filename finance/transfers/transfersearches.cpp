/*
 * Sets up five bank searches that differ in object name, caption and source table. Four read the
 * own accounts in cadbanco and one reads the general list in bancos; all share the columns and
 * texts built by setup. Each constructor passes that setup to the base dialog, names the table and
 * key behind its rows, and then calls FormCreate.
 */
#include "finance/transfers/transfersearches.h"

#include "app/windownames.h"

namespace {

// The code breaks ties between equal names, so their order stays the same from one run to the
// next.
constexpr auto kOwnBanks = R"(
select codbanco, banco
from cadbanco
where banco like :texto
order by banco, codbanco)";
constexpr auto kBankList = R"(
select codbanco, banco
from bancos
where banco like :texto
order by banco, codbanco)";

SearchDialog::Setup setup(const char *objectName, const QString &caption, const char *sql)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = QStringLiteral("Digite o nome do banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(sql);
    s.columns = {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 360)};
    // The code is what gets picked, though the user searches by name; the queries must therefore
    // keep selecting codbanco.
    s.pickField = QStringLiteral("codbanco");
    return s;
}

} // namespace

TfrmProcBanco8::TfrmProcBanco8(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco8", QStringLiteral("Procura Origem"), kOwnBanks))
{
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

TfrmProcBanco9::TfrmProcBanco9(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco9", QStringLiteral("Procura Destino"), kOwnBanks))
{
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

// The table named here has to match the one in the dialog's SQL: bancos, not cadbanco.
TfrmProcBanco3::TfrmProcBanco3(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco3", QStringLiteral("Procura Banco"), kBankList))
{
    query()->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    FormCreate();
}

// Opened from the transfer's origin field when its code is not found; the next class serves the
// destination.
TfrmProcBanco6::TfrmProcBanco6(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco6", QStringLiteral("Procura Origem"), kOwnBanks))
{
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

TfrmProcBanco7::TfrmProcBanco7(QWidget *owner)
    : SearchDialog(owner, setup("frmProcBanco7", QStringLiteral("Procura Destino"), kOwnBanks))
{
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcBanco8)
TARVELO_REGISTER_WINDOW(TfrmProcBanco9)
TARVELO_REGISTER_WINDOW(TfrmProcBanco3)
TARVELO_REGISTER_WINDOW(TfrmProcBanco6)
TARVELO_REGISTER_WINDOW(TfrmProcBanco7)
