/*
 * Lists the unpaid commissions of settled titles per salesperson and lets the user detail, pay,
 * receipt or print them. search() reads list and totals for the dates typed, and the popup actions
 * first pass through rowInHand(), which checks that there is a row to act on. Paying takes the
 * figures from the row, asks, reads the list again and hands those first figures to
 * sales::payCommission, which compares them with its own count. m_shown keeps the salesperson and
 * figures last in hand, so that a list found closed can be read again and checked against them.
 */
#include "sales/commission/tfrmbaixacomissaoquitacao.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/commissionpayable.h"
#include "core/finance/moneyplaces.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "sales/commission/commissionhandoffs.h"
#include "sales/commission/commissionpayout.h"
#include "sales/commission/commissionprint.h"
#include "sales/reportfields.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;

TfrmBaixaComissaoQuitacao::TfrmBaixaComissaoQuitacao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Baixa de Comissão por Quitação"));
    setClientSize(760, 480);
    const QString money = QStringLiteral("##,##0.00");
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryParametros = ParametersRow(this);
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    btnSair->setIcon(Imagens(6));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnImprimir->setIcon(Imagens(5));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setIcon(Imagens(7));
    std::tie(d1, d2) =
        addPeriod(QStringLiteral("d1"), QStringLiteral("d2"), PeriodDefault::MonthToDate);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 280),
                       gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 100, money),
                       gridColumn(QStringLiteral("comissao"), QStringLiteral("Comissão"), 100, money),
                       gridColumn(QStringLiteral("perc"), QStringLiteral("Perc."), 70, money),
                       gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110)});
    // The popup items belong to DBGrid1, so the grid has to exist before them.
    Detalhamento1 = sales::popupItem(DBGrid1, "Detalhamento1", QStringLiteral("Detalhamento"),
                                     [this] { Detalhamento1Click(); });
    PagarComissao1 = sales::popupItem(DBGrid1, "PagarComissao1", QStringLiteral("Pagar Comissão"),
                                      [this] { PagarComissao1Click(); });
    ReciboComissao1 =
        sales::popupItem(DBGrid1, "ReciboComissao1", QStringLiteral("Recibo de Comissão"),
                         [this] { ReciboComissao1Click(); });
    // Both totals show fields of qryTotal, a query of its own, and are not added up from the
    // grid's rows. They stay right only while both queries share their conditions.
    lblVenda = addTotal(QStringLiteral("Venda:"), QStringLiteral("lblVenda"), qryTotal,
                        QStringLiteral("Valor"), money);
    lblComissao = addTotal(QStringLiteral("Comissão:"), QStringLiteral("lblComissao"), qryTotal,
                           QStringLiteral("comissao"), money);
    footerLayout()->addStretch(1);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { btnSairClick(); });
    onRowChosen(DBGrid1, [this] { Detalhamento1Click(); });
    // Comes after the onClick calls, so the button already has its handler when it is handed over.
    openWithSearch(btnPesquisar);
}

// Returns false when the dates typed give no period; the list, the totals and m_shown then stay as
// they were.
bool TfrmBaixaComissaoQuitacao::search()
{
    const auto period = sales::typedPeriod(d1, d2);
    if (!period)
        return false;
    const QVariantMap values{{QStringLiteral("d1"), period->first},
                             {QStringLiteral("d2"), period->last}};
    // The row highlighted as the list is read again: should the read fail,
    // the next click reads it again on that salesperson.
    if (qryLista->Active() && !qryLista->IsEmpty())
        m_shown = Shown{qryLista->FieldByName(QStringLiteral("codfunc")).AsInteger(),
                        qryLista->FieldByName(QStringLiteral("Valor")).AsMoney(),
                        qryLista->FieldByName(QStringLiteral("comissao")).AsMoney()};
    // Lines and totals are read with the same values, so they cover the same dates. The
    // highlighted row had to be saved before this point, since reopening the list replaces it.
    reopen(qryLista, QString::fromLatin1(sales::kCommissionList), values);
    reopen(qryTotal, QString::fromLatin1(sales::kCommissionTotals), values);
    return true;
}

void TfrmBaixaComissaoQuitacao::btnPesquisarClick()
{
    search();
}

void TfrmBaixaComissaoQuitacao::btnSairClick()
{
    close();
}

void TfrmBaixaComissaoQuitacao::btnImprimirClick()
{
    // Printing stops if the dates give no period. Otherwise the rows have just been read for the
    // dates that go into the subtitle.
    if (!search())
        return;
    // Row 0 exists even when no commission is due, because the totals query has no group by.
    const QueryRows totals(*qryTotal);
    sales::printCommissionList(this, QueryRows(*qryLista), PrintContext(totals, 0),
                               {d1->typed(), d2->typed()});
}

// Tells whether the list stands on a row that can be acted on, and remembers that row in m_shown.
// An open list is taken as it stands; a closed one is read again and must still show the same
// salesperson with the same figures.
bool TfrmBaixaComissaoQuitacao::rowInHand()
{
    if (!qryLista->Active()) {
        const std::optional<Shown> last = m_shown;
        // Stops at the first test that fails. If the commission last seen was 50.00 and the new
        // read gives 60.00, the action is refused, but the list is now open with the new figure
        // and the next click acts on the row then highlighted.
        if (!search() || !last || !qryLista->Locate(QStringLiteral("codfunc"), last->codfunc) ||
            qryLista->FieldByName(QStringLiteral("Valor")).AsMoney() != last->sales ||
            qryLista->FieldByName(QStringLiteral("comissao")).AsMoney() != last->commission)
            return false;
    }
    // An open list can still be empty, when nothing is due in the period.
    if (qryLista->IsEmpty())
        return false;
    m_shown = Shown{qryLista->FieldByName(QStringLiteral("codfunc")).AsInteger(),
                    qryLista->FieldByName(QStringLiteral("Valor")).AsMoney(),
                    qryLista->FieldByName(QStringLiteral("comissao")).AsMoney()};
    return true;
}

void TfrmBaixaComissaoQuitacao::Detalhamento1Click()
{
    if (!rowInHand())
        return;
    // With the list already open rowInHand() does not look at the dates, so they are checked here
    // before the other window gets them.
    const auto period = sales::typedPeriod(d1, d2);
    if (!period)
        return;
    OpenWindowWith(windows::TfrmDetalhamentoComissao, this,
                   CommissionDetail{qryLista->FieldByName(QStringLiteral("codfunc")).AsInteger(),
                                    qryLista->FieldByName(QStringLiteral("nome")).AsString(),
                                    d1->typed(), d2->typed(), period->first, period->last});
}

// The salesperson highlighted when the user asked is the one paid, at the
// commission the line showed: titles settled, changed or paid elsewhere since
// refuse the payment, and the list read again shows them.
void TfrmBaixaComissaoQuitacao::PagarComissao1Click()
{
    if (!rowInHand())
        return;
    // Copied before the question, because search() below reopens the list and may change its
    // figures. These are the amounts the user agreed to.
    const sales::CommissionPayee payee{qryLista->FieldByName(QStringLiteral("codfunc")).AsInteger(),
                                       qryLista->FieldByName(QStringLiteral("nome")).AsString(),
                                       qryLista->FieldByName(QStringLiteral("comissao")).AsMoney(),
                                       qryLista->FieldByName(QStringLiteral("Valor")).AsMoney()};
    if (!platform::Ask(nullptr, QStringLiteral("Tem certeza de que quer pagar a comissão hoje?"), platform::titles::Atencao))
        return;
    // The new read does not touch payee. If the figures have moved, the grid shows the new ones
    // and payCommission still compares the old ones, and so refuses.
    const auto period = sales::typedPeriod(d1, d2);
    if (!period || !search())
        return;
    // The list read again stays on the salesperson being paid.
    qryLista->Locate(QStringLiteral("codfunc"), payee.codfunc);
    // Read again so that a commission account changed since the window opened is the one used.
    qryParametros->Close();
    qryParametros->Open();
    qint64 account = 0;
    // Without a parameters row a null value is passed on. A refused account ends the action here,
    // before anything has been written.
    try {
        account = finance::commissionAccount(
            qryParametros->IsEmpty() ? QVariant() : qryParametros->FieldByName(QStringLiteral("contacomissao")).value());
    } catch (const finance::PlaceRefused &refused) {
        platform::Warn(nullptr, refused.message(), platform::titles::Atencao);
        return;
    }
    std::optional<platform::Money> paid;
    try {
        paid = sales::payCommission(payee, *period, account);
    } catch (const platform::sql::RowChanged &changed) {
        // Nothing was paid in this case. The list is read before the warning, so the new figures
        // are already behind the message. Other exceptions are not caught here and go on to the
        // caller.
        search();
        qryLista->Locate(QStringLiteral("codfunc"), payee.codfunc);
        platform::Warn(nullptr, changed.message(), platform::titles::Atencao);
        return;
    }
    search();
    qryLista->Locate(QStringLiteral("codfunc"), payee.codfunc);
    // A line with an amount whose titles are gone does not get here: the count gives zero, which
    // differs from the line and raises RowChanged. This is left for a line whose figures were
    // zero.
    if (!paid) {
        platform::Warn(nullptr, QStringLiteral("Não há comissão a pagar para este vendedor no período."), platform::titles::Atencao);
        return;
    }
    platform::Inform(nullptr, QStringLiteral("Comissão lançada com sucesso."), platform::titles::Atencao);
}

void TfrmBaixaComissaoQuitacao::ReciboComissao1Click()
{
    if (!rowInHand())
        return;
    // The list holds unpaid commissions only, so the receipt is made from the line before it is
    // paid; afterwards those titles have left the list. The amount goes through commissionToPay,
    // the same rounding the payment uses, so 150.125 becomes 150.13 in both.
    sales::printCommissionReceipt(
        this, {qryLista->FieldByName(QStringLiteral("nome")).AsString(),
               qryLista->FieldByName(QStringLiteral("cpf")).AsString(),
               sales::commissionToPay({qryLista->FieldByName(QStringLiteral("comissao")).AsMoney()}),
               {d1->typed(), d2->typed()},
               platform::ServerClock::today()});
}

TARVELO_REGISTER_WINDOW(TfrmBaixaComissaoQuitacao)
