#pragma once

#include "app/registerwindow.h"

class QLineEdit;

// The departments register: the first of the three product classification
// levels. One page: the department's code and name over the grid of the
// departments created.
class TfrmCadastroDepartamento : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroDepartamento(QWidget *owner = nullptr);

    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *edtDepartamento = nullptr;

    void btnExcluirClick() override;
    void edtDepartamentoExit();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    bool validateBeforeSave() override;

private:
    void askForName();
};
