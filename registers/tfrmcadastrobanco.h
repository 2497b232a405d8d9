#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// The banks register: the company's cash boxes and bank accounts.
class TfrmCadastroBanco : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroBanco(QWidget *owner = nullptr);

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCaixa = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtConta = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QGroupBox *rgCaixa = nullptr;

    void btnExcluirClick() override;

    // What still points at a bank or cash box and keeps it from deletion.
    static QList<Reference> references();

protected:
    ButtonStates buttonStates(Mode mode) const override;
};
