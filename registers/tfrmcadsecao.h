#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// The sections register: the classification level the products use, with
// the two letters that begin their references and the defaults copied into
// each new product.
class TfrmCadSecao : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadSecao(QWidget *owner = nullptr);

    QLabel *DBText1 = nullptr;
    QLineEdit *edtSecao = nullptr;
    QLineEdit *edtCodDepto = nullptr;
    QLabel *lblDepartamento = nullptr;
    QLineEdit *DBEdit3 = nullptr;
    QLineEdit *DBEdit4 = nullptr;
    QGroupBox *DBRadioGroup1 = nullptr;
    QGroupBox *DBRadioGroup2 = nullptr;
    QLineEdit *Edit1 = nullptr;

    platform::Query *qryDepto = nullptr;

    void btnNovoClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void edtCodDeptoExit();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    bool validateBeforeSave() override;

private:
    void showDepartmentName();
};
