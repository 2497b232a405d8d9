#pragma once

#include "app/tfrmmodelo.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The customers' open cheques, settled one by one as the bank clears them.
class TfrmConciliacaoCH : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmConciliacaoCH(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLineEdit *Edit1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr; // "Tipo CH:": Avulso, Não Avulso, Todos
    QButtonGroup *tipos = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryCheques = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
