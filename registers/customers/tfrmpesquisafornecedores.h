#pragma once

#include "app/searchdialog.h"

// Suppliers by name as the user types; the pick goes to the payables register
// that opened the search.
class TfrmPesquisaFornecedores : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaFornecedores(QWidget *owner = nullptr);

    QLineEdit *MaskEdit2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;

    void search() override { MaskEdit2Change(); }
    void MaskEdit2Change();
};
