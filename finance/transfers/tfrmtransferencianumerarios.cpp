/*
 * Moves an amount from one row of cadbanco to another through a small entry window. Leaving the
 * origin or destination field looks its code up and shows the bank's name beside it, or opens a
 * search when no row has that code. Processing asks first, then checks value, origin, destination,
 * description and transfer account in that order, stopping at the first that fails. The lookups
 * run again there, so the codes are checked against the table just before the write.
 */
#include "finance/transfers/tfrmtransferencianumerarios.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "finance/transfers/moneymoves.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

constexpr auto kOwnBank = "select codbanco, banco from cadbanco where codbanco = :codigo";


// Compares the trimmed text without parsing it: " 0 " counts as not given, "12" as given.
bool none(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() || text == u"0";
}

// The field's own cash box or account looked up; false when none has it.
bool lookUp(QLineEdit *field, platform::Query *lookup)
{
    // A blank field is turned into "0" so that it shows the code that is really looked up.
    if (field->text().trimmed().isEmpty())
        field->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 code = field->text().trimmed().toLongLong(&ok);
    lookup->Close();
    // Text that is no whole number, such as "12a", is bound as null; codbanco = null matches no
    // row, so the lookup ends as not found instead of searching for 0.
    lookup->bind(QStringLiteral("codigo"), ok ? QVariant(code) : QVariant());
    lookup->Open();
    // The query is left open on purpose: the label bound to it shows the name from the row found.
    return !lookup->IsEmpty();
}

} // namespace

TfrmTransferenciaNumerarios::TfrmTransferenciaNumerarios(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTransferenciaNumerarios"));
    setWindowTitle(QStringLiteral("Transferencia de Numerários"));
    // The controls must exist first: the two calls after this one use their pointers, which are
    // null until then.
    createControls();
    layOut();
    connectHandlers();
}

void TfrmTransferenciaNumerarios::createControls()
{
    qryOrigem = dataset(QStringLiteral("qryOrigem"), QString::fromLatin1(kOwnBank));
    qryOrigem->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    qryDestino = dataset(QStringLiteral("qryDestino"), QString::fromLatin1(kOwnBank));
    qryDestino->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnProcessar = HeaderButton("btnProcessar", QStringLiteral("Processar"), 2);
    edtValor = lineEdit("edtValor", QStringLiteral("0,00"));
    decimalField(edtValor, platform::TypedNumber::amount());
    edtOrigem = lineEdit("edtOrigem", QStringLiteral("0"));
    edtDestino = lineEdit("edtDestino", QStringLiteral("0"));
    edtHistorico = lineEdit("edtHistorico", {});
    edtHistorico->setMaxLength(200);
    setCharCase(edtHistorico, CharCase::Upper);
    for (QLineEdit *e : {edtValor, edtOrigem, edtDestino})
        e->setMaximumWidth(110);
    edtHistorico->setMinimumWidth(380);
    // Binds a name label to a lookup query, so both queries have to be created before this is
    // called.
    const auto shown = [this](const char *name, platform::Query *lookup) {
        QLabel *l = boundLabel(name, lookup, QStringLiteral("banco"));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(260);
        return l;
    };
    lblOrigem = shown("lblOrigem", qryOrigem);
    lblDestino = shown("lblDestino", qryDestino);
}

void TfrmTransferenciaNumerarios::layOut()
{
    setClientSize(560, 220);
    LayOutHeaderButtons({btnSair, btnProcessar});
    using namespace layout;
    VBox{Form{{u"Valor:", edtValor},
              {u"Origem:", HBox{edtOrigem, lblOrigem}},
              {u"Destino:", HBox{edtDestino, lblDestino}},
              {u"Histórico:", edtHistorico}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmTransferenciaNumerarios::connectHandlers()
{
    onClick(btnSair, &TfrmTransferenciaNumerarios::btnSairClick);
    onClick(btnProcessar, &TfrmTransferenciaNumerarios::btnProcessarClick);
    // Qt emits editingFinished on Enter as well as on loss of focus, so the exit step can run
    // while the cursor stays in the field.
    connect(edtOrigem, &QLineEdit::editingFinished, this,
            [this] { runExitStep(edtOrigem, [this] { edtOrigemExit(); }); });
    connect(edtDestino, &QLineEdit::editingFinished, this,
            [this] { runExitStep(edtDestino, [this] { edtDestinoExit(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmTransferenciaNumerarios::edtOrigemExit()
{
    // The callback repeats this same step, so a code picked in the search is looked up too and its
    // name reaches the label.
    if (!lookUp(edtOrigem, qryOrigem))
        openSearch(windows::TfrmProcBanco6, edtOrigem, [this] { edtOrigemExit(); });
}

void TfrmTransferenciaNumerarios::edtDestinoExit()
{
    if (!lookUp(edtDestino, qryDestino))
        openSearch(windows::TfrmProcBanco7, edtDestino, [this] { edtDestinoExit(); });
}

void TfrmTransferenciaNumerarios::warn(const QString &text)
{
    platform::Warn(this, text, platform::titles::Atencao);
}

void TfrmTransferenciaNumerarios::btnProcessarClick()
{
    // The question comes before the checks, with No as the preset answer.
    if (!platform::Ask(this, QStringLiteral("Deseja realizar esta transferência?"), platform::titles::Atencao, platform::Preset::No))
        return;
    if (none(edtValor)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo de valor."));
        return;
    }
    // A value that does not read as money moves nothing.
    if (const QString refused = typedFigureError(edtValor); !refused.isEmpty()) {
        warn(refused);
        return;
    }
    // The dereference of valor further down relies on the check above having refused any text that
    // gives no amount.
    const std::optional<platform::Money> valor = typedMoney(edtValor);
    // A code no cash box or account has would move money to nowhere.
    if (none(edtOrigem) || !lookUp(edtOrigem, qryOrigem)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo de Origem."));
        return;
    }
    if (none(edtDestino) || !lookUp(edtDestino, qryDestino)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo Destino."));
        return;
    }
    // Spaces at the ends do not count: "  abc  " has 3 characters and is refused. The text itself
    // is stored below as typed.
    if (edtHistorico->text().trimmed().size() < 5) {
        warn(QStringLiteral("Por favor, informe um histórico válido."));
        return;
    }
    const std::optional<qint64> account = finance::transfers::transferAccount();
    if (!account) {
        warn(finance::transfers::kNoTransferAccount);
        return;
    }
    // The codes can be parsed without a check because lookUp has just read the same text as
    // numbers. The move is built outside the retried block, so each attempt writes the same
    // figures.
    const finance::transfers::MoneyMove move{*valor, edtOrigem->text().trimmed().toLongLong(),
                                             edtDestino->text().trimmed().toLongLong(),
                                             *account, edtHistorico->text()};
    // Both movements or neither; run again whole when another workstation's
    // transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        // The transaction is created inside the block so that a repeated attempt starts with a new
        // one.
        platform::Transaction transaction;
        finance::transfers::writeMoneyMove(move);
        transaction.commit();
    });
    platform::Inform(this, QStringLiteral("Transferência feita com sucesso!!!"), platform::titles::Atencao);
    // Keeps a second click from making the same transfer again; a failed check returns earlier and
    // leaves the button usable for another try.
    btnProcessar->setEnabled(false);
}

void TfrmTransferenciaNumerarios::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmTransferenciaNumerarios)
