#pragma once

#include "app/handoffs.h"
#include "finance/cashdesk/partsdialog.h"
#include "platform/windowregistry.h"

class QFrame;

// The checkout payment split: the parts by which a billed order is paid, each
// with its species, due date, value and the cheque or card data, kept as the
// order's work rows until closing writes them as receivable titles in place
// of the pending title (an excess as customer credit).
class TfrmParcelamentoCaixa : public PartsDialog, public platform::Takes<OrderPaymentSplit>
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoCaixa(QWidget *owner = nullptr);

    void prepare(const OrderPaymentSplit &order) override;

    QAction *Editar1 = nullptr;  // "Editar Lançamento"
    platform::DBGrid *DBGrid2 = nullptr; // the order's own payment lines

    QFrame *Panel4 = nullptr; // editing a part
    QLabel *lblEdForma = nullptr;
    QLabel *lblChequeSemCorrentista = nullptr;
    QLabel *lblEdValor = nullptr;
    platform::DateEdit *edtEdVencimento = nullptr;
    QLineEdit *edtEdNumCheque = nullptr;
    QLineEdit *edtEdNumBanco = nullptr;
    QLineEdit *edtEdDocumento = nullptr;
    QLineEdit *edtEdAutorizacao = nullptr;
    QPushButton *Button2 = nullptr; // "Fechar"

    QLabel *lblPontos = nullptr;     // of the hidden points group
    QLabel *lblLimiteTroca = nullptr;
    QLabel *lblSaldoReais = nullptr;

    platform::Query *qryFormaPedido = nullptr;

    void DBLookupComboBox1MouseActivate() override; // the species the customer may pay in
    void DBLookupComboBox1CloseUp() override;
    void Editar1Click();
    void Button2Click();

protected:
    bool checksBankOnExit() const override { return true; }
    bool refusedForConsumer(const QString &type) const override;
    bool partAccepted(const QString &type, platform::Money value) override;
    bool excessAccepted(int rows, platform::Money listed, platform::Money added) override;
    bool writeParts() override;
    std::optional<platform::Money> valueNow() const override;
    QString valueName() const override { return QStringLiteral("O valor do pedido"); }

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void computePoints();
    bool creditRefused(const QString &type);

    OrderPaymentSplit m_order;
    QVariant m_editedPart; // the part "Editar Lançamento" put on the panel
    platform::Money m_limcred;
    platform::Money m_reais;      // the points balance in reais
    platform::Money m_pointsLimit; // the most points may pay
};
