#pragma once

#include "sales/labels/labelwindow.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

// Collects products into the label work table, one row a label, and prints
// large price labels for them, two a row.
class TfrmEtiquetaGra : public LabelWindow
{
    Q_OBJECT

public:
    explicit TfrmEtiquetaGra(QWidget *owner = nullptr);

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQnt = nullptr;
    QPushButton *Button1 = nullptr; // "Inserir"

    platform::Query *qryProduto = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnNovoClick();
    void Button1Click();
    void btnImprimirClick();
    void btnCancelarClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setCollecting(bool collecting);
    void readGrid() override;
};
