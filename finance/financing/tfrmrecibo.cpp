#include "finance/financing/tfrmrecibo.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "finance/financing/receipthandoffs.h"
#include "finance/financing/servicereceipt.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

constexpr auto kReceipt = "select * from recibo where codrecibo = :codrecibo";
constexpr auto kLines = R"(
select *
from reciboitens
where codrecibo = :codrecibo
order by coditem)";
constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";
constexpr auto kTotal = R"(
select coalesce(sum(total), 0) as total
from reciboitens
where codrecibo = :codrecibo)";
constexpr auto kInsertLine = R"(
insert into reciboitens (codrecibo, descricao, und, qt, punit, total)
values (:codrecibo, :descricao, :und, :qt, :punit, :total))";
constexpr auto kDeleteLine = "delete from reciboitens where coditem = :coditem";
constexpr auto kDeleteLines = "delete from reciboitens where codrecibo = :codrecibo";
constexpr auto kDeleteReceipt = "delete from recibo where codrecibo = :codrecibo";
// The receipt as it is now, locked while its lines or header change.
constexpr auto kLock = R"(
select dtquitacao, cancelado
from recibo
where codrecibo = :codrecibo
for update)";

// The receipt as it is now, read without a lock for a press's first check.
constexpr auto kState = "select dtquitacao, cancelado from recibo where codrecibo = :codrecibo";

const QString kMask = u"##,##0.00"_s;

void paint(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// A whole quantity, as its field reads it.
int quantityOf(const QLineEdit *field)
{
    return int(typedFigure(field));
}

} // namespace

TfrmRecibo::TfrmRecibo(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmRecibo"_s);
    setWindowTitle(u"Recibo Avulso de Serviço"_s);
    createControls();
    layOut();
    connectHandlers();
    setButtons({.novo = true, .salvar = false, .cancelar = false, .localizar = true,
                .imprimir = false, .sair = true, .quitar = false});
    setFieldsEnabled(false);
    btnInserir->setEnabled(false);
    helddocument::hold(this, [this] { return leftWhenClosed(); });
}

void TfrmRecibo::createControls()
{
    qryRecibo = dataset(u"qryRecibo"_s, QString::fromLatin1(kReceipt));
    qryRecibo->setUpdateTable(u"recibo"_s, u"codrecibo"_s);
    qryRecibo->setAutoEdit(false);
    qryRecibo->setDisplayFormat(u"desconto"_s, kMask);
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kLines));
    qryItens->setShownRows(QStringLiteral("reciboitens"), QStringLiteral("coditem"));
    qryItens->setDisplayFormat(u"punit"_s, kMask);
    qryItens->setDisplayFormat(u"total"_s, kMask);
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryTotal = dataset(u"qryTotal"_s, QString::fromLatin1(kTotal));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnLocaliza = HeaderButton("btnLocaliza", u"Localizar"_s, 7);
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    DBText1 = boundLabel("DBText1", qryRecibo, u"codrecibo"_s);
    EdtCodCli = boundEdit("EdtCodCli", qryRecibo, u"codcliente"_s, 11);
    DBTCliente = boundLabel("DBTCliente", qryCliente, u"cliente"_s);
    DBText2 = boundLabel("DBText2", qryCliente, u"cidade"_s);
    DBText3 = boundLabel("DBText3", qryCliente, u"cnpj"_s);
    DBText4 = boundLabel("DBText4", qryCliente, u"fantasia"_s);
    EdtData = boundEdit("EdtData", qryRecibo, u"dtrecibo"_s, 10);
    EdtNfServico = boundEdit("EdtNfServico", qryRecibo, u"nfservico"_s, 11);
    EdtNfAdicional = boundEdit("EdtNfAdicional", qryRecibo, u"desconto"_s);
    const auto edit = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, Panel2);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtServico = edit("edtServico", {});
    edtServico->setMaxLength(100);
    setCharCase(edtServico, CharCase::Upper);
    EdtUnidade = edit("EdtUnidade", u"UN"_s);
    EdtUnidade->setMaxLength(20);
    EdtQuantidade = edit("EdtQuantidade", u"0"_s);
    EdtPreco = edit("EdtPreco", u"0,00"_s);
    EdtTotal = edit("EdtTotal", {});
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    paint(EdtTotal, Qt::yellow);
    for (QLineEdit *e : {EdtQuantidade, EdtPreco, EdtTotal, EdtNfAdicional})
        e->setAlignment(Qt::AlignRight);
    // Whole quantities of a service, its price to the cent; no sign.
    decimalField(EdtQuantidade, platform::TypedNumber::quantity(0));
    decimalField(EdtPreco, platform::TypedNumber::amount());
    btnInserir = button("btnInserir", u"Inserir"_s);
    btnQuitar = button("btnQuitar", u"Quitar"_s);

    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryItens, {gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                   gridColumn(u"und"_s, u"Unidade"_s, 60),
                                   gridColumn(u"qt"_s, u"Quantidade"_s, 80),
                                   gridColumn(u"punit"_s, u"Preço"_s, 90, kMask),
                                   gridColumn(u"total"_s, u"Total"_s, 90, kMask)});
    ExcluirItem1 = popupItem(DBGrid1, "ExcluirItem1", u"Excluir Item"_s, {});
    // Chosen, it acts on the receipt as the buttons do.
    helddocument::onChoose(this, ExcluirItem1, [this] { ExcluirItem1Click(); });
    DBText5 = label("DBText5");
    DBText5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = DBText5->font();
    bold.setBold(true);
    DBText5->setFont(bold);
}

void TfrmRecibo::layOut()
{
    setClientSize(760, 520);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnLocaliza, btnImprimir, btnSair});
    for (QLineEdit *e : {EdtCodCli, EdtData, EdtNfServico, EdtNfAdicional, EdtQuantidade,
                         EdtPreco, EdtTotal, EdtUnidade})
        e->setMaximumWidth(120);
    using namespace layout;
    VBox{Form{{u"Recibo:", DBText1, u"Data:", EdtData},
              {u"Cod. Cliente:", EdtCodCli, u"Cliente:", DBTCliente},
              {u"Cidade:", DBText2, u"CNPJ:", DBText3},
              {u"Fantasia:", DBText4},
              {u"NF Serviço:", EdtNfServico, u"Desconto Global:", EdtNfAdicional}},
         Form{{u"Descriçaõ do Serviço:", edtServico},
              {u"Unidade:", EdtUnidade, u"Quantidade:", EdtQuantidade},
              {u"Preço:", EdtPreco, u"Total:", HBox{EdtTotal, btnInserir, Stretch{}}}},
         DBGrid1,
         HBox{btnQuitar, Stretch{}, u"Total:", DBText5}}
        .attachTo(Panel2);
}

void TfrmRecibo::connectHandlers()
{
    onClick(btnNovo, &TfrmRecibo::btnNovoClick);
    onClick(btnSalvar, &TfrmRecibo::btnSalvarClick);
    onClick(btnCancelar, &TfrmRecibo::btnCancelarClick);
    onClick(btnLocaliza, &TfrmRecibo::btnLocalizaClick);
    onClick(btnImprimir, &TfrmRecibo::btnImprimirClick);
    onClick(btnSair, &TfrmRecibo::btnSairClick);
    onClick(btnInserir, &TfrmRecibo::btnInserirClick);
    onClick(btnQuitar, &TfrmRecibo::btnQuitarClick);
    onExit(EdtCodCli, [this] { EdtCodCliExit(); });
    onExit(EdtNfServico, [this] { EdtNfServicoExit(); });
    onExit(EdtNfAdicional, [this] { EdtNfAdicionalExit(); });
    onExit(EdtUnidade, [this] { EdtUnidadeExit(); });
    onExit(EdtQuantidade, [this] { EdtQuantidadeExit(); });
    onExit(EdtPreco, [this] { EdtPrecoExit(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The exit step when the focus goes to another control of this window (a box
// or another window taking it is no exit); the typed fields are yellow while
// focused.
void TfrmRecibo::onExit(QWidget *field, std::function<void()> step)
{
    field->installEventFilter(this);
    m_exitSteps.insert(field, std::move(step));
}

bool TfrmRecibo::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_exitSteps.constFind(watched);
    if (found != m_exitSteps.cend() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        auto *widget = static_cast<QWidget *>(watched);
        const bool in = event->type() == QEvent::FocusIn;
        if (widget != EdtQuantidade && widget != EdtPreco)
            paint(widget, in ? QColor(Qt::yellow) : QColor(Qt::white));
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!in && widget->isEnabled() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            runExitStep(widget, *found);
    }
    return TfrmModelo::eventFilter(watched, event);
}

// ---------------------------------------------------------------- states

void TfrmRecibo::setButtons(const Buttons &b)
{
    btnNovo->setEnabled(b.novo);
    btnSalvar->setEnabled(b.salvar);
    btnCancelar->setEnabled(b.cancelar);
    btnLocaliza->setEnabled(b.localizar);
    btnImprimir->setEnabled(b.imprimir);
    btnSair->setEnabled(b.sair);
    btnQuitar->setEnabled(b.quitar);
}

void TfrmRecibo::setFieldsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(EdtCodCli), static_cast<QWidget *>(EdtData),
                       static_cast<QWidget *>(EdtNfServico), static_cast<QWidget *>(EdtNfAdicional),
                       static_cast<QWidget *>(edtServico), static_cast<QWidget *>(EdtUnidade),
                       static_cast<QWidget *>(EdtQuantidade), static_cast<QWidget *>(EdtPreco),
                       static_cast<QWidget *>(DBGrid1)})
        w->setEnabled(enabled);
    if (!enabled)
        btnInserir->setEnabled(false);
}

qint64 TfrmRecibo::current() const
{
    return qryRecibo->Active() ? qryRecibo->FieldByName(u"codrecibo"_s).AsInteger() : 0;
}

void TfrmRecibo::openDetails(qint64 codrecibo)
{
    qryItens->Close();
    qryItens->bind(u"codrecibo"_s, codrecibo);
    qryItens->Open();
    qryTotal->Close();
    qryTotal->bind(u"codrecibo"_s, codrecibo);
    qryTotal->Open();
    qryCliente->Close();
    qryCliente->bind(u"codcli"_s, qryRecibo->FieldByName(u"codcliente"_s).value());
    qryCliente->Open();
}

// The total of the lines, less the discount once one was given.
void TfrmRecibo::showTotal()
{
    const Money total = qryTotal->Active() ? qryTotal->FieldByName(u"total"_s).AsMoney() : Money();
    const bool discounted = !EdtNfAdicional->text().trimmed().isEmpty();
    const Money discount =
        qryRecibo->Active() ? qryRecibo->FieldByName(u"desconto"_s).AsMoney() : Money();
    DBText5->setText(platform::FormatFloat(kMask, discounted ? total - discount : total));
}

void TfrmRecibo::showLineTotal()
{
    const int quantity = quantityOf(EdtQuantidade);
    const Money price = typedMoney(EdtPreco);
    EdtTotal->setText(platform::FormatFloat(kMask, finance::receiptLineTotal(quantity, price)));
}

void TfrmRecibo::closeDatasets()
{
    qryRecibo->Close();
    qryItens->Close();
    qryCliente->Close();
    qryTotal->Close();
    DBText5->clear();
}

// No receipt on the screen: the window idle, as at its opening.
void TfrmRecibo::showNoReceipt()
{
    closeDatasets();
    setButtons({.novo = true, .salvar = false, .cancelar = false, .localizar = true,
                .imprimir = false, .sair = true, .quitar = false});
    setFieldsEnabled(false);
}

// The receipt on screen still open, under lock for the caller's transaction.
bool TfrmRecibo::stillOpen()
{
    platform::Query lock(this);
    lock.setSql(QString::fromLatin1(kLock));
    lock.bind(u"codrecibo"_s, current());
    lock.Open();
    if (!lock.IsEmpty() &&
        finance::receiptClosedRefusal(!lock.FieldByName(u"dtquitacao"_s).IsNull(),
                                      lock.FieldByName(u"cancelado"_s).AsString() == u"S")
            .isEmpty())
        return true;
    return false;
}

// Told once the lock is given up: another workstation settled or cancelled it.
void TfrmRecibo::tellClosed()
{
    QApplication::beep();
    platform::Warn(this, finance::kReceiptClosedMessage, platform::titles::Atencao);
}

// The receipt open for changes, settled or cancelled at another workstation
// meanwhile (or gone): told once, in the words the search's refusals use, and
// the window shows it as it now is, read only, or none when it is gone.
bool TfrmRecibo::leftWhenClosed()
{
    if (!qryRecibo->Active() || !qryRecibo->Editing())
        return false;
    const qint64 codrecibo = current();
    std::unique_ptr<platform::Query> now;
    try {
        now = platform::sql::rows(kState, {{"codrecibo", codrecibo}});
    } catch (const platform::DatabaseError &) {
        // The link lost (told once already): whether the receipt is gone is
        // not known, and the press goes on to meet the loss itself, so a
        // "Cancelar" still gives the typing up as the clerk asked.
        const platform::Connection *connection = platform::Connection::defaultConnection();
        if (connection && !connection->isOpen())
            return false;
        throw;
    }
    if (!now->IsEmpty() && finance::receiptClosedRefusal(!now->FieldByName(u"dtquitacao"_s).IsNull(),
                                                         now->FieldByName(u"cancelado"_s).AsString() == u"S")
                               .isEmpty())
        return false;
    qryRecibo->Cancel();
    m_new = false;
    showNoReceipt();
    if (!now->IsEmpty()) {
        qryRecibo->bind(u"codrecibo"_s, codrecibo);
        qryRecibo->Open();
        openDetails(codrecibo);
        setButtons({.novo = true, .salvar = false, .cancelar = false, .localizar = true,
                    .imprimir = true, .sair = true, .quitar = false});
        showTotal();
    }
    tellClosed();
    return true;
}

// ---------------------------------------------------------------- commands

void TfrmRecibo::btnNovoClick()
{
    if (!keepTypedHeader())
        return;
    // Stored at once: the server's day, which the clerk may still change.
    const QDate today = platform::ServerClock::today();
    // The receipt shown is let go; until the new one is stored the window
    // shows none, so a connection lost meanwhile leaves it with nothing half
    // begun: Novo to be pressed again.
    showNoReceipt();
    m_new = false;
    qryRecibo->bind(u"codrecibo"_s, QVariant());
    qryRecibo->Open();
    qryRecibo->Append();
    qryRecibo->FieldByName(u"dtrecibo"_s).setValue(today);
    qryRecibo->FieldByName(u"codusuario"_s).setValue(CurrentUserCode.toLongLong());
    qryRecibo->FieldByName(u"usuario"_s).setValue(CurrentLogin);
    qryRecibo->FieldByName(u"nfservico"_s).setValue(0);
    try {
        qryRecibo->Post();
    } catch (...) {
        qryRecibo->Cancel();
        throw;
    }
    m_new = true;
    setButtons({.novo = false, .salvar = true, .cancelar = true, .localizar = false,
                .imprimir = false, .sair = false, .quitar = false});
    setFieldsEnabled(true);
    qryRecibo->Edit();
    openDetails(current());
    showTotal();
    EdtCodCli->setFocus();
}

void TfrmRecibo::btnSalvarClick()
{
    if (!platform::Ask(this, u"Deseja salvar este recibo?"_s, platform::titles::Atencao, platform::Preset::No))
        return;
    // A discount past the lines would make a receipt of less than nothing:
    // told here, where it was typed, rather than at "Quitar".
    const Money total = qryTotal->Active() ? qryTotal->FieldByName(u"total"_s).AsMoney() : Money();
    if (const Money discount = qryRecibo->Active() ? qryRecibo->FieldByName(u"desconto"_s).AsMoney() : Money();
        discount > total) {
        platform::Warn(this, finance::DiscountOverTotal(discount, total).message(), platform::titles::Atencao);
        EdtNfAdicional->setFocus();
        return;
    }
    bool closed = false;
    if (!postHeader(closed))
        return;
    m_new = false;
    setButtons({.novo = true, .salvar = false, .cancelar = false, .localizar = true,
                .imprimir = true, .sair = true, .quitar = false});
    setFieldsEnabled(false);
}

bool TfrmRecibo::postHeader(bool &closed)
{
    // Another workstation may have settled or cancelled it meanwhile.
    closed = false;
    qryRecibo->BeforePost = [this, &closed](platform::Query &) {
        closed = !stillOpen();
        return !closed;
    };
    bool posted = false;
    try {
        posted = qryRecibo->Post();
    } catch (...) {
        qryRecibo->BeforePost = nullptr;
        throw;
    }
    qryRecibo->BeforePost = nullptr;
    if (closed)
        tellClosed();
    return posted;
}

bool TfrmRecibo::keepTypedHeader()
{
    if (!qryRecibo->Active() || !qryRecibo->Editing())
        return true;
    if (qryRecibo->Modified()) {
        bool closed = false;
        if (postHeader(closed))
            return true;
        // Settled or cancelled elsewhere, and told so: the changes have no
        // receipt left to go to. Any other refusal keeps them on the screen.
        if (!closed)
            return false;
    }
    qryRecibo->Cancel();
    return true;
}

void TfrmRecibo::btnCancelarClick()
{
    if (!platform::Ask(this, u"Deseja cancelar este recibo?"_s, platform::titles::Atencao, platform::Preset::No))
        return;
    const qint64 codrecibo = current();
    // The new receipt goes before the window lets it go: a connection lost
    // at its deletes leaves it on the screen, to be cancelled again.
    if (m_new && codrecibo != 0) {
        // Run again whole when another workstation's transaction took its place.
        platform::retryOnConflict(nullptr, [&] {
            platform::Transaction transaction;
            platform::Query q(this);
            q.setSql(QString::fromLatin1(kDeleteLines));
            q.bind(u"codrecibo"_s, codrecibo).ExecSQL();
            q.setSql(QString::fromLatin1(kDeleteReceipt));
            q.bind(u"codrecibo"_s, codrecibo).ExecSQL();
            transaction.commit();
        });
    }
    setButtons({.novo = true, .salvar = false, .cancelar = false, .localizar = true,
                .imprimir = false, .sair = true, .quitar = false});
    setFieldsEnabled(false);
    qryRecibo->Cancel();
    m_new = false;
    closeDatasets();
}

void TfrmRecibo::btnLocalizaClick()
{
    ReceiptPick pick;
    pick.open = [this](qint64 codrecibo, bool toSettle) { openReceipt(codrecibo, toSettle); };
    platform::OpenWindowWith(windows::TfrmProcRecibo, this, pick);
}

void TfrmRecibo::openReceipt(qint64 codrecibo, bool toSettle)
{
    if (!keepTypedHeader())
        return;
    m_new = false;
    // The receipt shown is let go. Until the one picked is read whole the
    // window shows none: a read that fails (a lost connection) leaves it
    // idle for "Localizar" again, never with the buttons of the receipt let
    // go over nothing.
    try {
        qryRecibo->Close();
        qryRecibo->bind(u"codrecibo"_s, codrecibo);
        qryRecibo->Open();
        if (qryRecibo->IsEmpty()) {
            showNoReceipt();
            return;
        }
        openDetails(codrecibo);
    } catch (...) {
        showNoReceipt();
        throw;
    }
    const bool cancelled = qryRecibo->FieldByName(u"cancelado"_s).AsString() == u"S";
    const bool settled = !qryRecibo->FieldByName(u"dtquitacao"_s).IsNull();
    // A settled receipt keeps the figures its title was booked with.
    const bool readOnly = toSettle || cancelled || settled;
    setButtons({.novo = true, .salvar = !readOnly, .cancelar = false, .localizar = true,
                .imprimir = true, .sair = true, .quitar = toSettle && !cancelled && !settled});
    setFieldsEnabled(!readOnly);
    if (!readOnly)
        qryRecibo->Edit();
    showTotal();
    if (cancelled)
        platform::Warn(this, u"Este recibo está cancelado."_s, platform::titles::Atencao);
}

void TfrmRecibo::btnImprimirClick()
{
    const qint64 codrecibo = current();
    if (codrecibo == 0)
        return;
    // What is stored is what prints.
    const finance::ServiceReceipt receipt = finance::readServiceReceipt(codrecibo, this);
    platform::PrintJob job(platform::PrintProfile{.title = u"Recibo"_s});
    finance::printServiceReceipt(job, receipt);
    job.close(this);
}

void TfrmRecibo::btnSairClick()
{
    close();
}

void TfrmRecibo::btnInserirClick()
{
    const qint64 codrecibo = current();
    if (codrecibo == 0)
        return;
    const int quantity = quantityOf(EdtQuantidade);
    const Money price = typedMoney(EdtPreco);
    // Run again whole when another workstation's transaction took its place.
    const bool open = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!stillOpen()) {
            transaction.commit();
            return false;
        }
        platform::Query q(this);
        q.setSql(QString::fromLatin1(kInsertLine));
        q.bind(u"codrecibo"_s, codrecibo)
            .bind(u"descricao"_s, edtServico->text())
            .bind(u"und"_s, EdtUnidade->text())
            .bind(u"qt"_s, quantity)
            .bind(u"punit"_s, price.toDouble())
            .bind(u"total"_s, finance::receiptLineTotal(quantity, price).toDouble())
            .ExecSQL();
        transaction.commit();
        return true;
    });
    if (!open) {
        tellClosed();
        return;
    }
    qryItens->Refresh();
    qryTotal->Refresh();
    showTotal();
    btnInserir->setEnabled(false);
}

void TfrmRecibo::ExcluirItem1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty() || !DBGrid1->isEnabled())
        return;
    if (!platform::Ask(this, u"Deseja excluir este item?"_s, platform::titles::Atencao, platform::Preset::No))
        return;
    // Only the line as the grid shows it: one changed or deleted at another
    // workstation meanwhile is told what changed, kept, and shown as it now is.
    const QString item = u" do item %1"_s.arg(qryItens->FieldByName(u"descricao"_s).AsString().trimmed());
    const platform::sql::RowAsRead line =
        platform::sql::RowAsRead::of(*qryItens, u"reciboitens"_s, u"coditem"_s)
            .figure(u"qt"_s, u"A quantidade"_s + item)
            .figure(u"punit"_s, u"O preço"_s + item)
            .figure(u"total"_s, u"O total"_s + item)
            .figuresTold();
    QString changed;
    // Run again whole when another workstation's transaction took its place.
    const bool open = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!stillOpen()) {
            transaction.commit();
            return false;
        }
        changed = platform::sql::whatChanged({line});
        if (!changed.isEmpty())
            return true;
        platform::Query q(this);
        q.setSql(QString::fromLatin1(kDeleteLine));
        q.bind(u"coditem"_s, line.key).ExecSQL();
        transaction.commit();
        return true;
    });
    if (!open) {
        tellClosed();
        return;
    }
    qryItens->Refresh();
    qryTotal->Refresh();
    showTotal();
    if (!changed.isEmpty())
        platform::Warn(this, changed, platform::titles::Atencao);
}

void TfrmRecibo::btnQuitarClick()
{
    if (!platform::Ask(this, u"Deseja quitar este recibo?"_s, platform::titles::Atencao, platform::Preset::No)) {
        btnQuitar->setEnabled(false);
        return;
    }
    // Settled as shown: a receipt changed at another workstation meanwhile
    // is told and shown as it now is.
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*qryRecibo, u"recibo"_s, u"codrecibo"_s);
    const Money total = qryTotal->Active() ? qryTotal->FieldByName(u"total"_s).AsMoney() : Money();
    try {
        finance::settleServiceReceipt(shown, total, this);
    } catch (const platform::sql::RowChanged &changed) {
        openReceipt(current(), true);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    } catch (const finance::DiscountOverTotal &refused) {
        platform::Warn(this, refused.message(), platform::titles::Atencao);
        return;
    } catch (const finance::ReceiptClosed &) {
        btnQuitar->setEnabled(false);
        QApplication::beep();
        platform::Warn(this, finance::kReceiptClosedMessage, platform::titles::Atencao);
        return;
    }
    qryRecibo->Refresh();
    btnQuitar->setEnabled(false);
    platform::Inform(this, u"Recibo Quitado com sucesso!!!"_s, platform::Title(u"Informção"_s));
}

// ---------------------------------------------------------------- fields

void TfrmRecibo::EdtCodCliExit()
{
    platform::Field &code = qryRecibo->FieldByName(u"codcliente"_s);
    if (EdtCodCli->text().trimmed().isEmpty())
        code.setValue(0);
    qryCliente->Close();
    qryCliente->bind(u"codcli"_s, code.IsNull() ? QVariant(0) : code.value());
    qryCliente->Open();
    if (qryCliente->IsEmpty())
        openSearch(windows::TfrmProcCli2, EdtCodCli, [this] { EdtCodCliExit(); });
}

void TfrmRecibo::EdtNfServicoExit()
{
    if (EdtNfServico->text().trimmed().isEmpty())
        qryRecibo->FieldByName(u"nfservico"_s).setValue(0);
}

void TfrmRecibo::EdtNfAdicionalExit()
{
    if (EdtNfAdicional->text().trimmed().isEmpty())
        qryRecibo->FieldByName(u"desconto"_s).setValue(0);
    showTotal();
}

void TfrmRecibo::EdtUnidadeExit()
{
    if (EdtUnidade->text().trimmed().isEmpty())
        EdtUnidade->setText(u"UN"_s);
}

void TfrmRecibo::EdtQuantidadeExit()
{
    if (EdtQuantidade->text().trimmed().isEmpty())
        EdtQuantidade->setText(u"0"_s);
    showLineTotal();
}

void TfrmRecibo::EdtPrecoExit()
{
    showLineTotal();
    btnInserir->setEnabled(true);
}

TARVELO_REGISTER_WINDOW(TfrmRecibo)
