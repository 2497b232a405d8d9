#include "finance/cashdesk/tfrmparcelamentocaixa.h"

#include "app/formlayout.h"
#include "app/paymentparts.h"
#include "app/logincontext.h"
#include "app/parameters.h"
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
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

constexpr auto kParts = R"(
select *
from cadformapag
where numped = :numped
  and tipo = 1
order by dtvencimento, codforma)";

// With no parts the sum and the balance are null: nothing split yet.
constexpr auto kTotals = R"(
select count(*) quantidade, sum(valor) soma, :valor - sum(valor) saldo
from cadformapag
where numped = :numped
  and tipo = 1)";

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

constexpr auto kBank = "select count(*) from bancos where codbanco = :codbanco";

// Only open titles in a species that is not cash count as owed.
constexpr auto kOverdue = R"(
select count(*)
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null
  and ifnull(cadmoeda.tipo, '') <> 'D'
  and contasreceber.dtvencimento <= :limite)";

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
  and dtpedido >= :desde)";

constexpr auto kPointsSpent = R"(
select ifnull(sum(Pontos), 0)
from aprcred
where CodCli = :codcli
  and Data >= :desde)";

constexpr auto kPointsParts = R"(
select ifnull(sum(cadformapag.valor), 0)
from cadformapag
join cadmoeda on cadmoeda.codmoeda = cadformapag.codmoeda
where cadformapag.numped = :numped
  and cadformapag.tipo = 1
  and cadmoeda.tipo = 'PO')";

constexpr auto kAddPart = R"(
insert into cadformapag (parcela, dtvencimento, forma, numped, valor, tipo, codmoeda,
                         txadministrativa, documento, autorizacao, numcheque, numbanco)
values (:parcela, :vencimento, :forma, :numped, :valor, 1, :codmoeda, :taxa, :documento,
        :autorizacao, :numcheque, :numbanco))";

constexpr auto kEditPart = R"(
update cadformapag
set dtvencimento = :vencimento, numcheque = :numcheque, numbanco = :numbanco,
    documento = :documento, autorizacao = :autorizacao
where codforma = :codforma
  and numped = :numped)";

constexpr auto kDeletePart = "delete from cadformapag where codforma = :codforma and numped = :numped";
constexpr auto kDeleteParts = "delete from cadformapag where numped = :numped and tipo = 1";

const QString kAttention = QStringLiteral("Atenção");
const QString kMoney = QStringLiteral("##,##0.00");

QLineEdit *edit(QWidget *parent, const char *name, const QString &start, bool digits)
{
    auto *e = new QLineEdit(start, parent);
    e->setObjectName(QString::fromLatin1(name));
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

} // namespace

TfrmParcelamentoCaixa::TfrmParcelamentoCaixa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmParcelamentoCaixa"));
    setWindowTitle(QStringLiteral("Parcelamento"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmParcelamentoCaixa::createControls()
{
    qryParcelas = dataset(QStringLiteral("qryParcelas"), QString::fromLatin1(kParts));
    qryParcelas->setDisplayFormat(QStringLiteral("valor"), kMoney);
    qryTotal = dataset(QStringLiteral("qryTotal"), QString::fromLatin1(kTotals));
    qryTotal->setDisplayFormat(QStringLiteral("quantidade"), QStringLiteral("00"));
    qryTotal->setDisplayFormat(QStringLiteral("soma"), kMoney);
    qryTotal->setDisplayFormat(QStringLiteral("saldo"), kMoney);
    qryMoeda = dataset(QStringLiteral("qryMoeda"), QString::fromLatin1(kSpecies));
    qryFormaPedido = dataset(QStringLiteral("qryFormaPedido"), QString::fromLatin1(kOrderPayments));
    qryFormaPedido->setDisplayFormat(QStringLiteral("valor"), kMoney);
    qryParametros = ParametersRow(this);

    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Sair"), 6);
    lblCliente = label("lblCliente");
    lblValor = label("lblValor");
    lblPedido = label("lblPedido");
    lblCodCli = label("lblCodCli");
    lblCliente->setMinimumWidth(260);
    lblValor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")));

    edtParcela = edit(this, "edtParcela", {}, true);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(180);
    edtVencimento = new platform::DateEdit(this);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    edtValor = edit(this, "edtValor", QStringLiteral("0,00"), false);
    edtValor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]*")), edtValor));
    edtValor->setAlignment(Qt::AlignRight);
    edtDocumento = edit(this, "edtDocumento", QStringLiteral("0"), true);
    edtAutorizacao = edit(this, "edtAutorizacao", QStringLiteral("0"), true);
    edtNumCheque = edit(this, "edtNumCheque", QStringLiteral("0"), true);
    edtNumBanco = edit(this, "edtNumBanco", QStringLiteral("0"), true);
    for (QLineEdit *e : {edtDocumento, edtAutorizacao, edtNumCheque, edtNumBanco}) {
        e->setEnabled(false);
        e->setMinimumWidth(100);
        e->setMaximumWidth(140);
    }
    edtParcela->setMaximumWidth(60);
    edtValor->setMinimumWidth(110);
    edtValor->setMaximumWidth(130);
    edtVencimento->setMinimumWidth(110);
    Button1 = button("Button1", QStringLiteral("&Adicionar"), 8);

    lblValorParcelas = boundLabel("lblValorParcelas", qryTotal, QStringLiteral("soma"));
    lblQtdeParcelas = boundLabel("lblQtdeParcelas", qryTotal, QStringLiteral("quantidade"));
    lblSaldo = boundLabel("lblSaldo", qryTotal, QStringLiteral("saldo"));
    paymentparts::totalsLabels(lblValorParcelas, lblQtdeParcelas, lblSaldo);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryParcelas, paymentparts::columns());
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir Lançamento"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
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
    edtEdNumCheque = edit(Panel4, "edtEdNumCheque", {}, true);
    edtEdNumBanco = edit(Panel4, "edtEdNumBanco", {}, true);
    edtEdDocumento = edit(Panel4, "edtEdDocumento", {}, true);
    edtEdAutorizacao = edit(Panel4, "edtEdAutorizacao", {}, true);
    Button2 = new QPushButton(QStringLiteral("Fechar"), Panel4);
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
    VBox{HBox{Form{{u"Cliente..:", lblCliente, u"Pedido...:", lblPedido},
                   {u"Valor....:", lblValor, u"Cód. Cli.:", lblCodCli}},
              Stretch{}, SpeedButton1}}
        .attachTo(Panel1);
    VBox{Form{{u"Forma:", lblEdForma, u"Valor:", lblEdValor},
              {u"Vencimento:", edtEdVencimento, u"Nº Cheque:", edtEdNumCheque},
              {u"Nº Banco:", edtEdNumBanco, u"Documento:", edtEdDocumento},
              {u"Autorização", edtEdAutorizacao, Button2}}}
        .attachTo(Panel4);
    Panel4->hide();
    auto *body = static_cast<QVBoxLayout *>(VBox{
        HBox{VBox{u"Parcela", edtParcela}, VBox{u"Moeda", DBLookupComboBox1},
             VBox{u"Vencimento", edtVencimento}, VBox{u"Valor", edtValor}, Stretch{}},
        HBox{VBox{u"Documento", edtDocumento}, VBox{u"Autorização", edtAutorizacao},
             VBox{u"Nº Cheque", edtNumCheque}, VBox{u"Nº Banco", edtNumBanco}, VBox{Stretch{}, Button1},
             Stretch{}},
        HBox{Stretch{}, Form{{u"Valor das Parcelas:", lblValorParcelas, u"Qtde de Parcelas.:",
                              lblQtdeParcelas, u"Saldo a Parcelar:", lblSaldo}}},
        Item(DBGrid1), Item(Panel4),
        Group{QStringLiteral("Forma de Pagamento do Pedido"), VBox{Item(DBGrid2)}},
    }.attachTo(Panel2));
    body->setStretch(3, 1); // the grid takes the room left
}

void TfrmParcelamentoCaixa::connectHandlers()
{
    onClick(SpeedButton1, &TfrmParcelamentoCaixa::SpeedButton1Click);
    onClick(Button1, &TfrmParcelamentoCaixa::Button1Click);
    onClick(Button2, &TfrmParcelamentoCaixa::Button2Click);
    const auto guardedSlot = [this](void (TfrmParcelamentoCaixa::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(Excluir1, &QAction::triggered, this, guardedSlot(&TfrmParcelamentoCaixa::Excluir1Click));
    connect(Editar1, &QAction::triggered, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
    connect(DBGrid1, &platform::DBGrid::enterPressed, this, guardedSlot(&TfrmParcelamentoCaixa::Editar1Click));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            guardedSlot(&TfrmParcelamentoCaixa::DBLookupComboBox1CloseUp));
    DBLookupComboBox1->installEventFilter(this);
    for (QWidget *e : std::initializer_list<QWidget *>{edtParcela, edtVencimento, edtValor, edtDocumento,
                                                       edtAutorizacao, edtNumCheque, edtNumBanco})
        e->installEventFilter(this);
}

bool TfrmParcelamentoCaixa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBLookupComboBox1 && event->type() == QEvent::MouseButtonPress)
        platform::guarded([this] { DBLookupComboBox1MouseActivate(); });
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        paymentparts::paintFocus(field, event->type() == QEvent::FocusIn);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A box or another window taking the focus is no exit.
        if (event->type() == QEvent::FocusOut && !m_inExit && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            m_inExit = true;
            platform::guarded([&] {
                if (field == edtValor)
                    edtValorExit();
                else if (field == edtNumBanco && field->isEnabled())
                    edtNumBancoExit();
                else if (field != edtVencimento && field != edtParcela && field->text().trimmed().isEmpty())
                    field->setText(QStringLiteral("0"));
            });
            m_inExit = false;
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}

void TfrmParcelamentoCaixa::prepare(const OrderPaymentSplit &order)
{
    m_order = order;
    qryParametros->Close();
    qryParametros->Open();
    m_consumer = qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).AsInteger();
    m_limcred = Money::fromDouble(cashdesk::value(kLimit, {{"codcli", order.codcli}}).toDouble());
    lblCliente->setText(order.cliente);
    lblValor->setText(platform::FormatFloat(kMoney, order.value));
    lblPedido->setText(QString::number(order.numped));
    lblCodCli->setText(QString::number(order.codcli));
    refresh();
    cashdesk::reopen(qryFormaPedido, {{"numped", order.numped}});
    edtParcela->setText(QString::number(qryParcelas->RecordCount() + 1));
    edtVencimento->setDate(platform::Clock::today());
    computePoints();
    DBLookupComboBox1MouseActivate();
    Button1->setEnabled(false);
}

void TfrmParcelamentoCaixa::refresh()
{
    const QVariant at = qryParcelas->Active() && !qryParcelas->IsEmpty()
                            ? qryParcelas->FieldByName(QStringLiteral("codforma")).value()
                            : QVariant();
    cashdesk::reopen(qryParcelas, {{"numped", m_order.numped}});
    cashdesk::reopen(qryTotal, {{"numped", m_order.numped}, {"valor", m_order.value.toDouble()}});
    if (at.isValid())
        qryParcelas->Locate(QStringLiteral("codforma"), at);
}

void TfrmParcelamentoCaixa::computePoints()
{
    platform::Query *parameters = qryParametros;
    const QDate since = platform::Clock::today().addDays(
        -parameters->FieldByName(QStringLiteral("validadepontos")).AsInteger());
    const auto sum = [](const char *sql, cashdesk::Binds binds) {
        return Money::fromDouble(cashdesk::value(sql, binds).toDouble());
    };
    const Money points = sum(kPurchases, {{"codcli", m_order.codcli}, {"desde", since}}) -
                         sum(kPointsSpent, {{"codcli", m_order.codcli}, {"desde", since}}) -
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
    cashdesk::reopen(qryMoeda, {{"consumidor", m_order.codcli == m_consumer ? 1 : 0}});
    paymentparts::fillSpecies(DBLookupComboBox1, qryMoeda);
}

void TfrmParcelamentoCaixa::DBLookupComboBox1CloseUp()
{
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    const QString type = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString();
    static const QStringList onAccount{QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"),
                                       QStringLiteral("CN"), QStringLiteral("VB")};
    if (onAccount.contains(type) && m_order.codcli == m_consumer) {
        platform::MessageBox(
            QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."),
            kAttention, Icon::Warning, Button::Ok, Button::None, this);
        Button1->setEnabled(false);
    } else {
        Button1->setEnabled(true);
    }
    const auto open = [](QLineEdit *field, bool on) {
        if (!on)
            field->setText(QStringLiteral("0"));
        field->setEnabled(on);
    };
    open(edtDocumento, type == u"CC");
    open(edtAutorizacao, type == u"CC");
    open(edtNumCheque, type == u"CH");
    open(edtNumBanco, type == u"CH");
    const bool today = type == u"PO" || type == u"D";
    if (today) {
        edtVencimento->setDate(platform::Clock::today());
        for (QLineEdit *e : {edtDocumento, edtAutorizacao, edtNumCheque, edtNumBanco})
            open(e, false);
    }
    edtVencimento->setEnabled(!today);
}

// ---------------------------------------------------------------- the bank

bool TfrmParcelamentoCaixa::bankKnown() const
{
    return cashdesk::value(kBank, {{"codbanco", edtNumBanco->text().trimmed().toLongLong()}}).toInt() > 0;
}

void TfrmParcelamentoCaixa::edtNumBancoExit()
{
    if (edtNumBanco->text().trimmed().isEmpty())
        edtNumBanco->setText(QStringLiteral("0"));
    if (bankKnown()) {
        Button1->setEnabled(true);
        return;
    }
    Button1->setEnabled(false);
    platform::MessageBox(QStringLiteral("O banco informado não existe."), kAttention, Icon::Warning,
                         Button::Ok, Button::None, this);
    openSearch(windows::TfrmListaBancos, edtNumBanco, [this] { edtNumBancoExit(); });
    edtNumBanco->setFocus();
}

void TfrmParcelamentoCaixa::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        edtValor->setText(QStringLiteral("0,00"));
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
    const QDate limit = platform::Clock::today().addDays(-5);
    if (cashdesk::value(kOverdue, {{"codcli", m_order.codcli}, {"limite", limit}}).toInt() > 0) {
        platform::MessageBox(QStringLiteral("Existem títulos em atraso deste cliente."), kAttention,
                             Icon::Warning, Button::Ok, Button::None, this);
        return true;
    }
    const Money owed = Money::fromDouble(cashdesk::value(kOwed, {{"codcli", m_order.codcli}}).toDouble());
    if ((m_limcred - (m_order.value + owed)).isNegative()) {
        platform::MessageBox(QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"),
                             kAttention, Icon::Warning, Button::Ok, Button::None, this);
        return true;
    }
    return false;
}

void TfrmParcelamentoCaixa::Button1Click()
{
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    const QString type = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString();
    const std::optional<Money> typed = Money::tryParse(edtValor->text().remove(u'.'));
    if (!typed) {
        platform::MessageBox(QStringLiteral("'%1' não é um valor válido.").arg(edtValor->text()), kAttention,
                             Icon::Warning, Button::Ok, Button::None, this);
        edtValor->setFocus();
        return;
    }
    const Money value = *typed;
    const QDate due = edtVencimento->date();
    if (creditRefused(type))
        return;
    if (type == u"PO") {
        const Money used = Money::fromDouble(cashdesk::value(kPointsParts, {{"numped", m_order.numped}}).toDouble());
        const QString refusal = cashdesk::pointsRefusal(used, value, m_reais, m_pointsLimit);
        if (!refusal.isEmpty()) {
            platform::MessageBox(refusal, kAttention, Icon::Warning, Button::Ok, Button::None, this);
            return;
        }
        lblSaldoReais->setText(platform::FormatFloat(QStringLiteral("##,##0.00000"), m_reais - (used + value)));
    }
    if (type == u"CH" && !bankKnown()) {
        edtNumBancoExit();
        return;
    }
    const int rows = int(qryTotal->FieldByName(QStringLiteral("quantidade")).AsInteger());
    const Money listed = qryTotal->FieldByName(QStringLiteral("soma")).AsMoney();
    for (int i = cashdesk::excessQuestions(rows, listed, value, m_order.value); i > 0; --i)
        if (platform::MessageBox(QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. "
                                                "Deseja continuar para gerar crédito?"),
                                 kAttention, Icon::Question, Button::Yes | Button::No, Button::None,
                                 this) != Button::Yes)
            return;
    cashdesk::run(kAddPart,
                  {{"parcela", edtParcela->text().trimmed().toInt()},
                   {"vencimento", due},
                   {"forma", DBLookupComboBox1->currentText()},
                   {"numped", m_order.numped},
                   {"valor", value.toDouble()},
                   {"codmoeda", qryMoeda->FieldByName(QStringLiteral("codmoeda")).value()},
                   {"taxa", qryMoeda->FieldByName(QStringLiteral("txadministrativa")).AsFloat()},
                   {"documento", paymentparts::textOrZero(edtDocumento)},
                   {"autorizacao", paymentparts::textOrZero(edtAutorizacao)},
                   {"numcheque", paymentparts::textOrZero(edtNumCheque)},
                   {"numbanco", paymentparts::textOrZero(edtNumBanco).toLongLong()}});
    refresh();
    edtParcela->setText(QString::number(edtParcela->text().trimmed().toInt() + 1));
    edtParcela->setFocus();
    edtVencimento->setDate(due.addMonths(1));
}

// ---------------------------------------------------------------- editing, deleting

void TfrmParcelamentoCaixa::Editar1Click()
{
    if (qryParcelas->IsEmpty())
        return;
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
    Panel4->show();
    edtEdVencimento->setFocus();
}

void TfrmParcelamentoCaixa::Button2Click()
{
    const QDate due = edtEdVencimento->date();
    cashdesk::run(kEditPart, {{"vencimento", due},
                              {"numcheque", paymentparts::textOrZero(edtEdNumCheque)},
                              {"numbanco", paymentparts::textOrZero(edtEdNumBanco).toLongLong()},
                              {"documento", paymentparts::textOrZero(edtEdDocumento)},
                              {"autorizacao", paymentparts::textOrZero(edtEdAutorizacao)},
                              {"codforma", qryParcelas->FieldByName(QStringLiteral("codforma")).value()},
                              {"numped", m_order.numped}});
    Panel4->hide();
    refresh();
}

void TfrmParcelamentoCaixa::Excluir1Click()
{
    if (qryParcelas->IsEmpty()) {
        platform::MessageBox(QStringLiteral("Não há registros a serem excluídos."), kAttention, Icon::Question,
                             Button::Ok, Button::None, this);
        return;
    }
    if (platform::MessageBox(QStringLiteral("Deseja excluir este lançamento?"), kAttention, Icon::Question,
                             Button::Yes | Button::No, Button::None, this) != Button::Yes)
        return;
    cashdesk::run(kDeletePart, {{"codforma", qryParcelas->FieldByName(QStringLiteral("codforma")).value()},
                                {"numped", m_order.numped}});
    cashdesk::reopen(qryParcelas, {{"numped", m_order.numped}});
    cashdesk::reopen(qryTotal, {{"numped", m_order.numped}, {"valor", m_order.value.toDouble()}});
}

// ---------------------------------------------------------------- closing

void TfrmParcelamentoCaixa::SpeedButton1Click()
{
    refresh();
    const Money balance = qryTotal->FieldByName(QStringLiteral("saldo")).AsMoney();
    if (balance.isNegative() &&
        platform::MessageBox(QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. "
                                            "Deseja continuar e gerar crédito?"),
                             kAttention, Icon::Question, Button::Yes | Button::No, Button::None,
                             this) != Button::Yes)
        return;
    if (balance > Money()) {
        if (platform::MessageBox(QStringLiteral("Por favor informe o resto das parcelas, caso contrário "
                                                "excluirei todo o parcelamento. Deseja realmente fechar esta "
                                                "rotina?"),
                                 kAttention, Icon::Question, Button::Yes | Button::No, Button::None,
                                 this) != Button::Yes)
            return;
        cashdesk::run(kDeleteParts, {{"numped", m_order.numped}});
        close();
        return;
    }
    if (writeParts())
        close();
}

bool TfrmParcelamentoCaixa::writeParts()
{
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = m_order.numped, .codcli = m_order.codcli, .codrec = m_order.codrec,
         .value = m_order.value, .quoteConversion = m_order.quoteConversion});
    switch (result.outcome) {
    case cashdesk::SplitOutcome::PendingGone:
        platform::MessageBox(cashdesk::kSplitByAnother, kAttention, Icon::Warning, Button::Ok, Button::None,
                             this);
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
        platform::MessageBox(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"),
                             QStringLiteral("Aviso"), Icon::Information, Button::Ok, Button::None, this);
    if (m_order.quoteConversion)
        platform::MessageBox(QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"),
                             kAttention, Icon::Information, Button::Ok, Button::None, this);
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmParcelamentoCaixa)
