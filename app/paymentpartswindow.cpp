/*
 * Runs the entry of an order's payment parts: datasets, species box, document fields, parts grid
 * and totals. A derived window calls createDatasets before createPartsList, and connectParts once
 * the box and the grid exist. A mouse press on the species box reads the species again; picking
 * one reads the parameters again, allows or blocks the add button and opens the fields that belong
 * to that species. The grid's menu deletes the current part, after which the derived window's
 * refresh() lists everything again.
 */
#include "app/paymentpartswindow.h"

#include "app/fieldkit.h"
#include "app/parameters.h"
#include "app/paymentparts.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// Parts due the same day in the order they were typed.
constexpr auto kParts = R"(
select *
from cadformapag
where numped = :numped
  and tipo = 1
order by dtvencimento, codforma)";

// With no parts the sum and the balance are null: nothing typed yet.
constexpr auto kTotals = R"(
select count(*) quantidade, sum(valor) soma, :valor - sum(valor) saldo
from cadformapag
where numped = :numped
  and tipo = 1)";

// Only a part of this order.
constexpr auto kDeletePart = R"(
delete from cadformapag
where codforma = :codforma
  and numped = :numped)";

const QString kMoney = QStringLiteral("##,##0.00");

} // namespace

PaymentPartsWindow::PaymentPartsWindow(QWidget *owner) : TfrmModelo(owner) {}

void PaymentPartsWindow::createDatasets(const char *species, const char *parameters)
{
    // The datasets are only prepared here: none is opened, and :numped and :valor are still
    // without a value.
    qryParcelas = dataset(QStringLiteral("qryParcelas"), QString::fromLatin1(kParts));
    qryParcelas->setShownRows(QStringLiteral("cadformapag"), QStringLiteral("codforma"));
    qryParcelas->setDisplayFormat(QStringLiteral("valor"), kMoney);
    // With :valor 100 and parts of 30 and 45, quantidade is 2, soma 75 and saldo 25.
    qryTotal = dataset(QStringLiteral("qryTotal"), QString::fromLatin1(kTotals));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotal->setDisplayFormat(QStringLiteral("quantidade"), QStringLiteral("00"));
    qryTotal->setDisplayFormat(QStringLiteral("soma"), kMoney);
    qryTotal->setDisplayFormat(QStringLiteral("saldo"), kMoney);
    qryMoeda = dataset(QStringLiteral("qryMoeda"), QString::fromLatin1(species));
    qryMoeda->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryParametros = ParametersColumns(parameters);
    // ParametersColumns hands over a query without an owner; as a child of the window it is
    // deleted along with it.
    qryParametros->setParent(this);
    qryParametros->setObjectName(QStringLiteral("qryParametros"));
}

QLineEdit *PaymentPartsWindow::partEdit(const char *name, const QString &start)
{
    auto *e = new QLineEdit(start, this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

void PaymentPartsWindow::createSpeciesBox()
{
    // Left empty here: the items come with the first mouse press on the box.
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(180);
}

void PaymentPartsWindow::createDocumentFields()
{
    edtDocumento = partEdit("edtDocumento", QStringLiteral("0"));
    edtAutorizacao = partEdit("edtAutorizacao", QStringLiteral("0"));
    edtNumCheque = partEdit("edtNumCheque", QStringLiteral("0"));
    edtNumBanco = partEdit("edtNumBanco", QStringLiteral("0"));
    using paymentparts::DocumentField;
    paymentparts::fitDocumentField(edtDocumento, DocumentField::Document);
    paymentparts::fitDocumentField(edtAutorizacao, DocumentField::Authorisation);
    paymentparts::fitDocumentField(edtNumCheque, DocumentField::Cheque);
    paymentparts::fitDocumentField(edtNumBanco, DocumentField::Bank);
}

void PaymentPartsWindow::createPartsList()
{
    // The labels take the dataset as it is now, so qryTotal must already have been created.
    lblValorParcelas = boundLabel("lblValorParcelas", qryTotal, QStringLiteral("soma"));
    lblQtdeParcelas = boundLabel("lblQtdeParcelas", qryTotal, QStringLiteral("quantidade"));
    lblSaldo = boundLabel("lblSaldo", qryTotal, QStringLiteral("saldo"));
    paymentparts::totalsLabels(lblValorParcelas, lblQtdeParcelas, lblSaldo);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryParcelas, paymentparts::columns());
    // With this policy the grid emits customContextMenuRequested, which connectParts answers with
    // PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir Lançamento"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
}

void PaymentPartsWindow::connectParts()
{
    // An amount to the cent, with no sign: every part becomes a title.
    if (edtValor)
        decimalField(edtValor, platform::TypedNumber::amount());
    // The grid, its menu action and the species box are used without a check, so they must exist
    // by now. Only edtValor may be absent, and it gets its amount rule only when it was created
    // before this call.
    connect(Excluir1, &QAction::triggered, this, [this] { platform::guarded([this] { Excluir1Click(); }); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The position is relative to the viewport; mapping it from the grid itself would shift
        // the menu by the size of the headers.
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    // Qt emits activated only for a choice made by the user, so the index changes in fillSpecies
    // do not run the handler.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { platform::guarded([this] { DBLookupComboBox1CloseUp(); }); });
    // QComboBox has no signal for the moment before its list opens, so the mouse press is caught
    // through a filter.
    DBLookupComboBox1->installEventFilter(this);
}

bool PaymentPartsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBLookupComboBox1 && event->type() == QEvent::MouseButtonPress)
        platform::guarded([this] { DBLookupComboBox1MouseActivate(); });
    // The press is passed on after the refill, so the box still opens its list, by then with the
    // fresh species.
    return TfrmModelo::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the species

void PaymentPartsWindow::DBLookupComboBox1MouseActivate()
{
    // Closed first so that Open runs the statement again and brings in species saved at other
    // workstations.
    qryMoeda->Close();
    qryMoeda->Open();
    paymentparts::fillSpecies(DBLookupComboBox1, qryMoeda);
}

void PaymentPartsWindow::DBLookupComboBox1CloseUp()
{
    // fillSpecies leaves the query past its last row, so the chosen row has to be found before its
    // tipo can be read. When it is not found, the button and the fields stay as they were.
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    const QString type = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString();
    qryParametros->Close();
    qryParametros->Open();
    const bool consumer = codcli() == qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).AsInteger();
    // Both conditions are needed: a "CH" from any other customer passes. After a refusal the
    // button stays disabled until a species that is allowed gets picked, while the fields below
    // are still set for the refused one.
    if (consumer && refusedForConsumer(type)) {
        platform::Warn(this, QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."), platform::titles::Atencao);
        Button1->setEnabled(false);
    } else {
        Button1->setEnabled(true);
    }
    // Only a card has a document and an authorization, only a cheque a
    // number and a bank; the others read "0".
    const auto open = [](QLineEdit *field, bool on) {
        if (!on)
            field->setText(QStringLiteral("0"));
        field->setEnabled(on);
    };
    // Closing a field also resets its text, so a cheque number typed before switching to "CC" is
    // not carried into the card's part.
    open(edtDocumento, type == u"CC");
    open(edtAutorizacao, type == u"CC");
    open(edtNumCheque, type == u"CH");
    open(edtNumBanco, type == u"CH");
}

bool PaymentPartsWindow::refusedForConsumer(const QString &type) const
{
    static const QStringList onAccount{QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"),
                                       QStringLiteral("CN"), QStringLiteral("VB"), QStringLiteral("BD")};
    return onAccount.contains(type);
}

// ---------------------------------------------------------------- deleting

void PaymentPartsWindow::Excluir1Click()
{
    if (qryParcelas->IsEmpty()) {
        platform::MessageBox(this, {.text = QStringLiteral("Não há registros a serem excluídos."), .title = platform::titles::Atencao, .icon = Icon::Question});
        return;
    }
    // Nothing is read for the deletion or changed in the database before the user agrees.
    if (!platform::Ask(this, QStringLiteral("Deseja excluir este lançamento?"), platform::titles::Atencao))
        return;
    // Only the part as the grid shows it: one changed or deleted at another
    // workstation meanwhile is told what changed, kept, and shown as it now is.
    const platform::sql::RowAsRead part =
        platform::sql::RowAsRead::of(*qryParcelas, QStringLiteral("cadformapag"), QStringLiteral("codforma"))
            .figure(QStringLiteral("valor"),
                    QStringLiteral("O valor da parcela de %1")
                        .arg(qryParcelas->FieldByName(QStringLiteral("forma")).AsString().trimmed()))
            .figuresTold();
    try {
        platform::sql::runOverRowAsRead(part, [&] {
            platform::Query statement(nullptr);
            statement.setSql(QString::fromLatin1(kDeletePart));
            // The key comes from the row as the grid showed it, and the order number beside it
            // keeps the statement from reaching another order's part.
            statement.ParamByName(QStringLiteral("codforma")).setValue(part.key);
            statement.ParamByName(QStringLiteral("numped")).setValue(numped());
            statement.ExecSQL();
        });
    } catch (const platform::sql::RowChanged &changed) {
        // Refreshed before the warning, so the list behind the message already shows the part's
        // present state. Exceptions other than RowChanged leave this method without a refresh.
        refresh();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    refresh();
}
