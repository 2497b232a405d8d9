#pragma once

#include "app/registerwindow.h"

class QLabel;
class QLineEdit;

// The register of delivery loads: a new load starts open, on the day it is
// registered, by the logged-in user; a load is changed while it is not
// closed and never deleted here (cancellation dissolves an open load).
class TfrmCadLote : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadLote(QWidget *owner = nullptr);

    QLabel *lblCodLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QLabel *lblDataLote = nullptr;
    QLineEdit *edtDtSaida = nullptr;
    QLineEdit *edtDtChegada = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblNomeFunc = nullptr;
    QLabel *lblApelido = nullptr;
    platform::Query *qryFuncionario = nullptr;

    void DBGrid1DblClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void edtCodFuncExit();

protected:
    void newRowDefaults() override;
    bool validateBeforeSave() override;

private:
    void lookUpEmployee();
};
