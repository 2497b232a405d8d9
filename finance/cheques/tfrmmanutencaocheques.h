#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The received cheques with what they lack: an account holder, their number
// or bank, coloured; a cheque is given its customer as holder in one step, or
// its data edited in the cheque data dialog.
class TfrmManutencaoCheques : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmManutencaoCheques(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *InformarComoCorrentista1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryCheques = nullptr;

    void Edit1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void InformarComoCorrentista1Click();
    void DBGrid1DblClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // The list again, on the same cheque when it is still listed.
    void refreshOn(const QVariant &codrec);
};
