#pragma once

#include "app/tfrmmodelo.h"
#include "finance/payables/payablehandoffs.h"

class DropDownLookup;
class QCheckBox;
class QLabel;
class QPushButton;

// The leaves of the own cheque books still available, of one bank or of all:
// the payables register picks here the leaf that pays the payable being typed.
class TfrmCHDisponiveis : public TfrmModelo, public platform::Takes<OwnChequePayment>
{
    Q_OBJECT

public:
    explicit TfrmCHDisponiveis(QWidget *owner = nullptr);
    void prepare(const OwnChequePayment &payment) override;

    DropDownLookup *DBLookupComboBox1 = nullptr; // banks
    QLabel *DBText5 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Listar Todos"
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryBancos = nullptr;
    platform::Query *qryCheques = nullptr;

    void CheckBox1Click();
    bool DBLookupComboBox1DropDown();
    void DBGrid1DblClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void fillBanks();

    OwnChequePayment m_payment;
};
