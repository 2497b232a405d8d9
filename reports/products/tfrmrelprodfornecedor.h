#pragma once

#include "app/reportwindow.h"

class QTabWidget;

namespace platform {
class RadioGroup;
}

// The suppliers found by the start of their name and, for the one picked,
// its products, with or without those out of line.
class TfrmRelProdFornecedor : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelProdFornecedor(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsFornecedores = nullptr;
    QWidget *tsProdutos = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    platform::DBGrid *grdFornecedor = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::RadioGroup *rgForaDeLinha = nullptr;
    platform::DBGrid *grdProdutos = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryProdFornec = nullptr;

    void edtFornecedorChange();
    void grdFornecedorDblClick();
    void loadProducts();
    void btnImprimirClick();
    platform::GraphicReport report() const;

private:
    // No supplier picked yet: nobody's products.
    QVariant m_codfornec = 0;
    QString m_fornecedor;
};
