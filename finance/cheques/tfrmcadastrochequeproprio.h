#pragma once

#include "app/registerwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The leaves of the company's own cheque books, one row each, registered
// before they can pay a payable or feed the cash box. A number is used once
// per bank; a used leaf is not deleted.
class TfrmCadastroChequeProprio : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroChequeProprio(QWidget *owner = nullptr);

    QComboBox *rgBanco = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtDtEmissaoTalao = nullptr;
    QLabel *lblUsuario = nullptr;
    platform::Query *qryBancos = nullptr;

    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void edtNumChequeExit();
    void edtNumBancoExit();
    // Tells and remembers whether another leaf has this bank and number.
    bool checkDuplicate();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void newRowDefaults() override;
    bool validateBeforeSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The bank typed in "Nº Banco:" is none of the list's.
    bool unknownBank() const;

    bool m_duplicate = false;
    bool m_unknownBank = false;
};
