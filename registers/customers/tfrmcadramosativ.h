/*
 * Declares the activity branch window: the constructor fills the three control pointers, and the
 * overrides narrow what RegisterWindow does about buttons, field enabling, saving and deleting.
 */
#pragma once

#include "app/registerwindow.h"

class QLabel;
class QLineEdit;

// The activity branches a customer belongs to.
class TfrmCadRamosAtiv : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadRamosAtiv(QWidget *owner = nullptr);

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *Edit1 = nullptr;

    void btnExcluirClick() override;

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    bool validateBeforeSave() override;
};
