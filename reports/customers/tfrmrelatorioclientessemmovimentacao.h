#pragma once

#include "reports/customers/customercardswindow.h"

// The customers whose last visit lies in a range of dates, or more than 90
// days back; at first every customer whose last visit is before today.
class TfrmRelatorioClientesSemMovimentacao : public CustomerCardsWindow
{
    Q_OBJECT

public:
    explicit TfrmRelatorioClientesSemMovimentacao(QWidget *owner = nullptr);

    QPushButton *btnPesquisa = nullptr;

    void btnPesquisaClick();
    void btnImprimirClick();
    platform::GraphicReport report() const;
};
