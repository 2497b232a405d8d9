#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// The checkout payment split: the parts by which a billed order is paid, each
// with its species, due date, value and the cheque or card data, kept as the
// order's work rows until closing writes them as receivable titles in place
// of the pending title (an excess as customer credit).
class TfrmParcelamentoCaixa : public TfrmModelo, public platform::Takes<OrderPaymentSplit>
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoCaixa(QWidget *owner = nullptr);

    void prepare(const OrderPaymentSplit &order) override;

    QPushButton *SpeedButton1 = nullptr; // "Sair"
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblCodCli = nullptr;

    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // the species
    platform::DateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QPushButton *Button1 = nullptr; // "&Adicionar"
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblQtdeParcelas = nullptr;
    QLabel *lblSaldo = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr; // "Excluir Lançamento"
    QAction *Editar1 = nullptr;  // "Editar Lançamento"
    platform::DBGrid *DBGrid2 = nullptr; // the order's own payment lines

    QFrame *Panel4 = nullptr; // editing a part
    QLabel *lblEdForma = nullptr;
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

    platform::Query *qryParcelas = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryFormaPedido = nullptr;
    platform::Query *qryParametros = nullptr;

    void DBLookupComboBox1MouseActivate(); // the species read again
    void DBLookupComboBox1CloseUp();       // a species chosen
    void edtNumBancoExit();
    void edtValorExit();
    void Button1Click();
    void Excluir1Click();
    void Editar1Click();
    void Button2Click();
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void refresh();
    void computePoints();
    bool creditRefused(const QString &type);
    bool bankKnown() const;
    bool writeParts();

    OrderPaymentSplit m_order;
    qint64 m_consumer = 0;
    platform::Money m_limcred;
    platform::Money m_reais;      // the points balance in reais
    platform::Money m_pointsLimit; // the most points may pay
    bool m_inExit = false;
};
