#pragma once

#include "app/reportwindow.h"

// The suppliers' titles paid with received cheques, by the start of the
// supplier's name; a row opens the payment that settled it.
class TfrmRelChequesPagFornece : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelChequesPagFornece(QWidget *owner = nullptr);

    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;

    void edtFornecedorChange();
    void DBGrid1DblClick();
};
