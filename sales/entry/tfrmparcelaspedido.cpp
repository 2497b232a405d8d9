#include "sales/entry/tfrmparcelaspedido.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/paymentparts.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "app/fieldsteps.h"
#include "sales/entry/productsalerules.h"
#include "sales/salesqueries.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
using platform::Money;
using salesql::reopen;
using salesql::run;

namespace {

constexpr auto kSpecies = R"(
select *
from cadmoeda
where tipo not in ('VB', 'CP')
order by moeda)";

constexpr auto kAddInstallment = R"(
insert into cadformapag (parcela, dtvencimento, dtpartida, forma, numped, valor, tipo, codmoeda,
                         txadministrativa, documento, autorizacao, NumCheque, NumBanco)
values (:parcela, :vencimento, :partida, :forma, :numped, :valor, 1, :codmoeda,
        :txadministrativa, :documento, :autorizacao, :numcheque, :numbanco))";

// The order held while a part joins it, so that two desks adding parts to
// it take turns, each over the parts as the other left them.
constexpr auto kLockOrder = "select numped, dtfatura from pedido where numped = :numped for update";
// The species as the list showed it: its name is what the part stores and
// its kind what the consumer's refusal judged.
constexpr auto kSpeciesNow = "select moeda, tipo from cadmoeda where codmoeda = :codmoeda lock in share mode";

constexpr auto kParts = R"(
select count(*), ifnull(sum(valor), 0)
from cadformapag
where numped = :numped and tipo = 1)";

const QString kMoney = QStringLiteral("##,##0.00");

} // namespace

TfrmParcelasPedido::TfrmParcelasPedido(QWidget *owner) : PaymentPartsWindow(owner)
{
    setObjectName(QStringLiteral("frmParcelasPedido"));
    setWindowTitle(QStringLiteral("Paracelamento"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmParcelasPedido::createControls()
{
    createDatasets(kSpecies);

    Label4 = label("Label4");
    Label3 = label("Label3");
    Label10 = label("Label10");
    // Filled when the order is handed over, after the layout: room for a
    // total in the millions and an order number.
    Label3->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")));
    Label10->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999999")));
    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Sair"), 6);

    edtQtParcelas = partEdit("edtQtParcelas");
    edtDtPartida = new platform::DateEdit(this);
    edtDtPartida->setObjectName(QStringLiteral("edtDtPartida"));
    edtParcela = partEdit("edtParcela");
    edtQtDias = partEdit("edtQtDias");
    createSpeciesBox();
    edtVencimento = new platform::DateEdit(this);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    edtValor = partEdit("edtValor", QStringLiteral("0,00"));
    edtValor->setAlignment(Qt::AlignRight);
    for (QLineEdit *e : {edtQtParcelas, edtParcela, edtQtDias}) {
        decimalField(e, platform::TypedNumber::count());
        e->setMaximumWidth(70);
    }
    edtValor->setMaximumWidth(110);
    Button1 = button("Button1", QStringLiteral("&Adicionar"), 8);
    // The card and cheque details are not typed here: the checkout split
    // completes them.
    createDocumentFields();
    for (QLineEdit *e : {edtDocumento, edtAutorizacao, edtNumCheque, edtNumBanco}) {
        e->setMaximumWidth(90);
        e->hide();
    }

    createPartsList();
}

void TfrmParcelasPedido::layOut()
{
    setClientSize(760, 430);
    using namespace layout;
    VBox{HBox{Form{{u"Cliente:", Label4}, {u"Valor:", Label3, u"Pedido:", Label10}}, Stretch{},
              SpeedButton1}}
        .attachTo(Panel1);
    auto *body = static_cast<QVBoxLayout *>(VBox{
        Form{{u"Qt de Parcelas:", edtQtParcelas, u"Dt. de Partida:", edtDtPartida, Stretch{}}},
        HBox{VBox{u"Parcela", edtParcela}, VBox{u"Qt. Dias:", edtQtDias},
             VBox{u"Moeda", DBLookupComboBox1}, VBox{u"Vencimento", edtVencimento},
             VBox{u"Valor", edtValor}, edtDocumento, edtAutorizacao,
             // The document fields stay hidden; of their captions only the
             // cheque number's shows.
             edtNumCheque, edtNumBanco, VBox{label("lblNumCheque", QStringLiteral("Nº Cheque:")), Stretch{}},
             VBox{Stretch{}, Button1}, Stretch{}},
        Item(DBGrid1),
        HBox{Stretch{},
             Form{{u"Valor das Parcelas:", lblValorParcelas, u"Qtde de Parcelas.:", lblQtdeParcelas,
                   u"Saldo a Parcelar:", lblSaldo}}},
    }.attachTo(Panel2));
    body->setStretch(2, 1); // the grid takes the room left
}

void TfrmParcelasPedido::connectHandlers()
{
    onClick(SpeedButton1, &TfrmParcelasPedido::SpeedButton1Click);
    onClick(Button1, &TfrmParcelasPedido::Button1Click);
    connectParts();
    auto *steps = new FieldSteps(this);
    steps->paint(edtParcela);
    steps->onExit(edtQtParcelas, [this] { edtQtParcelasExit(); });
    steps->onExit(edtQtDias, [this] { edtQtDiasExit(); });
    steps->onExit(edtValor, [this] { edtValorExit(); });
    // A value the clerk types is a part to add: leaving without it asks.
    connect(edtValor, &QLineEdit::textEdited, this, [this] { m_partTyped = true; });
    setTabOrder(edtQtParcelas, edtParcela);
    setTabOrder(edtParcela, edtQtDias);
    setTabOrder(edtQtDias, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, edtVencimento);
    setTabOrder(edtVencimento, edtValor);
    setTabOrder(edtValor, edtDocumento);
    setTabOrder(edtDocumento, edtAutorizacao);
    setTabOrder(edtAutorizacao, edtNumCheque);
    setTabOrder(edtNumCheque, edtNumBanco);
    setTabOrder(edtNumBanco, Button1);
    setTabOrder(Button1, edtDtPartida);
}

void TfrmParcelasPedido::prepare(const OrderInstallments &order)
{
    m_order = order;
    // The parts are typed in cents: they close the total the cash desk
    // collects, the order's at the cent, also for lines kept with a fraction
    // of one.
    m_order.total = productsale::atTheCent(order.total);
    Label4->setText(order.cliente);
    Label3->setText(platform::FormatFloat(kMoney, m_order.total));
    Label10->setText(QString::number(order.numped));
    refresh();
    edtParcela->setText(QString::number(qryParcelas->RecordCount() + 1));
    // Due dates the clerk may change, proposed from the server's day: a part
    // left as proposed becomes a title due on the day the order is billed.
    m_today = platform::ServerClock::today();
    edtVencimento->setDate(m_today);
    edtDtPartida->setDate(m_today);
    DBLookupComboBox1MouseActivate();
    // A species first: what is added is paid in one.
    Button1->setEnabled(false);
    m_partTyped = false;
}

void TfrmParcelasPedido::refresh()
{
    reopen(qryParcelas, {{"numped", m_order.numped}});
    reopen(qryTotal, {{"numped", m_order.numped}, {"valor", m_order.total.toDouble()}});
}

// ---------------------------------------------------------------- typing

void TfrmParcelasPedido::edtQtParcelasExit()
{
    // Nothing, or no installment at all, is one.
    if (edtQtParcelas->text().trimmed().isEmpty())
        edtQtParcelas->setText(QStringLiteral("1"));
    const std::optional<qint64> count = typedWholeOrTell(edtQtParcelas);
    if (!count)
        return;
    if (*count == 0)
        edtQtParcelas->setText(QStringLiteral("1"));
    // The value is proposed: kept, it is the clerk's part as a typed one is
    // (leaving without adding it asks).
    propose(edtValor, platform::FormatFloat(kMoney, m_order.total / double(std::max<qint64>(*count, 1))));
    m_partTyped = true;
}

void TfrmParcelasPedido::edtQtDiasExit()
{
    if (edtQtDias->text().trimmed().isEmpty())
        edtQtDias->setText(QStringLiteral("0"));
    if (const std::optional<qint64> days = typedWholeOrTell(edtQtDias))
        edtVencimento->setDate(edtDtPartida->date().addDays(*days));
}

void TfrmParcelasPedido::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        edtValor->setText(QStringLiteral("0,00"));
    edtValor->setText(platform::FormatFloat(kMoney, typedMoney(edtValor)));
}

// ---------------------------------------------------------------- adding

void TfrmParcelasPedido::Button1Click()
{
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    // What does not read stops here, with nothing written.
    const std::optional<qint64> typedNumber = typedWholeOrTell(edtParcela);
    if (!typedNumber)
        return;
    const int number = int(*typedNumber);
    const QDate due = edtVencimento->date();
    const QDate start = edtDtPartida->date();
    const Money value = typedMoney(edtValor);
    const int bank = platform::StrToInt(edtNumBanco->text());

    const int rows = int(qryTotal->FieldByName(QStringLiteral("quantidade")).AsInteger());
    const Money listed = qryTotal->FieldByName(QStringLiteral("soma")).AsMoney();
    const Money balance = m_order.total - listed;
    const auto goOn = [] {
        return platform::Ask(nullptr, QStringLiteral("O valor das parcelas supera ou já iguala ao "
                                                   "valor do pedido. Deseja continuar para gerar "
                                                   "crédito?"), platform::titles::Atencao);
    };
    if (rows > 0 && balance.isZero() && !goOn())
        return;
    if ((listed + value > m_order.total || (rows > 0 && balance.isNegative())) && !goOn())
        return;

    // The question was decided from the parts the grid lists: under the
    // order's lock they must still be those, else the part is not added and
    // the grid shows them as they now are, for the question to be put again.
    bool speciesChanged = false;
    const QString changed = platform::retryOnConflict(nullptr, [&] {
        speciesChanged = false;
        platform::Transaction transaction;
        const auto locked = platform::sql::rows(kLockOrder, {{"numped", m_order.numped}});
        const auto now = platform::sql::rows(kParts, {{"numped", m_order.numped}});
        const QString order = QString::number(m_order.numped);
        const QString shownSpecies = qryMoeda->FieldByName(QStringLiteral("moeda")).AsString();
        const auto species =
            platform::sql::rows(kSpeciesNow, {{"codmoeda", qryMoeda->FieldByName(QStringLiteral("codmoeda")).value()}});
        QString told;
        // The cash desk billed the order since the dialog opened: its split
        // is made there now, and a part added here would be one no title
        // follows.
        if (!locked->IsEmpty() && !locked->fieldAt(1).IsNull())
            told = QStringLiteral("O pedido %1 já foi faturado no caixa em outra estação; nada foi gravado.").arg(order);
        else if (species->IsEmpty() || species->fieldAt(0).AsString() != shownSpecies ||
                 species->fieldAt(1).AsString() != qryMoeda->FieldByName(QStringLiteral("tipo")).AsString()) {
            told = QStringLiteral("A moeda %1 foi alterada em outra estação; nada foi gravado. Escolha a moeda de novo.")
                       .arg(shownSpecies);
            speciesChanged = true;
        } else if (now->fieldAt(1).AsMoney() != listed)
            told = QStringLiteral("O valor das parcelas do pedido %1 mudou em outra estação (%2 na tela, %3 agora); "
                                  "nada foi gravado.")
                       .arg(order, platform::FormatFloat(kMoney, listed),
                            platform::FormatFloat(kMoney, now->fieldAt(1).AsMoney()));
        else if (now->fieldAt(0).AsInteger() != rows)
            told = QStringLiteral("A quantidade de parcelas do pedido %1 mudou em outra estação (%2 na tela, %3 "
                                  "agora); nada foi gravado.")
                       .arg(order)
                       .arg(rows)
                       .arg(now->fieldAt(0).AsInteger());
        if (!told.isEmpty())
            return told;
        run(kAddInstallment,
            {{"parcela", number},
             {"vencimento", due},
             {"partida", start},
             {"forma", qryMoeda->FieldByName(QStringLiteral("moeda")).AsString()},
             {"numped", m_order.numped},
             {"valor", value.toDouble()},
             {"codmoeda", qryMoeda->FieldByName(QStringLiteral("codmoeda")).value()},
             {"txadministrativa", qryMoeda->FieldByName(QStringLiteral("txadministrativa")).AsFloat()},
             {"documento", edtDocumento->text()},
             {"autorizacao", edtAutorizacao->text()},
             {"numcheque", edtNumCheque->text()},
             {"numbanco", bank}});
        transaction.commit();
        return told;
    });
    refresh();
    if (!changed.isEmpty()) {
        platform::Warn(this, changed, platform::titles::Atencao);
        if (speciesChanged) {
            // The list as it now is, the choice judged again (a species
            // turned into a cheque is refused for the consumer).
            const QVariant chosen = DBLookupComboBox1->currentData();
            DBLookupComboBox1MouseActivate();
            DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(chosen));
            DBLookupComboBox1CloseUp();
        }
        return;
    }
    m_partTyped = false;
    const std::optional<qint64> planned =
        typedFigureError(edtQtParcelas).isEmpty() ? std::optional(typedWhole(edtQtParcelas)) : std::nullopt;
    if (planned && *planned >= number + 1) {
        edtParcela->setText(QString::number(number + 1));
        edtParcela->setFocus();
    }
    const qint64 days = typedFigureError(edtQtDias).isEmpty() ? typedWhole(edtQtDias) : 0;
    edtVencimento->setDate(m_today.addDays(days));
}

void TfrmParcelasPedido::SpeedButton1Click()
{
    if (!leavesTypedPart())
        return;
    close();
}

// A value typed and not added is no part of the plan, and the order would be
// saved without it unseen: the clerk adds it on the way out, leaves it, or
// stays. False: the dialog stays.
bool TfrmParcelasPedido::leavesTypedPart()
{
    if (!m_partTyped || !typedFigureError(edtValor).isEmpty() || typedMoney(edtValor) <= Money())
        return true;
    const QString value = platform::FormatFloat(kMoney, typedMoney(edtValor));
    if (!Button1->isEnabled())
        return platform::Ask(this,
                             QStringLiteral("A parcela de %1 digitada não foi adicionada: escolha a moeda e "
                                            "clique em Adicionar. Deseja sair sem ela?")
                                 .arg(value),
                             platform::titles::Atencao, platform::Preset::No);
    const Button answer = platform::MessageBox(
        this, {.text = QStringLiteral("A parcela de %1 digitada não foi adicionada. Deseja adicioná-la antes de "
                                      "sair?")
                           .arg(value),
               .title = platform::titles::Atencao,
               .icon = Icon::Question,
               .buttons = Button::Yes | Button::No | Button::Cancel});
    if (answer == Button::No)
        return true;
    if (answer != Button::Yes)
        return false;
    // Added as "&Adicionar" adds it: the value's field finished first.
    if (finishFieldFor(Button1, false) && Button1->isEnabled())
        Button1Click();
    return !m_partTyped;
}

TARVELO_REGISTER_WINDOW(TfrmParcelasPedido)
