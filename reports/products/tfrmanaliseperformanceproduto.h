#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The products found by the text typed in the field the filter names, from
// which one product's sales and receipts open.
class TfrmAnalisePerformanceProduto : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnalisePerformanceProduto(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLineEdit *edtDescricao = nullptr;
    platform::RadioGroup *rgFiltros = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryProduto = nullptr;

    void Listar();
    void DBGrid1DblClick();
};
