/*
 * Turns a debt and a payment into change, and the change into lines of notes and coins. Leaving a
 * field drives the work: the event filter sees the focus go and runs that field's exit step, which
 * parses the text, stores the amount and writes it back formatted. The change is computed only in
 * the payment's step, from the debt stored when the debt field was last left. A timer separately
 * keeps the clock label current.
 */
#include "app/tools/tfrmcalculatroco.h"

#include "app/fieldkit.h"
#include "app/tools/changebreakdown.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "app/windownames.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by both amounts and the change, so the three read alike.
const QString kMask = QStringLiteral("##,##0.00");

} // namespace

TfrmCalculaTroco::TfrmCalculaTroco(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCalculaTroco"));
    setWindowTitle(QStringLiteral("Corvane - Cálculo de Troco"));

    lblHora = new QLabel(Panel1);
    lblHora->setObjectName(QStringLiteral("lblHora"));
    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setIcon(Imagens(6));
    edtVlDivida = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtVlDivida->setObjectName(QStringLiteral("edtVlDivida"));
    edtVlPago = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtVlPago->setObjectName(QStringLiteral("edtVlPago"));
    for (QLineEdit *amount : {edtVlDivida, edtVlPago})
        decimalField(amount, platform::TypedNumber::amount());
    lblTroco = new QLabel(QStringLiteral("0,00"), Panel2);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    setClientSize(360, 380);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(6, 2, 6, 2);
    header->addWidget(lblHora);
    header->addStretch(1);
    header->addWidget(btnSair);
    for (QLineEdit *edit : {edtVlDivida, edtVlPago})
        edit->setAlignment(Qt::AlignRight);
    QFont big = lblTroco->font();
    big.setPointSize(14);
    big.setBold(true);
    lblTroco->setFont(big);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Valor da Dívida:"), edtVlDivida);
    form->addRow(QStringLiteral("Valor Pago:"), edtVlPago);
    form->addRow(QStringLiteral("Troco:"), lblTroco);
    auto *body = new QVBoxLayout(Panel2);
    body->addLayout(form);
    body->addWidget(Memo1, 1);

    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The exit steps have no signal of their own here; without these filters, leaving a field
    // would compute nothing.
    edtVlDivida->installEventFilter(this);
    edtVlPago->installEventFilter(this);
    // Fills the clock at once; the timer's first tick comes only a second later.
    Timer1Timer();
    Timer1->start();
}

platform::Money TfrmCalculaTroco::readAmount(QLineEdit *edit)
{
    // A cleared or blank field counts as zero, so it never reaches the conversion as empty text.
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
    return typedMoney(edit);
}

void TfrmCalculaTroco::edtVlDividaExit()
{
    // When the text is no number, readAmount throws before the assignment: m_divida keeps its last
    // value and the typed text stays in the field.
    m_divida = readAmount(edtVlDivida);
    edtVlDivida->setText(platform::FormatFloat(kMask, m_divida));
}

void TfrmCalculaTroco::edtVlPagoExit()
{
    m_pago = readAmount(edtVlPago);
    edtVlPago->setText(platform::FormatFloat(kMask, m_pago));
    // A debt of 37.50 and a payment of 50.00 give 12.50. A payment of 20.00 gives -17.50, which
    // the label shows before the breakdown is judged.
    m_troco = m_pago - m_divida;
    lblTroco->setText(platform::FormatFloat(kMask, m_troco));
    const ChangeBreakdown breakdown = breakDownChange(m_troco);
    // The message does not end the step: the memo is still cleared and takes whatever lines the
    // breakdown holds.
    if (!breakdown.valid)
        platform::ShowMessage(QStringLiteral("Valor invalido"), this);
    Memo1->clear();
    for (const QString &line : breakdown.lines)
        Memo1->appendPlainText(line);
}

void TfrmCalculaTroco::Timer1Timer()
{
    lblHora->setText(platform::Clock::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

void TfrmCalculaTroco::btnSairClick()
{
    close();
}

bool TfrmCalculaTroco::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup such as the context menu also takes the
        // focus, but the user has not left the field; running the step then would rewrite a
        // half-typed amount.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The steps run guarded because readAmount can throw, and an exception must not leave
            // a Qt event handler.
            if (watched == edtVlDivida)
                platform::guarded([this] { edtVlDividaExit(); });
            else if (watched == edtVlPago)
                platform::guarded([this] { edtVlPagoExit(); });
        }
    }
    // The event goes on to the base, since the edit still has to process its own loss of focus.
    return TfrmModelo::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCalculaTroco)
