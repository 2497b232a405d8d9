/*
 * Lists orders for a chosen period and customer, and turns the selected one into an invoice or
 * marks it as given up by the buyer. The filters, the search button and both writing actions lead
 * back to AbreConsulta, which rebuilds the query in qryPedidos and puts the selection back. The
 * writing actions take the selected row as the list showed it and compare it with the stored row
 * before changing anything, so a stale list ends in a message and a reload. Generating an invoice
 * goes through readOrder for the checks, then generate for the writing, then openInvoice for the
 * invoice window.
 */
#include "fiscal/invoices/tfrmgeranotafiscal.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/parameters.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace invoicing::fromorder;

const QString TfrmGeraNotaFiscal::kConsumidor =
    u"Cliente cadastrado como consumidor no cadastro de parâmetros. Não posso emitir nota para esse código"_s;
// Ends in an open phrase because DBGrid1DblClick appends order.reason to it; the trailing space
// belongs to the text.
const QString TfrmGeraNotaFiscal::kNaoHabilitado =
    u"Não posso emitir nota fiscal para este cliente por ele não estar habilitado.\rO motivo é: "_s;
const QString TfrmGeraNotaFiscal::kJaFaturado = u"Este pedido já foi faturado. Deseja ver a nota agora?"_s;
const QString TfrmGeraNotaFiscal::kEmitirAgora =
    u"Este pedido não foi emitida nota fiscal para ele. Deseja emiti-la agora?"_s;
const QString TfrmGeraNotaFiscal::kCalcados =
    u"Não é permitida emissão desta nota. Erro no sistema no cadastro de produtos."_s;
// Shown from two places: the check of hasLines before generating, and the NoLines exception when
// generate itself finds none.
const QString TfrmGeraNotaFiscal::kSemItens = u"Não há itens digitados nesse pedido."_s;

namespace {

// The filters the user ticks add fixed conditions; every value is bound.
// The list can hold a whole quarter of orders, so it is read a page at a time
// (see platform::Query::setPaging), newest order first: the order number
// tells every row apart, and walking the orders back by it finds a page of
// the recent ones at once. Only saved orders are invoiced here: the order
// walked by its key cannot be read through the saved orders' view, so it
// carries the view's own condition (db/89).
constexpr auto kPedidos = R"(
select p.dtpedido, p.numped, p.numnota, p.codcli, c.cliente, c.uf,
       p.Estatistica, p.dtfatura, p.emissaonf, c.HabilitadoNF
from pedido p force index (primary)
straight_join cadcliente c on c.codcli = p.codcli
where p.dtpedido between :inicio and :fim
  and p.desistiu = 'N'
  and (p.Estatistica is not null or p.dtfatura is not null)
  and (:consumidor is null or p.codcli <> :consumidor)
  and c.cliente like :cliente%1%2%3
  and (:pagina = 0 or p.numped < :apos_numped)
order by p.numped desc
limit :linhas)";

// A page fills the grid a few times over.
constexpr int kPageRows = 200;

// These three fragments fill %1, %2 and %3 of kPedidos, and an unused one is replaced by an empty
// text. Each starts with a line break because the placeholders stand directly after :cliente, with
// no space between.
constexpr auto kPendentes = "\n  and p.emissaonf is null";
constexpr auto kFaturados = "\n  and p.dtfatura is not null";
constexpr auto kVendas = "\n  and p.Estatistica = 'S'";

// Carries no condition on the order's state. DesistiudaCompra1Click compares the row first, in the
// same transaction, and that comparison is what keeps an order changed elsewhere from being
// stamped.
constexpr auto kDesistiu = "update pedido set desistiu = 'S' where numped = :numped";

// The first matching case wins, so the order of the tests is the priority of the colours. An order
// with Estatistica 'N' is gray even when it is billed and invoiced. Red for a customer with
// HabilitadoNF 'N' appears only on a billed order whose emissaonf is still null, since an invoiced
// one has already turned green. A row matching no case keeps the default style.
platform::RowStyle rowColours(const platform::Query &q)
{
    platform::RowStyle style;
    const auto paint = [&style](Qt::GlobalColor text, Qt::GlobalColor back) {
        style.foreground = QColor(text);
        style.background = QColor(back);
    };
    if (q.FieldByName(u"Estatistica"_s).AsString() == u"N"_s)
        paint(Qt::black, Qt::gray);
    else if (q.FieldByName(u"dtfatura"_s).IsNull())
        paint(Qt::white, Qt::blue);
    else if (!q.FieldByName(u"emissaonf"_s).IsNull())
        paint(Qt::white, Qt::darkGreen);
    else if (q.FieldByName(u"HabilitadoNF"_s).AsString() == u"N"_s)
        paint(Qt::white, Qt::red);
    return style;
}

} // namespace

// The order of the calls matters: layOut and connectHandlers use the widgets that createControls
// makes, and AbreConsulta reads its filters from them. The starting values are set before the
// handlers are connected, so the list is first read by the explicit call at the end.
TfrmGeraNotaFiscal::TfrmGeraNotaFiscal(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Gerar Nota Fiscal"_s);
    createControls();
    layOut();
    connectHandlers();
    AbreConsulta();
}

void TfrmGeraNotaFiscal::createControls()
{
    qryPedidos = dataset(u"qryPedidos"_s);
    // Table, key and alias must agree with kPedidos, where pedido is read as p. The RowAsRead::of
    // calls further down name the same three.
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    // The page key has to match both the descending order and the condition on :apos_numped in
    // kPedidos. With a page of 200 rows ending at order 8801, the next page asks for numped <
    // 8801, so orders added at the top meanwhile do not shift it.
    qryPedidos->setPaging(kPageRows, {u"numped"_s});

    btnGeraArqNFe = HeaderButton("btnGeraArqNFe", u"Gerar Arquivo da NF-e"_s);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // Without a main window there is no action to bind, and the button is disabled rather than
    // left without effect.
    if (frmPincipal)
        frmPincipal->Action1->bind(btnGeraArqNFe, u"OpGeraArqNFe"_s);
    else
        btnGeraArqNFe->setEnabled(false);
    chkClienteEspecial = new QCheckBox(u"Cliente Especial"_s, this);
    chkClienteEspecial->setObjectName(u"chkClienteEspecial"_s);
    // The parameter only gives the box its starting state. What counts is the state at the moment
    // of generating, when DBGrid1DblClick passes it to generate.
    std::unique_ptr<platform::Query> parameters(ParametersColumns("ClienteEspecial"));
    parameters->Open();
    chkClienteEspecial->setChecked(parameters->FieldByName(u"ClienteEspecial"_s).AsString() == u"S"_s);

    edtCliente = lineEdit("edtCliente");
    setCharCase(edtCliente, CharCase::Upper);
    edtCliente->setMinimumWidth(320);
    btnPesquisar = button("btnPesquisar", u"Pesquisar"_s);
    // The server's day, so what it dated today is in the period.
    const QDate today = platform::ServerClock::today();
    edtDataInicial = new platform::DateEdit(this);
    edtDataInicial->setObjectName(u"edtDataInicial"_s);
    // The period includes both ends, so it spans 91 dates: with 31 March of a common year as
    // today, it starts on 31 December.
    edtDataInicial->setDate(today.addDays(-90));
    edtDataFinal = new platform::DateEdit(this);
    edtDataFinal->setObjectName(u"edtDataFinal"_s);
    edtDataFinal->setDate(today);
    chkPendentes = new QCheckBox(u"Somente Pedidos Pedentes"_s, this);
    chkPendentes->setObjectName(u"chkPendentes"_s);
    chkNaoFaturados = new QCheckBox(u"Pedidos não Faturados no Caixa"_s, this);
    chkNaoFaturados->setObjectName(u"chkNaoFaturados"_s);
    chkSomenteVendas = new QCheckBox(u"Somente pedido de vendas"_s, this);
    chkSomenteVendas->setObjectName(u"chkSomenteVendas"_s);
    // Set here, before connectHandlers, so the first list already holds only orders with
    // Estatistica 'S'.
    chkSomenteVendas->setChecked(true);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setToolTip(u"Dê um duplo clique sobre o pedido desejado para que seja gerada a nota fiscal"_s);
    DBGrid1->setDataset(qryPedidos, {gridColumn(u"dtpedido"_s, u"Dt. Pedido"_s, 80),
                                     gridColumn(u"numped"_s, u"Pedido"_s, 70),
                                     gridColumn(u"numnota"_s, u"Nº Nota"_s, 70),
                                     gridColumn(u"codcli"_s, u"Cod. Cliente"_s, 80),
                                     gridColumn(u"cliente"_s, u"Cliente"_s, 320),
                                     gridColumn(u"uf"_s, u"UF"_s, 40)});
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) { return rowColours(q); };
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    DesistiudaCompra1 = PopupMenu1->addAction(u"Desistiu da Compra"_s);
    DesistiudaCompra1->setObjectName(u"DesistiudaCompra1"_s);
}

void TfrmGeraNotaFiscal::layOut()
{
    setClientSize(760, 520);
    // The longest caption of the header: room for it clear of the button's
    // edges, also where the caption is drawn a little wider than its font
    // measures it (a display of another resolution).
    btnGeraArqNFe->setMinimumWidth(btnGeraArqNFe->fontMetrics().horizontalAdvance(btnGeraArqNFe->text()) * 5 / 4 + 24);
    LayOutHeaderButtons({btnGeraArqNFe, btnSair});
    // The cast is unchecked and relies on Panel1 having a QHBoxLayout. Inserting at count() - 1
    // places the box before the layout's last item instead of after it.
    auto *header = static_cast<QHBoxLayout *>(Panel1->layout());
    header->insertWidget(header->count() - 1, chkClienteEspecial);
    using namespace layout;
    VBox{Tabs{"pgcPedidos",
              {{u"Relação de Pedidos"_s,
                VBox{label("Label1", u"Digite o nome do cliente desejado:"_s),
                     HBox{edtCliente, btnPesquisar, Stretch{}},
                     HBox{Form{{u"Data do Pedido:", edtDataInicial, u"a", edtDataFinal}}, Stretch{}},
                     HBox{chkPendentes, chkNaoFaturados, chkSomenteVendas, Stretch{}},
                     DBGrid1}}}}}
        .attachTo(Panel2);
}

void TfrmGeraNotaFiscal::connectHandlers()
{
    onClick(btnSair, &TfrmGeraNotaFiscal::btnSairClick);
    onClick(btnPesquisar, &TfrmGeraNotaFiscal::AbreConsulta);
    // chkClienteEspecial is left out because it does not filter the list; it only affects how the
    // invoice is generated.
    for (QCheckBox *box : {chkPendentes, chkNaoFaturados, chkSomenteVendas})
        onClick(box, &TfrmGeraNotaFiscal::AbreConsulta);
    // textEdited reports the user's typing and not text set by code. The list is read again at
    // each edit of the name, while the dates below wait until their field is left.
    connect(edtCliente, &QLineEdit::textEdited, this, [this] { platform::guarded([this] { AbreConsulta(); }); });
    auto *steps = new FieldSteps(this);
    steps->onExit(edtDataInicial, [this] { AbreConsulta(); });
    steps->onExit(edtDataFinal, [this] { AbreConsulta(); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    DBGrid1->installEventFilter(this);
    // For a scroll area such as this grid, Qt gives the position in viewport coordinates, so it is
    // the viewport that maps it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(DesistiudaCompra1, &QAction::triggered, this,
            [this] { platform::guarded([this] { DesistiudaCompra1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// A key typed on the list (one that types a character, Enter included)
// builds the selected order's invoice, as a double click does; the arrows
// still move along the list and Esc still leaves.
bool TfrmGeraNotaFiscal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc carries a text of its own (the escape character), so testing for an empty text would
        // not let it through; it is excluded by its key. Arrow keys have no text and pass on to
        // the grid.
        if (key->key() != Qt::Key_Escape && !key->text().isEmpty()) {
            platform::guarded([this] { DBGrid1DblClick(); });
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Reads the list again from the current filters and returns to the order that was selected, if it
// is still found. Both writing actions also call it after a refusal over a changed row, so their
// messages can say the list is up to date.
void TfrmGeraNotaFiscal::AbreConsulta()
{
    // Taken before Close, while the row can still be read. A closed or empty list leaves it
    // invalid, and then nothing is located at the end.
    const QVariant keep = qryPedidos->Active() && !qryPedidos->IsEmpty() ? qryPedidos->FieldByName(u"numped"_s).value()
                                                                          : QVariant();
    // Read at each refresh, so a changed consumer code applies from the next one. When the value
    // is null, kPedidos drops that condition and excludes no customer.
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CodCliConsumidor"));
    parameters->Open();
    const QDate from = edtDataInicial->date();
    const QDate to = edtDataFinal->date();
    qryPedidos->Close();
    // The boxes do not all work the same way: ticking chkPendentes or chkSomenteVendas narrows the
    // list, while ticking chkNaoFaturados removes a condition and widens it. With the starting
    // state (only chkSomenteVendas ticked) the query gains "p.dtfatura is not null" and
    // "p.Estatistica = 'S'".
    qryPedidos->setSql(QString::fromLatin1(kPedidos)
                           .arg(QLatin1StringView(chkPendentes->isChecked() ? kPendentes : ""),
                                QLatin1StringView(chkNaoFaturados->isChecked() ? "" : kFaturados),
                                QLatin1StringView(chkSomenteVendas->isChecked() ? kVendas : "")));
    // An invalid date is bound as null, and a between with a null end is true for no row, so the
    // list comes out empty instead of unbounded.
    qryPedidos->bind(u"inicio"_s, from.isValid() ? QVariant(from) : QVariant())
        .bind(u"fim"_s, to.isValid() ? QVariant(to) : QVariant())
        .bind(u"consumidor"_s, parameters->FieldByName(u"CodCliConsumidor"_s).value())
        .bind(u"cliente"_s, platform::likePrefix(edtCliente->text()));
    qryPedidos->Open();
    if (keep.isValid())
        qryPedidos->Locate(u"numped"_s, keep);
}

// Runs from cheap refusals to the write: the row compared with the list, the customer, an existing
// invoice, the clerk's consent, the order's contents, then generate. A refusal before generate has
// written nothing, so new checks belong above that call.
void TfrmGeraNotaFiscal::DBGrid1DblClick()
{
    if (!qryPedidos->Active() || qryPedidos->IsEmpty())
        return;
    // Copied out because refuseChanged reopens the dataset and then needs the number to find the
    // order again.
    const qint64 numped = qryPedidos->FieldByName(u"numped"_s).AsInteger();
    // The invoice of the order as the list showed it: one given a number, or
    // another customer, at another workstation meanwhile is shown again
    // before anything is asked or written.
    platform::sql::RowAsRead listed = platform::sql::RowAsRead::of(*qryPedidos, u"pedido"_s, u"numped"_s, u"p"_s);
    listed.figure(u"codcli"_s, u"O cliente deste pedido"_s,
                  [](const QVariant &codcli) { return codcli.toString(); });
    // The list is reloaded before the message appears, because the sentence added to it says the
    // list already shows the order as it is now.
    const auto refuseChanged = [&](const QString &changed) {
        AbreConsulta();
        qryPedidos->Locate(u"numped"_s, numped);
        platform::Warn(this, changed + u" A lista já mostra o pedido como está agora."_s, platform::titles::Atencao);
    };
    QVariantMap now;
    QString changed = platform::sql::whatChangedNow(listed, now);
    // Invoiced elsewhere meanwhile: the invoice it got is named.
    const qint64 invoice = now.value(u"numnota"_s).toLongLong();
    // A general "changed" text gives way to one naming the invoice when the order has a number the
    // list did not show. If the list had none and the row now holds 5120, the message names 5120;
    // a change of customer alone keeps its own text.
    if (!changed.isEmpty() && invoice != 0 && invoice != qryPedidos->FieldByName(u"numnota"_s).AsInteger())
        changed = invoicing::OrderAlreadyInvoiced(invoice).message();
    if (!changed.isEmpty()) {
        refuseChanged(changed);
        return;
    }
    const OrderFacts order = readOrder(numped);
    if (order.consumer) {
        platform::Warn(this, kConsumidor, platform::titles::Atencao);
        return;
    }
    // A customer who is not enabled does not stop the step when validInvoiceOfOrder is set, so the
    // existing invoice can still be reached below.
    if (!order.customerEnabled && !order.validInvoiceOfOrder) {
        platform::Warn(this, kNaoHabilitado + order.reason, platform::titles::Atencao);
        return;
    }
    // Declining to see the invoice also ends here; falling through would offer to issue another
    // one for an order that already has it.
    if (order.validInvoice) {
        if (platform::Ask(this, kJaFaturado, platform::titles::Atencao))
            openInvoice(order.validInvoice->numnota, order.codcli, order.validInvoice->numtranssaida);
        return;
    }
    if (!platform::Ask(this, kEmitirAgora, platform::titles::Atencao))
        return;
    if (order.footwearForbidden) {
        platform::ShowError(this, kCalcados, platform::titles::Atencao);
        return;
    }
    if (!order.hasLines) {
        platform::Warn(this, kSemItens, platform::titles::Atencao);
        return;
    }
    invoicing::IssuedInvoice issued;
    // The checks above ran on an earlier reading, so generate may still refuse and its exceptions
    // are turned into messages here. RowChanged and OrderAlreadyInvoiced mean the list is stale,
    // so it is reloaded; the other three concern the order's own data or the numbering and leave
    // it as it is. Other exceptions pass to the caller.
    try {
        // Held as listed again under the order's lock, while the invoice is written.
        issued = generate(listed, chkClienteEspecial->isChecked());
    } catch (const platform::sql::RowChanged &e) {
        refuseChanged(e.message());
        return;
    } catch (const invoicing::OrderAlreadyInvoiced &e) {
        AbreConsulta();
        platform::Warn(this, e.message(), platform::titles::Atencao);
        return;
    } catch (const invoicing::NoInvoiceNumber &) {
        platform::Warn(this, invoicing::NoInvoiceNumber::message(), platform::titles::Atencao);
        return;
    } catch (const NoLines &) {
        platform::Warn(this, kSemItens, platform::titles::Atencao);
        return;
    } catch (const UnpricedLine &e) {
        platform::Warn(this, e.message(), platform::titles::Atencao);
        return;
    }
    // From here the values come from issued and order, not from qryPedidos: after the reload the
    // current row may be a different order, as the filters can drop this one.
    AbreConsulta();
    openInvoice(issued.numnota, order.codcli, issued.numtranssaida);
}

// The numbers must belong to the same invoice: the invoice window reads the lines by numnota and
// numtranssaida together, but the editable row by numtranssaida alone.
void TfrmGeraNotaFiscal::openInvoice(qint64 numnota, qint64 codcli, qint64 numtranssaida)
{
    platform::OpenWindowWith(windows::TfrmNotaFiscal, this, ChosenInvoice{numnota, codcli, numtranssaida});
}

// The order leaves the list at once; nothing is asked. The stamp is written
// only over the order as the list shows it: one invoiced (or changed)
// elsewhere meanwhile keeps its invoice within reach, and the clerk is told.
void TfrmGeraNotaFiscal::DesistiudaCompra1Click()
{
    if (!qryPedidos->Active() || qryPedidos->IsEmpty())
        return;
    const qint64 numped = qryPedidos->FieldByName(u"numped"_s).AsInteger();
    platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*qryPedidos, u"pedido"_s, u"numped"_s, u"p"_s);
    // kPedidos does not select desistiu but lists only rows where it is 'N', so that value is
    // added by hand. This makes an 'S' entered elsewhere count as a change.
    shown.with(u"desistiu"_s, u"N"_s); // the list's own condition
    const QString shownInvoice = qryPedidos->FieldByName(u"numnota"_s).AsString();
    QString refusal;
    // The block may run more than once. Each run assigns refusal anew and compares against the
    // same row as shown, so no text from an earlier attempt survives.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        QVariantMap now;
        refusal = platform::sql::whatChanged(shown, now);
        // Tested first because a deleted row has no current values to look into. For the rest, a
        // new invoice number takes precedence over a desistiu already at 'S', and another change
        // keeps the text whatChanged gave.
        if (refusal == platform::sql::kRowDeleted) {
            refusal = u"Este pedido foi excluído em outra estação; nada foi gravado."_s;
        } else if (!refusal.isEmpty()) {
            const QVariant invoice = now.value(u"numnota"_s);
            if (invoice.toString() != shownInvoice && invoice.toLongLong() != 0)
                refusal = u"Este pedido recebeu a nota fiscal %1 em outra estação; nada foi gravado."_s
                              .arg(invoice.toLongLong());
            else if (now.value(u"desistiu"_s).toString() == u"S")
                refusal = u"A desistência deste pedido já foi lançada em outra estação; nada foi gravado."_s;
            // Leaves before the update and without a commit, so a refused order is not stamped.
            return;
        }
        platform::sql::run(kDesistiu, {{"numped", numped}});
        transaction.commit();
    });
    // Done on success and refusal alike. A stamped order no longer meets desistiu = 'N' and drops
    // out, so the search for the previous selection does not find it.
    AbreConsulta();
    if (!refusal.isEmpty())
        platform::Warn(this, refusal + u" A lista já mostra o pedido como está agora."_s,
                       platform::titles::Atencao);
}

void TfrmGeraNotaFiscal::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmGeraNotaFiscal)
