/*
 * Lists what each salesperson is owed on confirmed, unsettled orders and lets the clerk settle the
 * highlighted one or print a receipt for them. A search fills the grid and the totals; both menu
 * actions then read the grid's current row, so they do nothing until it has rows. Settling passes
 * the listed figures to settleSalesperson, which checks them again under lock before writing,
 * while the receipt writes nothing and can be printed before the payment. Parameters and company
 * data are opened again at each use.
 */
#include "services/commissions/tfrmacertocomissao.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/commissionpayable.h"
#include "core/finance/moneyplaces.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "services/commissions/commissionprints.h"
#include "services/commissions/commissionrules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;

namespace {

// Only the company with the lowest codempresa is read, whatever the number of rows in cadempresa.
constexpr auto kCompany = R"(
select fantasia, razaosocial, cnpj, cidade from cadempresa order by codempresa limit 1)";

// The grid is the action's parent and deletes it. Items appear in the menu in the order they are
// added, so the calls in the constructor set the layout.
QAction *popupItem(DBGrid *grid, const char *name, const QString &caption)
{
    auto *item = new QAction(caption, grid);
    item->setObjectName(QString::fromLatin1(name));
    grid->addAction(item);
    return item;
}

void popupSeparator(DBGrid *grid)
{
    auto *separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addAction(separator);
}

} // namespace

TfrmAcertoComissao::TfrmAcertoComissao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Acerto de Comissão - Mirtal"));
    setClientSize(700, 460);
    const QString money = QStringLiteral("##,##0.00");
    // The list and totals datasets get their SQL in btnPesquisarClick, while qryEmpresa has its
    // fixed query from the start.
    qryLista2 = dataset(QStringLiteral("qryLista2"));
    qryLista2->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal2 = dataset(QStringLiteral("qryTotal2"));
    qryTotal2->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryParametros = ParametersRow(this);
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), QString::fromLatin1(kCompany));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setIcon(Imagens(7));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    btnSair->setIcon(Imagens(6));
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista2,
                      {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("nome2"), QStringLiteral("Nome"), 280),
                       gridColumn(QStringLiteral("comissao"), QStringLiteral("Comissão"), 110, money),
                       gridColumn(QStringLiteral("valor"), QStringLiteral("Valor Venda"), 110, money)});
    DBGrid1->setToolTip(QStringLiteral(
        "Clique com o botão direto para gerar a comissão ou ver detalhes da comissão"));
    // With this policy Qt builds the context menu from the grid's own actions; under the default
    // policy those added by popupItem would not show on a right click.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    GerarComisso1 = popupItem(DBGrid1, "GerarComisso1", QStringLiteral("Gerar Comissão"));
    popupSeparator(DBGrid1);
    ImprimirDetalhamento1 =
        popupItem(DBGrid1, "ImprimirDetalhamento1", QStringLiteral("Imprimir Detalhamento"));
    popupSeparator(DBGrid1);
    ImprimirRecibo1 = popupItem(DBGrid1, "ImprimirRecibo1", QStringLiteral("Imprimir Recibo"));
    // Both totals come from qryTotal2, not from the grid's rows. The quantity counts orders, not
    // salespeople: two salespeople with three orders each show 06. The total is the net sales
    // value, not the commission.
    lblQuantidade = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQuantidade"),
                             qryTotal2, QStringLiteral("quantidade"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal2,
                        QStringLiteral("total"), money);
    footerLayout()->addStretch(1);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    connect(GerarComisso1, &QAction::triggered, this, [this] { guarded([this] { GerarComisso1Click(); }); });
    connect(ImprimirRecibo1, &QAction::triggered, this,
            [this] { guarded([this] { ImprimirRecibo1Click(); }); });
    openWithSearch(btnPesquisar);
}

// Both queries are run again together so that the grid and the totals below it are read at nearly
// the same moment. The payment also calls this to refresh the window.
void TfrmAcertoComissao::btnPesquisarClick()
{
    reopen(qryLista2, services::settlementList());
    qryLista2->setDisplayFormat(QStringLiteral("comissao"), QStringLiteral("##,##0.00"));
    qryLista2->setDisplayFormat(QStringLiteral("valor"), QStringLiteral("##,##0.00"));
    reopen(qryTotal2, QString::fromLatin1(services::kSettlementTotals));
}

// The salesperson highlighted when the user asked is the one settled, at the
// commission the list shows: orders confirmed, changed or settled elsewhere
// since it was read refuse the payment, and the list is read again.
void TfrmAcertoComissao::GerarComisso1Click()
{
    if (!qryLista2->Active() || qryLista2->IsEmpty())
        return;
    // Copied before the question is asked, so the payment is checked against the figures the clerk
    // saw when choosing the action.
    const services::SettlementShown shown{qryLista2->FieldByName(QStringLiteral("codfunc")).AsInteger(),
                                          qryLista2->FieldByName(QStringLiteral("nome2")).AsString(),
                                          qryLista2->FieldByName(QStringLiteral("comissao")).AsMoney(),
                                          qryLista2->FieldByName(QStringLiteral("valor")).AsMoney()};
    if (!Ask(this,
             QStringLiteral("Tem certeza de que quer pagar a comissão hoje?\nAntes de gerar o pagamento "
                            "confirme se já foi impresso o recibo."),
             titles::Atencao, Preset::No))
        return;
    // Opened again so that a commission account changed since the last use is picked up. With no
    // parameters row, commissionAccount receives a null value; if it refuses the place, the method
    // ends before anything is written.
    qryParametros->Close();
    qryParametros->Open();
    qint64 account = 0;
    try {
        account = finance::commissionAccount(
            qryParametros->IsEmpty() ? QVariant() : qryParametros->FieldByName(QStringLiteral("contacomissao")).value());
    } catch (const finance::PlaceRefused &refused) {
        Warn(this, refused.message(), titles::Atencao);
        return;
    }
    try {
        services::settleSalesperson(shown, finance::commissionHistory(shown.nome2), account);
    } catch (const sql::RowChanged &changed) {
        // The transaction wrote nothing. The list is refreshed before the warning, so the current
        // figures are already in the grid when the message appears and the clerk can decide again
        // from them.
        btnPesquisarClick();
        Warn(this, changed.message(), titles::Atencao);
        return;
    }
    // The orders just settled now carry a payment date, which the list's condition excludes, so
    // this search drops them.
    btnPesquisarClick();
    Inform(this, QStringLiteral("Comissão lançada com sucesso."), titles::Atencao);
}

void TfrmAcertoComissao::ImprimirRecibo1Click()
{
    if (!qryLista2->Active() || qryLista2->IsEmpty())
        return;
    // The history is typed up to what the receipt's lines for it hold.
    const QString historico =
        InputBox({QStringLiteral("Histórico"), QStringLiteral("Informe algum histórico adicional:"), {},
                  services::kReceiptHistoryLetters},
                 this);
    qryEmpresa->Close();
    qryEmpresa->Open();
    // Gives an empty string for each field when there is no company row, so a missing company does
    // not stop the receipt.
    const auto company = [this](const char *field) {
        return qryEmpresa->IsEmpty() ? QString()
                                     : qryEmpresa->FieldByName(QString::fromLatin1(field)).AsString();
    };
    // The values are matched to SettlementReceipt by position, and most are strings, so a swapped
    // pair would still compile: keep the struct's field order. The commission goes through
    // commissionToPay, as in settleSalesperson, so paper and payable round alike: 12.345 becomes
    // 12.35 in both.
    const services::SettlementReceipt receipt{
        qryLista2->FieldByName(QStringLiteral("nome")).AsString(),
        qryLista2->FieldByName(QStringLiteral("cpf")).AsString(),
        services::commissionToPay({qryLista2->FieldByName(QStringLiteral("comissao")).AsMoney()}),
        historico, company("fantasia"), company("razaosocial"), company("cnpj"), company("cidade"),
        ServerClock::today()};
    // Words too long to wrap well can leave the lines short of a history of
    // those letters: nothing of it is dropped unseen.
    if (!services::receiptHoldsHistory(receipt)) {
        Warn(this,
             QStringLiteral("O histórico adicional não cabe inteiro no recibo. Digite-o mais curto, ou com "
                            "palavras mais curtas."),
             titles::Atencao);
        // Leaves before printing; the typed text is not kept, and the next attempt starts with an
        // empty box.
        return;
    }
    services::printSettlementReceipt(this, receipt);
}

TARVELO_REGISTER_WINDOW(TfrmAcertoComissao)
