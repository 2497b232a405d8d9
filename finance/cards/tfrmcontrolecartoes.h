#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;
class QTabWidget;

namespace platform {
class DateEdit;
}

// What the card companies still owe, one row per card and fee rate, over a
// period of due dates.
class TfrmControleCartoes : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmControleCartoes(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisa = nullptr;
    platform::DateEdit *edtPeriodo1 = nullptr;
    platform::DateEdit *edtPeriodo2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryCartoes = nullptr;

    void btnPesquisaClick();
    void btnSairClick();
    void DBGrid1DblClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
