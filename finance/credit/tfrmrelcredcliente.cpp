/*
 * Lists the credits entered in a period, filtered by customer name, and reverses one from the
 * grid's popup menu. btnPesquisarClick reads the name and the two dates and reopens qryCredito,
 * which feeds the grid; the button, typing in the name field and the end of a reversal all go
 * through it. EstornarCredito1Click works on the query's current row, passes it to reverseCredit
 * as it was read, then lists again and returns to the same credit.
 */
#include "finance/credit/tfrmrelcredcliente.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/credit/creditboxes.h"
#include "finance/credit/customercredit.h"
#include "finance/financing/screenparts.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Both dates of the period are included, and a first date later than the second gives an empty
// list. A credit whose customer is not in cadcliente is left out by the inner join. CodCred as
// second sort key keeps the credits of one customer in a fixed order.
constexpr auto kCredits = R"(
select credcli.*, cadcliente.cliente
from credcli
join cadcliente on cadcliente.codcli = credcli.codcli
where cadcliente.cliente like :texto
  and credcli.dtlancamento between :d1 and :d2
order by cadcliente.cliente, credcli.CodCred)";
} // namespace

TfrmRelCredCliente::TfrmRelCredCliente(QWidget *owner) : ReportWindow(owner)
{
    setObjectName(u"frmRelCredCliente"_s);
    setWindowTitle(u"Relação de Crédito de Cliente"_s);
    setClientSize(1000, 520);

    qryCredito = dataset(u"qryCredito"_s, QString::fromLatin1(kCredits));
    qryCredito->setShownRows(QStringLiteral("credcli"), QStringLiteral("CodCred"));
    qryCredito->setDisplayFormat(u"valor"_s, u"##,##0.00"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setIcon(Imagens(7));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnSair->setIcon(Imagens(6));
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::Last60Days);
    headerLayout()->addStretch(1);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"Digite o nome do cliente desejado:"_s, Panel2));
    nameRow->addWidget(Edit1, 1);
    // Index 0 puts the name row at the top of the body, above the grid added below.
    bodyLayout()->insertLayout(0, nameRow);

    DBGrid1 = addGrid(
        u"DBGrid1"_s, qryCredito,
        {gridColumn(u"dtlancamento"_s, u"Data"_s, 80), gridColumn(u"hrlancamento"_s, u"Hora"_s, 70),
         gridColumn(u"NumPedOrig"_s, u"Pedido"_s, 70), gridColumn(u"valor"_s, u"Valor"_s, 90),
         gridColumn(u"codcli"_s, u"Cód.Cliente"_s, 75), gridColumn(u"cliente"_s, u"Cliente"_s, 220),
         gridColumn(u"Historico"_s, u"Histórico"_s, 240),
         gridColumn(u"codusuario"_s, u"Cód.Usuario"_s, 75),
         gridColumn(u"usuario"_s, u"Usuário"_s, 100),
         gridColumn(u"DtBaixaCredito"_s, u"Dt. Baixa Crédito"_s, 110),
         gridColumn(u"UsuarioBaixaCredito"_s, u"Usuario Baixa Crédito"_s, 140),
         gridColumn(u"CodUsuarioBaixaCredito"_s, u"Cód.Usuario Baixa"_s, 150),
         gridColumn(u"CodRecBaixaCredito"_s, u"Título da Baixa"_s, 130),
         gridColumn(u"CodDebitoBaixaCredito"_s, u"Débito da Baixa"_s, 140)});
    EstornarCredito1 = popupItem(DBGrid1, "EstornarCredito1", u"Estornar Crédito"_s,
                                 [this] { EstornarCredito1Click(); });

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { btnSairClick(); });
    // The list is read again at each change of the text, without waiting for Pesquisar.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmRelCredCliente::btnPesquisarClick()
{
    reopen(qryCredito, QString::fromLatin1(kCredits),
           {{u"texto"_s, platform::likePrefix(Edit1->text())},
            {u"d1"_s, D1->date()},
            {u"d2"_s, D2->date()}});
}

void TfrmRelCredCliente::btnSairClick()
{
    close();
}

void TfrmRelCredCliente::EstornarCredito1Click()
{
    if (!qryCredito->Active() || qryCredito->IsEmpty())
        return;
    // Kept in a variable because the list is reopened at the end and the current row is lost with
    // it.
    const qint64 codcred = qryCredito->FieldByName(u"CodCred"_s).AsInteger();
    // An early answer from the list, before the user is asked anything. The list may be old, so
    // reverseCredit reports an already closed credit once more through its own result.
    if (!qryCredito->FieldByName(u"DtBaixaCredito"_s).IsNull()) {
        finance::credit::warn(finance::credit::kAlreadyReversed, this);
        return;
    }
    if (!finance::credit::yes(u"Deseja estornar este crédito."_s, this))
        return;
    // Reversed as the list shows it: changed at another workstation, it is
    // told and listed again as it now is.
    try {
        // Done shows no message: the refreshed list below shows the outcome. In the other two
        // cases the user is told why the credit was not reversed.
        switch (finance::credit::reverseCredit(platform::sql::RowAsRead::of(*qryCredito, u"credcli"_s, u"CodCred"_s))) {
        case finance::credit::Reversal::Done:
            break;
        case finance::credit::Reversal::AlreadyClosed:
            finance::credit::warn(finance::credit::kAlreadyReversed, this);
            break;
        case finance::credit::Reversal::Gone:
            finance::credit::warn(u"Este crédito foi excluído por outro usuário."_s, this);
            break;
        }
    } catch (const platform::sql::RowChanged &changed) {
        finance::credit::warn(changed.message(), this);
    } catch (const finance::PlaceRefused &refused) {
        finance::credit::warn(refused.message(), this);
    }
    // Reached after a success, a refusal and both caught exceptions, so the grid shows the current
    // state in each case. Locate then goes back to the credit worked on; one that was deleted is
    // no longer there to be found.
    btnPesquisarClick();
    qryCredito->Locate(u"CodCred"_s, codcred);
}

TARVELO_REGISTER_WINDOW(TfrmRelCredCliente)
