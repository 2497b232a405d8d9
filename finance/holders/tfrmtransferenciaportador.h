#pragma once

#include "app/tfrmmodelo.h"
#include "finance/holders/holderhandoffs.h"

class DropDownLookup;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class RadioGroup;
}

// The title chosen in the holder query handed to another holder: a bank or
// cash box, a customer, a supplier or an employee, with a typed history. Only
// the holder log changes.
class TfrmTransferenciaPortador : public TfrmModelo, public platform::Takes<TitleOfHolderQuery>
{
    Q_OBJECT

public:
    explicit TfrmTransferenciaPortador(QWidget *owner = nullptr);
    void prepare(const TitleOfHolderQuery &title) override;

    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblLancamento = nullptr;
    QLabel *lblNumCheque = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    DropDownLookup *DBLookupComboBox1 = nullptr;
    QLabel *DBText1 = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryPortadores = nullptr;

    void RadioGroup1Click();
    void btnProcessarClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void readHolders();

    TitleOfHolderQuery m_title;
    int m_kind = 0; // the holder column chosen, by the radio group's order
};
