#include "finance/cashdesk/tfrmparcelamentocaixa.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/paymentparts.h"
#include "app/rowrefusal.h"
#include "app/windownames.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/splitrules.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

constexpr auto kOrderPayments = R"(
select FormaPag, sum(valor) valor
from pedidoaux
where numped = :numped
group by FormaPag
order by FormaPag)";

constexpr auto kSpecies = R"(
select *
from cadmoeda
where (:consumidor = 0 and ifnull(tipo, '') <> 'VB')
   or (:consumidor = 1 and tipo in ('D', 'CC', 'BD'))
order by moeda)";

constexpr auto kLimit = "select ifnull(limcred, 0) from cadcliente where codcli = :codcli";

constexpr auto kSpeciesType = "select tipo from cadmoeda where codmoeda = :codmoeda";

// Only open titles in a species that is not cash count as owed.
constexpr auto kOverdue = R"(
select count(*)
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null
  and ifnull(cadmoeda.tipo, '') <> 'D'
  and contasreceber.dtvencimento <= adddate(current_date, -5))";

constexpr auto kOwed = R"(
select ifnull(sum(contasreceber.vlliq), 0)
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null
  and ifnull(cadmoeda.tipo, '') <> 'D')";

constexpr auto kRelease = "select count(*) from liberacoes where CodCli = :codcli and Pedido = :numped";

constexpr auto kPurchases = R"(
select ifnull(sum(vlliquido), 0)
from pedido
where codcli = :codcli
  and Estatistica = 'S'
  and dtpedido >= adddate(current_date, -:validade))";

constexpr auto kPointsSpent = R"(
select ifnull(sum(Pontos), 0)
from aprcred
where CodCli = :codcli
  and Data >= adddate(current_date, -:validade))";

constexpr auto kPointsParts = R"(
select ifnull(sum(cadformapag.valor), 0)
from cadformapag
join cadmoeda on cadmoeda.codmoeda = cadformapag.codmoeda
where cadformapag.numped = :numped
  and cadformapag.tipo = 1
  and cadmoeda.tipo = 'PO')";

constexpr auto kPendingValue = "select vlliq from contasreceber where codrec = :codrec and parcela = 0";

const QString kMoney = QStringLiteral("##,##0.00");

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

} // namespace

TfrmParcelamentoCaixa::TfrmParcelamentoCaixa(QWidget *owner)
    : PartsDialog(owner, {.caption = QStringLiteral("Parcelamento"),
                          .orderHeader = true,
                          .parameters = "CodCliConsumidor, validadepontos, PontosPorReais, limiteMaxParaTroca"})
{
    setObjectName(QStringLiteral("frmParcelamentoCaixa"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmParcelamentoCaixa::createControls()
{
    qryMoeda->setSql(QString::fromLatin1(kSpecies));
    // "Editar Lançamento" writes into the part the grid shows, over the part
    // as it was read.
    qryParcelas->setUpdateTable(QStringLiteral("cadformapag"), QStringLiteral("codforma"));
    qryFormaPedido = dataset(QStringLiteral("qryFormaPedido"), QString::fromLatin1(kOrderPayments));
    qryFormaPedido->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryFormaPedido->setDisplayFormat(QStringLiteral("valor"), kMoney);

    // A card's authorisation code carries letters ("AUT55"): only the numbers take digits alone.
    // The installment is a count, read by its own rule.
    for (QLineEdit *e : {edtDocumento, edtNumCheque, edtNumBanco})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));

    Editar1 = PopupMenu1->addAction(QStringLiteral("Editar Lançamento"));
    Editar1->setObjectName(QStringLiteral("Editar1"));

    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryFormaPedido, {gridColumn(QStringLiteral("FormaPag"), QStringLiteral("Forma"), 200),
                                         gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90, kMoney)});
    DBGrid2->setMaximumHeight(110);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    lblEdForma = new QLabel(Panel4);
    lblEdValor = new QLabel(Panel4);
    edtEdVencimento = new platform::DateEdit(Panel4);
    edtEdVencimento->setObjectName(QStringLiteral("edtEdVencimento"));
    edtEdNumCheque = edit(Panel4, "edtEdNumCheque");
    edtEdNumBanco = edit(Panel4, "edtEdNumBanco");
    edtEdDocumento = edit(Panel4, "edtEdDocumento");
    // The authorisation as it was typed in the entry row: letters too.
    edtEdAutorizacao = new QLineEdit(Panel4);
    edtEdAutorizacao->setObjectName(QStringLiteral("edtEdAutorizacao"));
    using paymentparts::DocumentField;
    paymentparts::fitDocumentField(edtEdNumCheque, DocumentField::Cheque);
    paymentparts::fitDocumentField(edtEdNumBanco, DocumentField::Bank);
    paymentparts::fitDocumentField(edtEdDocumento, DocumentField::Document);
    paymentparts::fitDocumentField(edtEdAutorizacao, DocumentField::Authorisation);
    setCharCase(edtEdAutorizacao, CharCase::Upper);
    Button2 = new QPushButton(QStringLiteral("Fechar"), Panel4);
    // A cheque taken here has no holder yet, and the cheque control lists
    // only cheques with one: the clerk is told where to give it.
    lblChequeSemCorrentista = new QLabel(
        QStringLiteral("O cheque só aparece no Controle de Cheques depois que o correntista\n"
                       "for informado na Manutenção de Cheques."),
        Panel4);
    lblChequeSemCorrentista->setObjectName(QStringLiteral("lblChequeSemCorrentista"));
    Button2->setObjectName(QStringLiteral("Button2"));

    // Computed, never shown.
    lblPontos = new QLabel(this);
    lblLimiteTroca = new QLabel(this);
    lblSaldoReais = new QLabel(this);
    for (QLabel *l : {lblPontos, lblLimiteTroca, lblSaldoReais})
        l->hide();
}

void TfrmParcelamentoCaixa::layOut()
{
    setClientSize(820, 560);
    using namespace layout;
    VBox{Form{{u"Forma:", lblEdForma, u"Valor:", lblEdValor},
              {u"Vencimento:", edtEdVencimento, u"Nº Cheque:", edtEdNumCheque},
              {u"Nº Banco:", edtEdNumBanco, u"Documento:", edtEdDocumento},
              {u"Autorização", edtEdAutorizacao, Button2}},
         lblChequeSemCorrentista}
        .attachTo(Panel4);
    Panel4->hide();
    m_body->addWidget(Panel4);
    auto *payments = new QWidget(this);
    VBox{Group{QStringLiteral("Forma de Pagamento do Pedido"), VBox{Item(DBGrid2)}}}.attachTo(payments);
    payments->layout()->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(payments);
}

void TfrmParcelamentoCaixa::connectHandlers()
{
    onClick(Button2, &TfrmParcelamentoCaixa::Button2Click);
    const auto guardedSlot = [this](void (TfrmParcelamentoCaixa::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(Editar1, &QAction::triggered, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
    connect(DBGrid1, &platform::DBGrid::enterPressed, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
}

void TfrmParcelamentoCaixa::prepare(const OrderPaymentSplit &order)
{
    m_order = order;
    m_limcred = Money::fromDouble(cashdesk::value(kLimit, {{"codcli", order.codcli}}).toDouble());
    lblCodCli->setText(QString::number(order.codcli));
    cashdesk::reopen(qryFormaPedido, {{"numped", order.numped}});
    start(order.numped, order.codcli, order.cliente, order.value);
    computePoints();
    Button1->setEnabled(false);
}

void TfrmParcelamentoCaixa::computePoints()
{
    platform::Query *parameters = qryParametros;
    // Points last so many days back from the server's day.
    const qint64 validity = parameters->FieldByName(QStringLiteral("validadepontos")).AsInteger();
    const auto sum = [](const char *sql, cashdesk::Binds binds) {
        return Money::fromDouble(cashdesk::value(sql, binds).toDouble());
    };
    const Money points = sum(kPurchases, {{"codcli", m_order.codcli}, {"validade", validity}}) -
                         sum(kPointsSpent, {{"codcli", m_order.codcli}, {"validade", validity}}) -
                         sum(kPointsParts, {{"numped", m_order.numped}});
    const double perReal = parameters->FieldByName(QStringLiteral("PontosPorReais")).AsFloat();
    m_reais = perReal > 0 ? points / Money::fromDouble(perReal) : Money();
    m_pointsLimit = cashdesk::pointsLimit(
        m_order.value, parameters->FieldByName(QStringLiteral("limiteMaxParaTroca")).AsFloat());
    lblPontos->setText(platform::FormatFloat(kMoney, points));
    lblLimiteTroca->setText(platform::FormatFloat(kMoney, m_pointsLimit));
    lblSaldoReais->setText(platform::FormatFloat(QStringLiteral("##,##0.00000"), m_reais));
}

// ---------------------------------------------------------------- the species

void TfrmParcelamentoCaixa::DBLookupComboBox1MouseActivate()
{
    qryParametros->Close();
    qryParametros->Open();
    const qint64 consumer = qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).AsInteger();
    cashdesk::reopen(qryMoeda, {{"consumidor", m_order.codcli == consumer ? 1 : 0}});
    paymentparts::fillSpecies(DBLookupComboBox1, qryMoeda);
}

bool TfrmParcelamentoCaixa::refusedForConsumer(const QString &type) const
{
    // The consumer may leave a borderô: it comes back as a pending title.
    return type != u"BD" && PartsDialog::refusedForConsumer(type);
}

void TfrmParcelamentoCaixa::DBLookupComboBox1CloseUp()
{
    PartsDialog::DBLookupComboBox1CloseUp();
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    const QString type = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString();
    // Cash and points are paid today, with no document.
    const bool today = type == u"PO" || type == u"D";
    if (today) {
        // Not the clerk's to change: the server's day, as the title's billing.
        edtVencimento->setDate(platform::ServerClock::today());
        for (QLineEdit *e : {edtDocumento, edtAutorizacao, edtNumCheque, edtNumBanco}) {
            e->setText(QStringLiteral("0"));
            e->setEnabled(false);
        }
    }
    edtVencimento->setEnabled(!today);
}

// ---------------------------------------------------------------- adding

bool TfrmParcelamentoCaixa::creditRefused(const QString &type)
{
    if (type == u"CC" || type == u"D")
        return false;
    const bool released =
        cashdesk::value(kRelease, {{"codcli", m_order.codcli}, {"numped", m_order.numped}}).toInt() > 0;
    if (released)
        return false;
    if (cashdesk::value(kOverdue, {{"codcli", m_order.codcli}}).toInt() > 0) {
        platform::Warn(this, QStringLiteral("Existem títulos em atraso deste cliente."), platform::titles::Atencao);
        return true;
    }
    const Money owed = Money::fromDouble(cashdesk::value(kOwed, {{"codcli", m_order.codcli}}).toDouble());
    if ((m_limcred - (m_order.value + owed)).isNegative()) {
        platform::Warn(this, QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"), platform::titles::Atencao);
        return true;
    }
    return false;
}

bool TfrmParcelamentoCaixa::partAccepted(const QString &type, Money value)
{
    if (creditRefused(type))
        return false;
    if (type != u"PO")
        return true;
    const Money used = Money::fromDouble(cashdesk::value(kPointsParts, {{"numped", m_order.numped}}).toDouble());
    const QString refusal = cashdesk::pointsRefusal(used, value, m_reais, m_pointsLimit);
    if (!refusal.isEmpty()) {
        platform::Warn(this, refusal, platform::titles::Atencao);
        return false;
    }
    lblSaldoReais->setText(platform::FormatFloat(QStringLiteral("##,##0.00000"), m_reais - (used + value)));
    return true;
}

bool TfrmParcelamentoCaixa::excessAccepted(int rows, Money listed, Money added)
{
    for (int i = cashdesk::excessQuestions(rows, listed, added, value()); i > 0; --i)
        if (!platform::Ask(this, QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. "
                                                "Deseja continuar para gerar crédito?"), platform::titles::Atencao))
            return false;
    return true;
}

// ---------------------------------------------------------------- editing, deleting

void TfrmParcelamentoCaixa::Editar1Click()
{
    if (qryParcelas->IsEmpty())
        return;
    m_editedPart = qryParcelas->FieldByName(QStringLiteral("codforma")).value();
    const auto text = [this](const char *name) {
        return qryParcelas->FieldByName(QString::fromLatin1(name)).AsString();
    };
    lblEdForma->setText(text("forma"));
    lblEdValor->setText(qryParcelas->FieldByName(QStringLiteral("valor")).DisplayText());
    edtEdVencimento->setDate(qryParcelas->FieldByName(QStringLiteral("dtvencimento")).AsDate());
    edtEdNumCheque->setText(text("numcheque"));
    edtEdNumBanco->setText(text("numbanco"));
    edtEdDocumento->setText(text("documento"));
    edtEdAutorizacao->setText(text("autorizacao"));
    lblChequeSemCorrentista->setVisible(
        cashdesk::value(kSpeciesType, {{"codmoeda", qryParcelas->FieldByName(QStringLiteral("codmoeda")).value()}})
            .toString() == u"CH");
    Panel4->show();
    edtEdVencimento->setFocus();
}

void TfrmParcelamentoCaixa::Button2Click()
{
    const QDate due = edtEdVencimento->date();
    // The part being edited, as the grid read it; gone from the grid (the
    // parts read again without it), there is nothing left to write.
    if (!qryParcelas->Active() || !qryParcelas->Locate(QStringLiteral("codforma"), m_editedPart)) {
        Panel4->hide();
        refresh();
        return;
    }
    // A cheque's bank is one of the list, as when the part was added; the
    // panel stays with what was typed, to be mended.
    if (!bankNamed(edtEdNumBanco->text())) {
        platform::Warn(this, QStringLiteral("O banco informado não existe."), platform::titles::Atencao);
        edtEdNumBanco->setFocus();
        return;
    }
    const QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("dtvencimento"), due},
        {QStringLiteral("numcheque"), paymentparts::textOrZero(edtEdNumCheque)},
        {QStringLiteral("numbanco"), paymentparts::textOrZero(edtEdNumBanco).toLongLong()},
        {QStringLiteral("documento"), paymentparts::textOrZero(edtEdDocumento)},
        {QStringLiteral("autorizacao"), paymentparts::textOrZero(edtEdAutorizacao)}};
    // Only what changed is written, over the part as read: another
    // workstation's change found there refuses it, nothing is written, and
    // the panel shows the part as it now is.
    qryParcelas->Edit();
    for (const auto &[field, value] : values)
        qryParcelas->FieldByName(field).setValue(value);
    rowrefusal::post(qryParcelas, [this] {
        if (qryParcelas->Locate(QStringLiteral("codforma"), m_editedPart))
            Editar1Click();
        else
            Panel4->hide();
    });
    Panel4->hide();
    refresh();
}

std::optional<Money> TfrmParcelamentoCaixa::valueNow() const
{
    // A quote being converted is held to its own total and lines at the write.
    if (m_order.quoteConversion)
        return std::nullopt;
    // Read as the split reads it under its lock.
    const auto pending = cashdesk::rows(kPendingValue, {{"codrec", m_order.codrec}});
    if (pending->IsEmpty())
        return std::nullopt;
    return pending->FieldByName(QStringLiteral("vlliq")).AsMoney();
}

bool TfrmParcelamentoCaixa::writeParts()
{
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = m_order.numped, .codcli = m_order.codcli, .codrec = m_order.codrec,
         .value = valueAsRead(), .quoteConversion = m_order.quoteConversion, .lines = m_order.lines,
         .parts = partsShown()});
    switch (result.outcome) {
    case cashdesk::SplitOutcome::CustomerChanged:
    case cashdesk::SplitOutcome::QuoteChanged:
        // The order is no longer the one this split pays (another customer,
        // a quote's other total or lines): its opener shows it as it now
        // is, to be split again.
        platform::Warn(this, result.changed, platform::titles::Atencao);
        return true;
    case cashdesk::SplitOutcome::PartsChanged:
    case cashdesk::SplitOutcome::PendingChanged:
        // The pending title's value and the parts as they now are: the next
        // "Sair" splits those, or the clerk drops the split.
        changedElsewhere(result.changed, result.pending);
        m_order.value = valueAsRead();
        return false;
    case cashdesk::SplitOutcome::PendingGone:
        platform::Warn(this, result.gone, platform::titles::Atencao);
        return true;
    case cashdesk::SplitOutcome::Short:
        // Another workstation changed the parts meanwhile: show them as they are.
        refresh();
        return false;
    case cashdesk::SplitOutcome::NoParts:
        return true;
    case cashdesk::SplitOutcome::Written:
        break;
    }
    if (result.noBordero)
        platform::Inform(this, QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), platform::titles::Aviso);
    if (m_order.quoteConversion)
        platform::Inform(this, QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"), platform::titles::Atencao);
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmParcelamentoCaixa)
