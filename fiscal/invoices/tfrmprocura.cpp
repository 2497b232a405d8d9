/*
 * Lists one customer's orders over a period and has invoicing::nfe make an invoice from the one
 * the clerk chooses. prepare() brings the customer code, and a search then fills the grid's query
 * and m_lines, the lines of the listed orders. Both readings go to nfe::generate, so that the
 * invoice is made from what the clerk saw or refused by an exception. After a success, or a
 * refusal that shows the list to be out of date, showOrder() searches again and returns to the
 * order.
 */
#include "fiscal/invoices/tfrmprocura.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "fiscal/invoices/nfefromorder.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

const QString TfrmProcura::kJaGerada = u"Nota já gerada anteriormente para esse pedido"_s;
const QString TfrmProcura::kGerar = u"Deseja gerar esta nota fiscal?"_s;
const QString TfrmProcura::kNaoEncontrado = u"Não foi possivel encontrar esse pedido"_s;
const QString TfrmProcura::kSemItens = u"Não foi possivel encontrar os itens desse pedido"_s;
const QString TfrmProcura::kLimpar = u"Deseja Limpar o Número da Nota"_s;

namespace {

// The grid shows every column of the order and of its customer, by name.
constexpr auto kPedidos = R"(
select p.*, c.*
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'S'
  and c.codcli = :codcli
  and p.dtpedido between :inicio and :fim
order by c.cliente, p.numped desc)";

// A customer by code and name, as the register holds it when a refusal is told.
QString customerShown(const QVariant &codcli)
{
    const QString name =
        platform::sql::value("select cliente from cadcliente where codcli = :codcli", {{"codcli", codcli}})
            .toString()
            .trimmed();
    // A customer without a name, or not found at all, is shown by code alone: 42 with the name
    // MARIA gives "42 MARIA", without it "42".
    return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
}

} // namespace

TfrmProcura::TfrmProcura(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Procurar Pedido"_s);
    createControls();
    layOut();
    connectHandlers();
}

void TfrmProcura::createControls()
{
    qryPedidos = dataset(u"qryPedidos"_s, QString::fromLatin1(kPedidos));
    // The "p" is the alias kPedidos gives to pedido, which GerarNotaNFe and
    // LimparNumerodeNota1Click pass to RowAsRead as well. Renaming it in the query means changing
    // it in all three places.
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    // The order's figures as a refusal names them.
    platform::sql::declareFigureName(u"pedido"_s, u"vltotal"_s, u"O valor total do pedido"_s);
    platform::sql::declareFigureName(u"pedido"_s, u"vldesconto"_s, u"O desconto do pedido"_s);
    platform::sql::declareFigureName(u"pedido"_s, u"vlliquido"_s, u"O valor do pedido"_s);
    // Today comes from the server's clock, so a workstation set to a wrong date still opens on the
    // right period. With today the 15th the edits read 8th to 15th, and BETWEEN takes in both
    // ends.
    const QDate today = platform::ServerClock::today();
    edtDataInicial = new platform::DateEdit(this);
    edtDataInicial->setObjectName(u"edtDataInicial"_s);
    edtDataInicial->addCalendar();
    edtDataInicial->setDate(today.addDays(-7));
    edtDataFinal = new platform::DateEdit(this);
    edtDataFinal->setObjectName(u"edtDataFinal"_s);
    edtDataFinal->addCalendar();
    edtDataFinal->setDate(today);
    btnPesquisar = HeaderButton("btnPesquisar", u"Pesquisar"_s, 7);
    btnSair = HeaderButton("btnSair", u"Sair [ESC]"_s, 6);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryPedidos);
    // With this policy the grid emits customContextMenuRequested instead of handling the menu
    // itself; connectHandlers() answers that signal by opening PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    LimparNumerodeNota1 = PopupMenu1->addAction(u"Limpar Número de Nota"_s);
    LimparNumerodeNota1->setObjectName(u"LimparNumerodeNota1"_s);
}

void TfrmProcura::layOut()
{
    setClientSize(860, 460);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(label("lblPeriodo", u"PERÍODO"_s));
    header->addWidget(edtDataInicial);
    header->addWidget(label("lblA", u"a"_s));
    header->addWidget(edtDataFinal);
    header->addWidget(btnPesquisar);
    header->addStretch();
    header->addWidget(btnSair);
    using namespace layout;
    VBox{DBGrid1}.attachTo(Panel2);
}

void TfrmProcura::connectHandlers()
{
    onClick(btnPesquisar, &TfrmProcura::btnPesquisarClick);
    onClick(btnSair, &TfrmProcura::btnSairClick);
    // One loop can connect both signals because their member pointers have the same type; a signal
    // with other arguments would not compile in this list.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // A scroll area reports this position in its viewport's coordinates, so it is mapped from the
    // viewport; mapping from the grid would shift the menu by the height of the headings.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(LimparNumerodeNota1, &QAction::triggered, this,
            [this] { platform::guarded([this] { LimparNumerodeNota1Click(); }); });
}

// The customer must be stored before the search, which binds m_codcli; the list is then filled at
// once for the default period.
void TfrmProcura::prepare(const InvoiceCustomer &customer)
{
    m_codcli = customer.codcli;
    btnPesquisarClick();
}

void TfrmProcura::btnPesquisarClick()
{
    // The query is closed before its three parameters change and opened again with the new ones.
    // From here on the current row is no longer the clerk's, so callers take what they need from
    // it first.
    qryPedidos->Close();
    qryPedidos->bind(u"codcli"_s, m_codcli)
        .bind(u"inicio"_s, edtDataInicial->date())
        .bind(u"fim"_s, edtDataFinal->date());
    qryPedidos->Open();
    FormatMoneyFields();
    // Each order's lines as the list reads it: what its invoice is made of.
    QList<qint64> listed;
    // Rows are read by number, and the order numbers collected here become the keys under which
    // GerarNotaNFe looks up the lines.
    for (int row = 0; row < qryPedidos->RecordCount(); ++row)
        listed
            << qryPedidos->valueAt(row, qryPedidos->FieldByName(u"numped"_s).index()).toLongLong();
    // The map is replaced whole, never added to, so it matches the orders now in the grid.
    // Refreshing the query without this step would pair new orders with old lines.
    m_lines = invoicing::nfe::linesAsListed(listed);
}

// The search runs with the dates now in the edits; if they were changed since the list was read,
// the order may fall outside the period and Locate has no row to find.
void TfrmProcura::showOrder(qint64 numped)
{
    btnPesquisarClick();
    qryPedidos->Locate(u"numped"_s, numped);
}

void TfrmProcura::DBGrid1DblClick()
{
    if (!qryPedidos->Active() || qryPedidos->IsEmpty())
        return;
    // This test sees only the number as the list read it and spares the clerk the question. An
    // order invoiced elsewhere since then is caught later, by OrderAlreadyInvoiced.
    if (qryPedidos->FieldByName(u"numnota"_s).AsInteger() > 0) {
        platform::Warn(this, kJaGerada, platform::titles::Atencao);
        return;
    }
    if (!platform::Ask(this, kGerar, platform::titles::Atencao))
        return;
    GerarNotaNFe(qryPedidos->FieldByName(u"numped"_s).AsInteger());
}

// The order's row and lines are handed over before anything is read again. RowChanged and
// OrderAlreadyInvoiced mean the list is stale, so those two refresh it before warning; the other
// refusals leave the grid as it was. Each handler returns, so the success message is reached only
// with an issued invoice, and an exception of another type passes on to the caller.
void TfrmProcura::GerarNotaNFe(qint64 numped)
{
    using namespace invoicing;
    IssuedInvoice issued;
    try {
        // The order and its lines as the list read them when the clerk said yes.
        issued = nfe::generate(
            numped,
            platform::sql::RowAsRead::of(*qryPedidos, u"pedido"_s, u"numped"_s, u"p"_s)
                .figure(u"vlliquido"_s, u"O valor do pedido %1"_s.arg(numped))
                .figure(u"codcli"_s, u"O cliente do pedido %1"_s.arg(numped), customerShown),
            m_lines.value(numped));
    } catch (const platform::sql::RowChanged &changed) {
        showOrder(numped);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    } catch (const nfe::OrderNotFound &) {
        platform::Warn(this, kNaoEncontrado, platform::titles::Atencao);
        return;
    } catch (const nfe::NoLines &) {
        platform::Warn(this, kSemItens, platform::titles::Atencao);
        return;
    } catch (const OrderAlreadyInvoiced &) {
        // Another workstation made it a moment ago.
        showOrder(numped);
        platform::Warn(this, kJaGerada, platform::titles::Atencao);
        return;
    } catch (const NumberInUse &e) {
        platform::Warn(this,
                       u"O número de nota %1 da série %2 já pertence a outra nota fiscal válida. "
                       u"Confira nos parâmetros o número da próxima nota."_s.arg(e.numnota)
                           .arg(e.series),
                       platform::titles::Atencao);
        return;
    } catch (const NoInvoiceNumber &) {
        platform::Warn(this, NoInvoiceNumber::message(), platform::titles::Atencao);
        return;
    }
    showOrder(numped);
    platform::Inform(this, u"Nota Fiscal %1 Gerada com sucesso"_s.arg(issued.numnota),
                     platform::titles::Atencao);
}

void TfrmProcura::LimparNumerodeNota1Click()
{
    if (!qryPedidos->Active() || qryPedidos->IsEmpty())
        return;
    if (!platform::Ask(this, kLimpar, platform::titles::Atencao))
        return;
    // The order number is copied now because showOrder() closes the query, and both the refused
    // and the successful path need it to find the row again.
    const qint64 numped = qryPedidos->FieldByName(u"numped"_s).AsInteger();
    try {
        // Only the order as the list showed it: changed meanwhile, its number stays.
        invoicing::nfe::clearInvoiceNumber(
            platform::sql::RowAsRead::of(*qryPedidos, u"pedido"_s, u"numped"_s, u"p"_s).figuresTold(),
            qryPedidos->FieldByName(u"numnota"_s).value());
    } catch (const platform::sql::RowChanged &changed) {
        showOrder(numped);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    showOrder(numped);
}

void TfrmProcura::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmProcura)
