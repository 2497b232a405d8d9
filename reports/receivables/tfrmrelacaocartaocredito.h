#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The credit-card titles of a period with what is still to come from the
// card operator after its fee, each and summed by card.
class TfrmRelacaoCartaoCredito : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoCartaoCredito(QWidget *owner = nullptr);

    DateEdit *edtPeriodo1 = nullptr;
    DateEdit *edtPeriodo2 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr; // "Filtro:": the date column
    platform::RadioGroup *RadioGroup2 = nullptr; // "Filtro2:": settled, open, all
    platform::RadioGroup *RadioGroup3 = nullptr; // "Pesquisar por:"
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr; // one row per card title
    platform::DBGrid *DBGrid2 = nullptr; // one row per card
    platform::Query *qryAnalitico = nullptr;
    platform::Query *qrySintetico = nullptr;

    void btnPesquisarClick();
    void RadioGroup3Click();
};
