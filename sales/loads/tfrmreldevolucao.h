#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QPushButton;

// After the trip: per product loaded on the current load, what was loaded,
// what the load's orders sold, and what must come back with its value.
// It changes nothing.
class TfrmRelDevolucao : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelDevolucao(QWidget *owner = nullptr);

    platform::Query *qryDevolucao = nullptr;
    platform::Query *qryFuncionario = nullptr;
    QLabel *lblLote = nullptr;
    QLabel *lblVendedor = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblVolumes = nullptr;
    QLabel *lblTotal = nullptr;

    void btnImprimirClick();

protected:
    void FormClose() override;

private:
    qint64 m_codlote = 0;
};
