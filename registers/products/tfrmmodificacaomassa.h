#pragma once

#include "app/tfrmmodelo.h"
#include "registers/products/massprice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Raises, or with a negative figure lowers, the sale prices of one product
// family by a percentage, keeping the previous prices in the price history.
class TfrmModificacaoMassa : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmModificacaoMassa(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLineEdit *edtSubTotal = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *brnMassa = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *DBText1 = nullptr; // the description of the product being changed

    void brnMassaClick();
    void btnSairClick();
    void edtSubTotalExit();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void showProgress(const massprice::Progress &progress);
};
