#pragma once

#include "app/tfrmmodelo.h"
#include "core/finance/holderlog.h"
#include "platform/dialogs.h"
#include "platform/numbers/money.h"

#include <QList>

class QAction;
class QCheckBox;
namespace platform {
class RadioGroup;
}
class QLabel;
class QLineEdit;
class QPushButton;

// The payment of payables with received cheques and cash, as the one-title
// and the several-titles dialogs share it: a received cheque typed by its
// title number (or picked in the cheque search) becomes a line, the balance
// left is paid in cash, a line may be deleted, and "Sair" processes the
// payment. The two dialogs differ in what they pay and in how processing
// ends.
class ChequePaymentDialog : public TfrmModelo
{
    Q_OBJECT

public:
    QLabel *lblFornecedor = nullptr;
    QLabel *lblVencimento = nullptr; // the one-title dialog only
    QLabel *lblValor = nullptr;
    QLabel *lblJuros = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblPagamento = nullptr;
    platform::RadioGroup *rgTipoCheque = nullptr; // the several-titles dialog only
    QLineEdit *edtLancamento = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblNumBanco = nullptr;
    QLabel *lblValorCheque = nullptr;
    QLabel *lblCliente = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSaldarDinheiro = nullptr;
    QPushButton *btnSair = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *edtDesconto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *Excluir1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblSaldo = nullptr;

    platform::Query *qryLinhas = nullptr;
    platform::Query *qryCheque = nullptr;

    void edtLancamentoExit();
    void btnInserirClick();
    void btnSaldarDinheiroClick();
    void Excluir1Click();
    void CheckBox1Click();
    void edtDescontoExit();
    // Processing.
    void btnSairClick();

protected:
    ChequePaymentDialog(QWidget *owner, const QString &objectName, const QString &caption,
                        bool severalTitles);

    // The payables whose lines make this payment, and the one new lines go to.
    virtual QList<qint64> payables() const = 0;
    virtual qint64 lineKey() const = 0;
    // The amount due.
    virtual platform::Money due() const = 0;
    // The discount that enters the balance of cash payments and of processing.
    virtual platform::Money discountInBalance() const = 0;
    virtual QString notFoundQuestion() const = 0;
    virtual QStringView searchWindow() const = 0;
    virtual bool lookupAllowed() const { return true; }
    // "No" to processing, "No" to undoing the work of a payment that leaves a
    // balance, and "Yes" to it (the lines deleted first).
    virtual void answeredNoToProcessing() = 0;
    virtual void answeredNoToUndo() = 0;
    virtual void workUndone() = 0;
    // Writes what processing writes, for lines adding up to `linesTotal`;
    // false keeps the dialog open. Throws finance::SettlementRefused when
    // nothing was written.
    virtual bool process(const finance::HolderLog &log, platform::Money credit,
                         platform::Money linesTotal) = 0;
    // Processing refused, the payment left to be mended here.
    virtual void processingRefused() = 0;
    // Whether the place the payment is paid from names nothing, told in a
    // box before anything is processed; the settlement window's payment is
    // paid from the bank typed there, checked at its Save.
    virtual bool payingPlaceRefused() { return false; }
    // A payable of the payment was settled, deleted or changed by other
    // means meanwhile so that the payment as built can never be processed:
    // the dialog closes after this.
    virtual void paymentGivenUp() = 0;

    // The opening: the lines and the balance.
    void openPayment();
    platform::Money discount() const; // as typed, when granted; zero otherwise
    void showBalance(platform::Money balance);
    // After a refusal: the lines that paid nothing under payables settled meanwhile go.
    void releaseSettled();
    void warn(const QString &text, platform::Icon icon = platform::Icon::None);
    platform::Button ask(const QString &text, const platform::Title &title);
    void showTitleAmounts(platform::Money juros, platform::Money desconto, platform::Money pagamento);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(bool severalTitles);
    void layOut(bool severalTitles);
    void connectHandlers();
    void refreshLines();
    void resetLookup();
    // The cheque looked up before, no longer shown ("&Inserir" as it stands).
    void forgetCheque();
    void giveUp(const QString &why);
    platform::Money total() const;
};
