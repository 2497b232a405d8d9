#pragma once

#include "reports/customers/customercardswindow.h"

// The customers whose birthday falls in a range of days of the year (the
// years typed are not read), empty until the first search.
class TfrmRelacaoAniversariantes : public CustomerCardsWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoAniversariantes(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    platform::GraphicReport report() const;
};
