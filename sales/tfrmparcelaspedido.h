#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/windowregistry.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
class Query;
} // namespace platform

// How the customer will pay a sales order, typed as it is saved: installments
// with their number, species, due date and value, stored at once as the
// order's payment plan (work rows of cadformapag, tipo 1) for the cash desk's
// split to complete. It neither makes titles nor checks credit; a sum other
// than the order's total is allowed, an excess only after a question.
class TfrmParcelasPedido : public TfrmModelo, public platform::Takes<OrderInstallments>
{
    Q_OBJECT

public:
    explicit TfrmParcelasPedido(QWidget *owner = nullptr);

    void prepare(const OrderInstallments &order) override;

    QLabel *Label4 = nullptr;  // the customer
    QLabel *Label3 = nullptr;  // the order's net total
    QLabel *Label10 = nullptr; // the order
    QPushButton *SpeedButton1 = nullptr; // "Sair"

    QLineEdit *edtQtParcelas = nullptr;
    platform::DateEdit *edtDtPartida = nullptr;
    QLineEdit *edtParcela = nullptr;
    QLineEdit *edtQtDias = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // the species
    platform::DateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *Button1 = nullptr; // "&Adicionar"
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblQtdeParcelas = nullptr;
    QLabel *lblSaldo = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr; // "Excluir Lançamento"

    platform::Query *qryParcelas = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryParametros = nullptr;

    void edtQtParcelasExit();
    void edtQtDiasExit();
    void edtValorExit();
    void DBLookupComboBox1MouseActivate(); // the species read again
    void DBLookupComboBox1CloseUp();       // a species chosen
    void Button1Click();
    void Excluir1Click();
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void refresh();
    QString speciesType() const;

    OrderInstallments m_order;
};
