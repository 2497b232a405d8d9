#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QRadioButton;

// Suppliers by the beginning of their CNPJ, legal name or trade name, as the
// filter chosen beside the field says; the pick goes into the supplier of the
// installments being entered.
class TfrmProcFornecedor : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFornecedor(QWidget *owner = nullptr);

    QRadioButton *rbCnpj = nullptr;
    QRadioButton *rbRazaoSocial = nullptr;
    QRadioButton *rbFantasia = nullptr;
    QLineEdit *edtFornec = nullptr;

    void search() override;
    void filterChosen();

private:
    QButtonGroup *m_filters = nullptr;
};
