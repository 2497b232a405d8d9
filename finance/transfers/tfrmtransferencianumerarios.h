#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// An amount moved from one own cash box or bank account to another: one
// transfer per opening.
class TfrmTransferenciaNumerarios : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmTransferenciaNumerarios(QWidget *owner = nullptr);

    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblOrigem = nullptr;
    QLabel *lblDestino = nullptr;
    platform::Query *qryOrigem = nullptr;
    platform::Query *qryDestino = nullptr;

    void btnProcessarClick();
    void btnSairClick();
    void edtOrigemExit();
    void edtDestinoExit();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void warn(const QString &text);
};
