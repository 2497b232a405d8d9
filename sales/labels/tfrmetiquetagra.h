#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}

// Collects products into the label work table, one row a label, and prints
// large price labels for them, two a row. The rows are this workstation's:
// the window lists, prints and empties only them.
class TfrmEtiquetaGra : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmEtiquetaGra(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr; // "Sair [ESC]"
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQnt = nullptr;
    QPushButton *Button1 = nullptr; // "Inserir"
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr;
    QPushButton *btnImprimir = nullptr;

    platform::Query *qryEtiquetas = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnNovoClick();
    void Button1Click();
    void Excluir1Click();
    void btnImprimirClick();
    void btnCancelarClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setCollecting(bool collecting);
    void readGrid();

    QString m_station;
};
